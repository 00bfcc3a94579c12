/*
 * Collects mouse positions while a key is held and turns them into a physics line on release,
 * optionally joined to a waiting joint. Joint events keep the current selection in selectedJoint,
 * and Update checks it through LiveSelection at both ends of the stroke. The points list carries
 * the stroke between frames and is emptied once it ends.
 */
#include "game/sandbox/LineDrawComp.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/DebugLines.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PhysicsManager.h"
#include "game/sandbox/JointDeselectedEvent.h"
#include "game/sandbox/JointSelectedEvent.h"
#include "game/sandbox/PhysicJointComp.h"
#include "game/sandbox/PhysicLineComp.h"
#include "game/sandbox/SketchOutline.h"
#include "game/sandbox/SketchTool.h"
#include "game/sandbox/SketchedBody.h"


namespace Game
{

ENGINE_REGISTER_CREATOR(Game::LineDrawComp, Engine::LogicManager);

using Engine::InputManager;
using Engine::Vec2;

LineDrawComp::LineDrawComp()
{
    Engine::EventHandler::Instance()->Register(this, &LineDrawComp::OnJointSelected);
    Engine::EventHandler::Instance()->Register(this, &LineDrawComp::OnJointDeselected);
}

LineDrawComp::~LineDrawComp()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void LineDrawComp::Shutdown()
{
    Engine::Console::Out() << "hello\n";
}

void LineDrawComp::OnJointSelected(const JointSelectedEvent& event)
{
    selectedJoint = event.joint;
}

void LineDrawComp::OnJointDeselected(const JointDeselectedEvent& event)
{
    // Deselection only counts while the key is up, so a joint picked at the start survives the
    // mouse moving away during the stroke. Other waiting joints broadcast this too, hence the
    // comparison.
    if (SketchTool::Key('L') == InputManager::Up && event.joint == selectedJoint)
        selectedJoint = nullptr;
}

PhysicJointComp* LineDrawComp::LiveSelection()
{
    // A joint whose object went away since it was selected must not be followed.
    if (selectedJoint && (!Engine::PhysicsManager::Instance()->IsLive(selectedJoint) ||
                          !selectedJoint->IsEnabled() || selectedJoint->joint))
        selectedJoint = nullptr;
    return selectedJoint;
}

void LineDrawComp::Update()
{
    const InputManager::State key = SketchTool::Key('L');
    const Vec2 mouse = SketchedBody::Mouse();
    if (key == InputManager::Triggered)
    {
        points.clear();
        PhysicJointComp* joint = LiveSelection();
        // Starting at the joint's anchor rather than the mouse puts the line's first point exactly
        // on the joint.
        points.push_back(joint ? joint->worldAnchor : mouse);
    }
    if (key == InputManager::Up || points.empty())
        return;
    // Sampling comes before the release check, so the release frame's mouse position is still
    // offered to the path.
    SketchTool::SamplePath(points, mouse, MinPointDistance, OutlineHalfWidth);
    if (key != InputManager::Released)
        return;
    const std::vector<Vec2> sketch = std::move(points);
    points.clear();
    if (sketch.size() < 2)
        return;
    auto* line = SketchTool::NewPiece<PhysicLineComp>();
    // A line that could not be built has already queued its object for deletion.
    if (!line || !line->Build(sketch))
        return;
    Engine::GameObject* object = line->owner;
    object->Initialize();
    // Looked up again because the selection may have changed or died during the stroke; line->body
    // exists only after Build has succeeded.
    if (PhysicJointComp* joint = LiveSelection(); joint && !joint->bodyB)
    {
        joint->AttachSecondBody(line->body);
        selectedJoint = nullptr;
    }
    SketchTool::AddToRoot(*this, object);
}

} // namespace Game
