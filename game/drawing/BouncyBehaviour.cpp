/*
 * Keeps one physics body on the contact listener's bouncy list. Initialize, Shutdown and SetBody
 * all go through List, which remembers in `listed` whether the body is there and so skips repeated
 * calls.
 */
#include "game/drawing/BouncyBehaviour.h"

#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/physics/BounceSettings.h"
#include "engine/physics/PhysicsManager.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::BouncyBehaviour, Engine::LogicManager);

BouncyBehaviour::~BouncyBehaviour()
{
    SetBody(nullptr);
}

void BouncyBehaviour::Initialize()
{
    Engine::BounceSettings::Recompute();
    List(true);
}

void BouncyBehaviour::Shutdown()
{
    List(false);
}

void BouncyBehaviour::SetBody(b2Body* value)
{
    // Must come before the assignment: List removes whatever `body` points to.
    List(false);
    body = value;
    List(true);
}

void BouncyBehaviour::List(bool value)
{
    if (!body || listed == value)
        return;
    Engine::ContactListener& listener = Engine::PhysicsManager::Instance()->GetContactListener();
    if (value)
        listener.AddBouncyBody(body);
    else
        listener.RemoveBouncyBody(body);
    listed = value;
}

} // namespace Game
