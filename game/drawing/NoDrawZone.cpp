/*
 * Keeps a component listed with the physics manager for its whole lifetime and reports its owner's
 * current body while the zone is enabled.
 */
#include "game/drawing/NoDrawZone.h"

#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::NoDrawZone, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::NoDrawZone, Engine::Rigidbody);

NoDrawZone::NoDrawZone()
{
    Engine::PhysicsManager::Instance()->AddNoDrawZone(this);
}

NoDrawZone::~NoDrawZone()
{
    Engine::PhysicsManager::Instance()->RemoveNoDrawZone(this);
}

void NoDrawZone::Initialize()
{
    rigidbody = owner ? owner->GetComponent<Engine::Rigidbody>() : nullptr;
}

const Engine::Rigidbody* NoDrawZone::ZoneRigidbody() const
{
    // The listing starts in the constructor, so a query can come before an owner is set; null then
    // means no area.
    if (!IsEnabled() || !owner)
        return nullptr;
    return owner->GetComponent<Engine::Rigidbody>();
}

} // namespace Game
