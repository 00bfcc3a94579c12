/*
 * Erases strokes in two stages. The collision handler only notes what was touched, either the
 * target's body or single strokes, and Update then asks the target's brush manager to erase them.
 * Initialize finds the target and starts listening for collisions, and Shutdown stops listening.
 * The deletion handler stays registered for the component's whole life, so that the raw pointers
 * held in between are dropped when their objects go.
 */
#include "game/drawing/DestroyLine.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/ISerializer.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/SceneSearch.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::DestroyLine, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::DestroyLine, Engine::ColliderBox);

DestroyLine::DestroyLine()
{
    Engine::EventHandler::Instance()->Register(this, &DestroyLine::OnObjectDeleted);
}

DestroyLine::~DestroyLine()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void DestroyLine::Initialize()
{
    // Cleared first, so a failed search on a repeated Initialize leaves no pointers from an
    // earlier one.
    targetObject = nullptr;
    targetRigidbody = nullptr;
    targetBrushManager = nullptr;
    if (target.empty())
        Engine::Console::Out() << "Target missing\n";
    else if ((targetObject = FindBelow(owner ? owner->GetRoot() : nullptr, target)))
    {
        targetRigidbody = targetObject->GetComponent<Engine::Rigidbody>();
        targetBrushManager = targetObject->GetComponent<BrushManager>();
    }
    else
        Engine::Console::Out() << "DestroyLine: no object named " << target << '\n';
    // The flag keeps a second Initialize without a Shutdown from registering the handler twice.
    if (!listening)
    {
        Engine::EventHandler::Instance()->Register(this, &DestroyLine::OnCollisionStarted);
        listening = true;
    }
}

void DestroyLine::Shutdown()
{
    if (listening)
        Engine::EventHandler::Instance()->Unregister(this, &DestroyLine::OnCollisionStarted);
    listening = false;
}

void DestroyLine::OnCollisionStarted(const Engine::CollisionStartedEvent& event)
{
    // Bodies are compared, so a touch by any fixture of the target counts.
    if (targetRigidbody && targetRigidbody->body && event.otherFixture &&
        event.otherFixture->GetBody() == targetRigidbody->body)
        targetTouched = true;
    // Once the target has touched, Update erases every stroke anyway, so single ones need no
    // queueing.
    if (!targetBrushManager || targetTouched)
        return;
    Engine::GameObject* other = event.otherObject;
    // A stroke can have many fixtures and so report several contacts; it is queued just once.
    if (targetBrushManager->IsStroke(other) && std::find(queued.begin(), queued.end(), other) == queued.end())
        queued.push_back(other);
}

void DestroyLine::Update()
{
    // Without a manager the pending touches are dropped, so they cannot take effect later if a
    // target is found.
    if (!targetBrushManager)
    {
        targetTouched = false;
        queued.clear();
        return;
    }
    if (targetTouched)
    {
        Engine::Console::Out() << "CheckPoint Player:" << targetBrushManager->strokes.size() << '\n';
        targetBrushManager->EraseAll();
        targetTouched = false;
    }
    for (Engine::GameObject* stroke : queued)
        targetBrushManager->EraseStroke(stroke);
    queued.clear();
}

void DestroyLine::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    // Losing the object forgets its components as well, while losing one component leaves the
    // other pointer in use.
    if (event.object == targetObject)
    {
        targetObject = nullptr;
        targetRigidbody = nullptr;
        targetBrushManager = nullptr;
    }
    else if (event.object == targetRigidbody)
        targetRigidbody = nullptr;
    else if (event.object == targetBrushManager)
        targetBrushManager = nullptr;
    // Deleted strokes must leave the queue, or Update would pass a dangling pointer to the
    // manager.
    std::erase_if(queued, [&event](const Engine::GameObject* stroke)
                  { return static_cast<const Engine::IBase*>(stroke) == event.object; });
}

void DestroyLine::Describe(Engine::PropertyVisitor& visitor)
{
    visitor.Value("Target", target);
}

} // namespace Game
