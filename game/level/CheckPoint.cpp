#include "game/level/CheckPoint.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/graphics/Sprite.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/Texture.h"
#include "engine/serialization/ISerializer.h"
#include "game/drawing/BrushManager.h"
#include "game/player/PlayerController.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::CheckPoint, Engine::LogicManager);

CheckPoint::~CheckPoint()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
    if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
        world->ForgetAfterStep(this);
}

void CheckPoint::Initialize()
{
    Engine::GameObject* root = owner ? owner->GetRoot() : nullptr;
    Engine::GameObject* playerObject = root ? root->FindChild("Player") : nullptr;
    player = playerObject ? playerObject->GetComponent<PlayerController>() : nullptr;
    if (!player)
        Engine::Console::Out() << "Checkpoint " << (owner ? owner->name : std::string())
                               << ": no \"Player\" with a PlayerController in its space\n";
    Engine::EventHandler* events = Engine::EventHandler::Instance();
    events->UnregisterAll(this);
    events->Register(this, &CheckPoint::OnCollisionStarted);
    events->Register(this, &CheckPoint::OnObjectDeleted);
}

void CheckPoint::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    if (player && event.object == player)
        player = nullptr;
}

void CheckPoint::Shutdown()
{
    if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
        world->ForgetAfterStep(this);
    player = nullptr;
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

bool CheckPoint::Save()
{
    Engine::Scene* scene = Engine::Scene::Instance();
    const std::string before = scene->currentPath;
    if (!Engine::Factory::Instance()->SaveScene(CheckpointFile))
    {
        // The file on disk is an older save (perhaps of another level): a respawn must not load it.
        scene->currentPath = before;
        Engine::Console::Out() << "Checkpoint " << (owner ? owner->name : std::string())
                               << ": the scene could not be saved to " << CheckpointFile
                               << ", the respawn point stays\n";
        return false;
    }
    if (!before.empty() && before != CheckpointFile)
        scene->SetFallback(CheckpointFile, before);
    return true;
}

void CheckPoint::OnCollisionStarted(const Engine::CollisionStartedEvent&)
{
    // A scene change is pending (a respawn moves the body onto this checkpoint): this scene is about
    // to be replaced. Saving it would overwrite the checkpoint with the moment of the death and make
    // the checkpoint file the current path again, so that the respawn would not read the file at all
    // but start the old scene's objects over, with everything they had gathered.
    if (!Engine::Scene::Instance()->nextPath.empty())
        return;
    if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
        world->AfterStep(this);
    else
        AfterStep();
}

void CheckPoint::AfterStep()
{
    auto* transform = owner ? owner->GetComponent<Engine::TransformComp>() : nullptr;
    const Engine::Transform2D at = transform ? transform->GetWorldTransform() : Engine::Transform2D{};
    // A respawn moves the character's body onto the checkpoint inside the physics step, before the step
    // copies bodies to transforms: the save must record where the body is, or the character comes back
    // where it died (in a dead zone: dying again, respawning again, for ever).
    if (player && player->owner)
        if (auto* body = player->owner->GetComponent<Engine::Rigidbody>())
            body->PostStep();
    const bool firstTime = !reached;
    if (firstTime)
        ShowReached(true);
    // The file holds the character on the checkpoint, where a respawn puts it: read back, it stands at
    // its respawn point, not where it first touched the zone's edge.
    auto* drawn = player && player->owner ? player->owner->GetComponent<Engine::TransformComp>() : nullptr;
    const Engine::Transform2D live = drawn ? drawn->local : Engine::Transform2D{};
    if (drawn)
    {
        drawn->local.translateX = at.translateX;
        drawn->local.translateY = at.translateY;
    }
    const bool saved = Save();
    if (drawn)
        drawn->local = live;
    if (!saved)
    {
        if (firstTime)
            ShowReached(false);
        return;
    }
    if (!player)
        return;
    player->SetRespawnPoint({at.translateX, at.translateY});
    // Undo stops here: a respawn brings back this save, which holds none of the strokes drawn before it.
    if (player->owner)
        if (auto* brushes = player->owner->GetComponent<BrushManager>())
            brushes->ForgetUndoHistory();
}

} // namespace Game

namespace Game
{

void CheckPoint::ShowReached(bool value)
{
    reached = value;
    const Engine::GameObject* banner =
        bannerPath.empty() ? owner : Engine::Scene::Instance()->FindObject(bannerPath);
    auto* sprite = banner ? banner->GetComponent<Engine::Sprite>() : nullptr;
    if (!sprite || reachedTexture.empty())
        return;
    if (value)
    {
        const auto shown = sprite->Texture.lock();
        placedTexture = shown ? shown->name : std::string();
        sprite->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(reachedTexture);
    }
    else if (!placedTexture.empty())
        sprite->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(placedTexture);
}

void CheckPoint::Describe(Engine::PropertyVisitor& visitor)
{
    // Each only when set: a level file saved before play stays as it was.
    visitor.Value(Engine::PropertyKey("Reached_texture").WhenSet(), reachedTexture);
    visitor.Value(Engine::PropertyKey("Banner").WhenSet(), bannerPath);
    visitor.Value(Engine::PropertyKey("Reached").WhenSet(), reached);
}

} // namespace Game
