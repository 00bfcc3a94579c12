#include "game/player/PlayerSounds.h"

#include "engine/audio/Track.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceManager.h"
#include "engine/serialization/ISerializer.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/IBrush.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PlayerSounds, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::PlayerSounds, Engine::TransformComp);

const std::array<const char*, PlayerSounds::CueCount> PlayerSounds::Keys = {
    "Jump_sound",   "Land_sound",  "Line_sound",    "Chain_sound",      "Bouncy_sound",
    "Bounce_sound", "Erase_sound", "Pick_up_sound", "Checkpoint_sound", "Die_sound",
};

PlayerSounds::~PlayerSounds() = default;

void PlayerSounds::Initialize()
{
    LoadSounds();
    played = {};
    respawned = Engine::Scene::Instance()->currentPath == PlayerController::CheckpointScene;
    // What the scene starts with is not news: the first frame only looks.
    watching = Look(seen);
    fallSpeed = 0.0f;
}

void PlayerSounds::Shutdown()
{
    watching = false;
    for (auto& track : tracks)
        track.reset();
}

void PlayerSounds::LoadSounds()
{
    Engine::AudioManager* audio = Engine::AudioManager::Instance();
    for (int cue = 0; cue < CueCount; ++cue)
    {
        tracks[cue].reset();
        if (sounds[cue].empty())
            continue;
        // The sound is made now, while the scene loads, not in the frame it is first heard.
        if (audio->CreateTrack(sounds[cue], voice.type, false))
            tracks[cue] = Engine::ResourceManager::Instance()->Load(sounds[cue]);
    }
}

bool PlayerSounds::Look(Seen& now) const
{
    const PlayerController* player = owner ? owner->GetComponent<PlayerController>() : nullptr;
    if (!player)
        return false;
    const PlayerMotion& motion = player->Motion();
    now.jumpLaunched = motion.jumpLaunched;
    now.inAir = motion.inAir;
    now.bounceDamping = motion.bounceDamping;
    now.dying = player->Dying();
    now.scripted = player->InputBlocked();
    now.respawns = player->Respawns();
    now.feathers = static_cast<uint32_t>(player->FeatherCount());
    now.respawnPoint = player->RespawnPoint();
    const b2Body* body = player->Body();
    now.verticalSpeed = body ? body->GetLinearVelocity().y * static_cast<float>(motion.gravitySign) : 0.0f;
    const BrushManager* brushes = owner->GetComponent<BrushManager>();
    now.brushes = brushes ? brushes->brushes.size() : 0;
    now.strokesBuilt = brushes ? brushes->strokesBuilt : 0;
    now.strokesErased = brushes ? brushes->strokesErased : 0;
    now.lastStrokeKind = brushes ? brushes->lastStrokeKind : -1;
    return true;
}

void PlayerSounds::Update()
{
    Seen now;
    if (!Look(now))
    {
        watching = false;
        return;
    }
    if (!watching)
    {
        seen = now;
        watching = true;
        return;
    }
    if (now.jumpLaunched && !seen.jumpLaunched)
        Play(Jump);
    // The fastest fall of the flight: the ground stops the body a frame before the feet report it.
    if (now.inAir)
        fallSpeed = std::max(fallSpeed, -now.verticalSpeed);
    else if (seen.inAir)
    {
        if (fallSpeed > landSpeed)
            Play(Land);
        fallSpeed = 0.0f;
    }
    if (now.bounceDamping && !seen.bounceDamping)
        Play(Bounce);
    if (now.strokesBuilt != seen.strokesBuilt)
        Play(now.lastStrokeKind == ChainKind    ? ChainStroke
             : now.lastStrokeKind == BouncyKind ? BouncyStroke
                                                : RigidStroke);
    if (now.strokesErased != seen.strokesErased)
        Play(Erase);
    if (now.brushes > seen.brushes || now.feathers > seen.feathers)
        Play(PickUp);
    if (now.respawnPoint.x != seen.respawnPoint.x || now.respawnPoint.y != seen.respawnPoint.y)
    {
        // A scene read back from the checkpoint file starts inside the checkpoint it was saved at:
        // touching that one again is the respawn, not news.
        if (respawned)
            respawned = false;
        else
            Play(Checkpoint);
    }
    // A death pose is heard as it starts (not the drop cutscene's, which forms the character through
    // the same pose); a fall into a dead zone respawns at once, with no pose.
    if ((now.dying && !seen.dying && !now.scripted) || (now.respawns != seen.respawns && !seen.dying))
        Play(Die);
    seen = now;
}

void PlayerSounds::Play(Cue cue)
{
    ++played[cue];
    auto* track = dynamic_cast<Engine::Track*>(tracks[cue].get());
    if (!track)
        return;
    Engine::AudioManager* audio = Engine::AudioManager::Instance();
    // Another user of the same file may have released its sound since: it is made again.
    if (!track->sound)
        audio->CreateTrack(sounds[cue], voice.type, false);
    const auto* transform = owner ? owner->GetComponent<Engine::TransformComp>() : nullptr;
    const Engine::Transform2D at = transform ? transform->GetWorldTransform() : Engine::Transform2D{};
    audio->PlayOnce(track, voice, at.translateX, at.translateY);
}

void PlayerSounds::Describe(Engine::PropertyVisitor& visitor)
{
    visitor.Value("Volume", voice.volume);
    visitor.Value("Type", voice.type);
    visitor.Value("Minimum_Distance", voice.minimumDistance);
    visitor.Value("Maximum_Distance", voice.maximumDistance);
    visitor.Value("Land_speed", landSpeed);
    for (int cue = 0; cue < CueCount; ++cue)
        visitor.Value(Keys[cue], sounds[cue]);
}

} // namespace Game
