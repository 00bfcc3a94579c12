/*
 * Ties an emitter's life to the audio manager. The constructor lists it, Initialize finds its
 * transform, makes the track's sound and starts it, Update restarts on a changed `Track` and moves
 * the voice, and Shutdown releases the sound and leaves the list. The manager must outlive its
 * emitters, since the destructor still asks for it.
 */
#include "engine/audio/SoundEmitter.h"

#include "engine/audio/AudioManager.h"
#include "engine/audio/Track.h"
#include "engine/graphics/Camera.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::SoundEmitter, Engine::AudioManager);
ENGINE_REGISTER_DEPENDENCY(Engine::SoundEmitter, Engine::TransformComp);

namespace
{
TransformComp* MainCameraTransform()
{
    const Camera* camera = Scene::Instance()->mainCamera;
    return camera && camera->owner ? camera->owner->GetComponent<TransformComp>() : nullptr;
}

// A distance read from a file: negative or not a number falls back to the default.
float CheckedDistance(float value, float fallback)
{
    // Infinity falls back too, while zero is kept.
    return std::isfinite(value) && value >= 0.0f ? value : fallback;
}
} // namespace

SoundEmitter::SoundEmitter()
{
    AudioManager::Instance()->AddEmitter(this);
}

SoundEmitter::~SoundEmitter()
{
    channel.Stop();
    AudioManager::Instance()->RemoveEmitter(this);
}

void SoundEmitter::Initialize()
{
    AudioManager* audio = AudioManager::Instance();
    // Shutdown takes the emitter off the list, so initialising again must put it back.
    audio->AddEmitter(this);
    if (channel)
    {
        channel.SetPaused(Paused);
        Volume = std::isnan(Volume) ? 0.0f : std::clamp(Volume, 0.0f, 1.0f);
        channel.SetVolume(Volume);
    }
    transform = owner ? owner->GetComponent<TransformComp>() : nullptr;
    // The first emitter to find no listener sets it; without a main camera it stays null and a
    // later one tries.
    if (!audio->listener)
        audio->listener = MainCameraTransform();
    if (Track.empty())
        return;
    Engine::Track* track = audio->CreateTrack(Track, Type, Looping);
    if (audio->system && track)
        audio->Play(track, Paused, this);
    if (channel)
        channel.Set3DMinMaxDistance(Minimum_Distance, Maximum_Distance);
}

void SoundEmitter::Update()
{
    // Initialize leaves lastTrack alone, so the first update after construction also restarts a
    // non-empty track. A name that CreateTrack has not listed ends the old voice and plays
    // nothing.
    if (Track != lastTrack)
    {
        lastTrack = Track;
        channel.Stop();
        channel = Channel();
        AudioManager::Instance()->PlayByName(Track, Paused, this);
    }
    if (channel && transform)
    {
        const Transform2D world = transform->GetWorldTransform();
        channel.Set3DAttributes(world.translateX, world.translateY);
    }
}

void SoundEmitter::Shutdown()
{
    channel.Stop();
    channel = Channel();
    AudioManager* audio = AudioManager::Instance();
    for (Engine::Track* track : audio->tracks)
        if (track->fileName == Track)
        {
            audio->RemoveTrack(track);
            // RemoveTrack erases from the list being walked, so the loop must not go on; it has
            // already dropped the other tracks of this path.
            break;
        }
    audio->RemoveEmitter(this);
}

void SoundEmitter::Describe(PropertyVisitor& visitor)
{
    visitor.Value("Volume", Volume);
    visitor.Value("Type", Type);
    visitor.Value("Paused", Paused);
    visitor.Value("Looping", Looping);
    visitor.Value("Track", Track);
    visitor.Value("Minimum_Distance", Minimum_Distance);
    visitor.Value("Maximum_Distance", Maximum_Distance);
}

void SoundEmitter::Deserialize(ISerializer& serializer)
{
    Component::Deserialize(serializer);
    // A finite value such as 3 is kept here and clamped only when applied.
    if (!std::isfinite(Volume))
        Volume = 1.0f;
    Minimum_Distance = CheckedDistance(Minimum_Distance, 1.0f);
    Maximum_Distance = CheckedDistance(Maximum_Distance, 4.0f);
}

} // namespace Engine
