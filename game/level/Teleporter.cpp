/*
 * Spreads a teleport over the collision handler and two updates. The handler only queues
 * passengers and sets pending; the next Update moves them, destroys the owner's reload set and
 * sets justTeleported; the Update after that recreates the set. The queue outlives the event that
 * filled it, so the deletion handler takes out passengers, target and exit that vanish in between.
 */
#include "game/level/Teleporter.h"
#include "engine/core/Error.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/serialization/ISerializer.h"
#include "game/level/ReloadSet.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::Teleporter, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::Teleporter, Engine::ColliderBox);

Teleporter::Teleporter()
{
    // Registered here and not in Initialize, so initialising again does not add the handlers a
    // second time; the destructor is their counterpart.
    Engine::EventHandler::Instance()->Register(this, &Teleporter::OnCollisionStarted);
    Engine::EventHandler::Instance()->Register(this, &Teleporter::OnObjectDeleted);
}

Teleporter::~Teleporter()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void Teleporter::Initialize()
{
    Engine::Scene* scene = Engine::Scene::Instance();
    Engine::GameObject* exitObject = exitPath.empty() ? nullptr : scene->FindObject(exitPath);
    exit = exitObject ? exitObject->GetComponent<Engine::TransformComp>() : nullptr;
    if (!exit)
        Engine::Console::Out() << "Teleporter " << (owner ? owner->name : std::string()) << ": no exit at \""
                               << exitPath << "\", it teleports nothing\n";
    singleTarget = singleTargetPath.empty() ? nullptr : scene->FindObject(singleTargetPath);
    targetGone = false;
    passengers.clear();
    pending = false;
}

void Teleporter::OnCollisionStarted(const Engine::CollisionStartedEvent& event)
{
    if (!exit || !event.otherObject || targetGone)
        return;
    // With a single target set, touches by other objects are ignored.
    if (singleTarget && event.otherObject != singleTarget)
        return;
    Engine::GameObject* passenger = singleTarget ? singleTarget : event.otherObject;
    // An object can start several contacts before the next update, for example with two fixtures;
    // it is still queued once.
    if (std::find(passengers.begin(), passengers.end(), passenger) == passengers.end())
        passengers.push_back(passenger);
    pending = true;
}

void Teleporter::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    // The event carries the deleted object as a base pointer, so the passenger is converted to
    // that base before the addresses are compared.
    std::erase_if(passengers, [&](const Engine::GameObject* p)
                  { return static_cast<const Engine::IBase*>(p) == event.object; });
    if (singleTarget && event.object == singleTarget)
    {
        singleTarget = nullptr;
        // A null singleTarget alone means that anything may pass. Without this flag, deleting the
        // target would open the teleporter to every object.
        targetGone = true;
    }
    if (exit && event.object == exit)
        exit = nullptr;
}

void Teleporter::Update()
{
    ReloadSet* set = owner ? owner->GetComponent<ReloadSet>() : nullptr;
    // Handled before pending, so the flag set at the end of one update takes effect in the next.
    // That gives the deferred destruction time to finish before the set is loaded again.
    if (justTeleported)
    {
        justTeleported = false;
        if (set)
        {
            // An unreadable set file is reported and the update goes on; the level then continues
            // without the set's objects.
            try
            {
                set->RecreateSet();
            }
            catch (const Engine::Error& error)
            {
                // The owner can be used unchecked here: a set was found, and it is looked up only
                // through an owner.
                Engine::Console::Out()
                    << error.what() << " (reload set " << set->setFile << " of teleporter " << owner->name << ")\n";
            }
        }
    }
    if (!pending)
        return;
    if (exit)
    {
        const Engine::Transform2D to = exit->GetWorldTransform();
        for (Engine::GameObject* passenger : passengers)
        {
            if (auto* t = passenger->GetComponent<Engine::TransformComp>())
            {
                t->local.translateX = to.translateX;
                t->local.translateY = to.translateY;
            }
            auto* rigidbody = passenger->GetComponent<Engine::Rigidbody>();
            // Box2D keeps its own position for the body, so changing the transform alone would
            // leave the body at the entrance. The body's current angle is passed back to keep it.
            if (rigidbody && rigidbody->body)
            {
                if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
                    world->SetBodyTransform(rigidbody->body, {to.translateX, to.translateY},
                                            rigidbody->body->GetAngle());
            }
        }
    }
    passengers.clear();
    if (set)
        set->DestroySet();
    // Cleared after the move, so one batch of touches causes one teleport; a new touch has to set
    // it again.
    pending = false;
    justTeleported = true;
}

void Teleporter::Describe(Engine::PropertyVisitor& visitor)
{
    DescribeEnabled(visitor);
    visitor.Value("Exit_path", exitPath);
    visitor.Value("Single_target_path", singleTargetPath);
}

} // namespace Game
