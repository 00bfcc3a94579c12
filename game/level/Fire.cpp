/*
 * Kills the player and erases drawn strokes that touch the owner. The collision handler only notes
 * the player's touch and queues strokes; Update then kills, erases and empties both notes. The
 * player controller and the brush manager both come from the object "Player" under the owner's
 * root, and each is set to null when it is deleted.
 */
#include "game/level/Fire.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "game/drawing/BrushManager.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::Fire, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::Fire, Engine::ColliderBox);

namespace
{
bool Listed(const std::vector<Engine::GameObject*>& list, const Engine::GameObject* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}
} // namespace

Fire::~Fire()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void Fire::Initialize()
{
    Engine::GameObject* root = owner ? owner->GetRoot() : nullptr;
    Engine::GameObject* playerObject = root ? root->FindChild("Player") : nullptr;
    player = playerObject ? playerObject->GetComponent<PlayerController>() : nullptr;
    brushManager = playerObject ? playerObject->GetComponent<BrushManager>() : nullptr;
    // Only a missing controller is reported; without a brush manager, strokes simply do not burn.
    if (!player)
        Engine::Console::Out() << "Fire " << (owner ? owner->name : std::string())
                               << ": no \"Player\" with a PlayerController in its space\n";
    Engine::EventHandler* events = Engine::EventHandler::Instance();
    events->UnregisterAll(this);
    events->Register(this, &Fire::OnCollisionStarted);
    events->Register(this, &Fire::OnObjectDeleted);
}

void Fire::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    if (player && event.object == player)
        player = nullptr;
    if (brushManager && event.object == brushManager)
        brushManager = nullptr;
}

void Fire::Shutdown()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void Fire::OnCollisionStarted(const Engine::CollisionStartedEvent& event)
{
    // A stroke that reports several contacts before the next update is queued once, so it is
    // erased once.
    if (brushManager && brushManager->IsStroke(event.otherObject) && !Listed(burning, event.otherObject))
        burning.push_back(event.otherObject);
    // The bodies are compared, not the names, so a touch by any fixture of the player's body
    // counts, sensors included.
    if (player && event.otherFixture && event.otherFixture->GetBody() == player->Body())
        touched = true;
}

void Fire::Update()
{
    if (touched && player)
    {
        player->Kill(Death::Animated);
    }
    // Cleared even when the player is gone, so an old touch cannot kill a player found later.
    touched = false;
    if (brushManager)
        for (Engine::GameObject* stroke : burning)
            brushManager->EraseStroke(stroke);
    // Emptied even without a brush manager, so no stroke pointer is kept beyond this update.
    burning.clear();
}

} // namespace Game
