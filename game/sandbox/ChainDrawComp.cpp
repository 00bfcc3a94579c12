/*
 * Turns a mouse path drawn with M held into a chain piece, hung on pin joints where the path
 * starts or ends on one. Joint events fill startJoint and endJoint between updates; Update
 * collects the points and, on release, builds the chain, attaches its end links and puts the
 * object under the root.
 */
#include "game/sandbox/ChainDrawComp.h"

#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PhysicsManager.h"
#include "game/sandbox/JointDeselectedEvent.h"
#include "game/sandbox/JointSelectedEvent.h"
#include "game/sandbox/PhysicChainComp.h"
#include "game/sandbox/PhysicJointComp.h"
#include "game/sandbox/SketchOutline.h"
#include "game/sandbox/SketchTool.h"
#include "game/sandbox/SketchedBody.h"


namespace Game
{

ENGINE_REGISTER_CREATOR(Game::ChainDrawComp, Engine::LogicManager);

using Engine::InputManager;
using Engine::Vec2;

ChainDrawComp::ChainDrawComp()
{
    // The handler keeps this object registered until the destructor unregisters it.
    Engine::EventHandler::Instance()->Register(this, &ChainDrawComp::OnJointSelected);
    Engine::EventHandler::Instance()->Register(this, &ChainDrawComp::OnJointDeselected);
}

ChainDrawComp::~ChainDrawComp()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void ChainDrawComp::OnJointSelected(const JointSelectedEvent& event)
{
    const InputManager::State key = SketchTool::Key('M');
    const bool down = key == InputManager::Triggered || key == InputManager::Held;
    // While M is down another joint becomes the end of the chain; otherwise a joint is taken as
    // the start only if none is set.
    if (down && event.joint != startJoint)
        endJoint = event.joint;
    else if (!startJoint)
        startJoint = event.joint;
}

void ChainDrawComp::OnJointDeselected(const JointDeselectedEvent& event)
{
    if (SketchTool::Key('M') == InputManager::Up && event.joint == startJoint)
        startJoint = nullptr;
}

void ChainDrawComp::DropStaleJoints()
{
    const Engine::PhysicsManager* physics = Engine::PhysicsManager::Instance();
    // IsLive has to come first: the pointer may be to a destroyed joint, which the later tests
    // would dereference.
    for (PhysicJointComp** joint : {&startJoint, &endJoint})
        if (*joint && (!physics->IsLive(*joint) || !(*joint)->IsEnabled() || (*joint)->joint))
            *joint = nullptr;
}

void ChainDrawComp::Update()
{
    const InputManager::State key = SketchTool::Key('M');
    const Vec2 mouse = SketchedBody::Mouse();
    DropStaleJoints();
    if (key == InputManager::Triggered)
    {
        points.clear();
        points.push_back(startJoint ? startJoint->worldAnchor : mouse);
    }
    // Empty points mean no stroke was begun here, so a release alone builds nothing.
    if (key == InputManager::Up || points.empty())
        return;
    SketchTool::SamplePath(points, mouse, MinPointDistance, OutlineHalfWidth);
    if (key != InputManager::Released)
        return;
    // The path is taken out before any early return, so the next stroke starts empty.
    std::vector<Vec2> sketch = std::move(points);
    points.clear();
    const Vec2 end = endJoint ? endJoint->worldAnchor : mouse;
    if (endJoint || (end.x != sketch.back().x && end.y != sketch.back().y))
        sketch.push_back(end);
    PhysicJointComp* first = startJoint;
    PhysicJointComp* last = endJoint;
    endJoint = nullptr;
    if (sketch.size() < 2)
        return;
    auto* chain = SketchTool::NewPiece<PhysicChainComp>();
    if (!chain)
        return;
    Engine::GameObject* object = chain->owner;
    if (!chain->Build(sketch))
    {
        object->Destroy();
        return;
    }
    if (first && !first->bodyB && chain->links.front())
    {
        first->AttachSecondBody(chain->links.front());
        Engine::EventHandler::Instance()->Broadcast(JointDeselectedEvent(first));
        // The key is Released here, not Up, so OnJointDeselected leaves startJoint alone and it
        // must be cleared by hand.
        startJoint = nullptr;
    }
    // One joint at both ends gets only the first link.
    if (last && last != first && !last->bodyB && chain->links.back())
    {
        last->AttachSecondBody(chain->links.back());
        Engine::EventHandler::Instance()->Broadcast(JointDeselectedEvent(last));
    }
    object->Initialize();
    SketchTool::AddToRoot(*this, object);
}

} // namespace Game
