#include "game/frontend/MenuSounds.h"

#include "engine/audio/AudioManager.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/graphics/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"

#include <algorithm>

namespace Game
{

MenuSounds::MenuSounds() = default;

MenuSounds::~MenuSounds() = default;

void MenuSounds::Hover()
{
    Play(HoverTrack, hover, hoverTrack);
}

void MenuSounds::Click()
{
    Play(ClickTrack, click, clickTrack);
}

void MenuSounds::Release()
{
    hover.reset();
    click.reset();
    hoverTrack = clickTrack = nullptr;
}

void MenuSounds::Play(const char* path, std::unique_ptr<Engine::SoundEmitter>& emitter, Engine::Track*& track)
{
    Engine::AudioManager* audio = Engine::AudioManager::Instance();
    if (!audio->system)
        return;
    // The track is kept while the audio manager still lists it, so that hovering costs no lookup.
    if (!track || std::find(audio->tracks.begin(), audio->tracks.end(), track) == audio->tracks.end())
        track = audio->CreateTrack(path, 0, false);
    if (!track)
        return;
    if (!emitter)
    {
        emitter = std::make_unique<Engine::SoundEmitter>();
        // The master category: the audio manager follows the master volume even while a sound plays.
        emitter->Type = 1;
    }
    // Placed at the listener for the one call, so that it is never attenuated and never points at a
    // camera of a scene that has ended.
    const Engine::Camera* camera = Engine::Scene::Instance()->mainCamera;
    emitter->transform = camera && camera->owner ? camera->owner->GetComponent<Engine::TransformComp>() : nullptr;
    // An effect: the effects volume at its start, the master volume throughout.
    emitter->Volume = std::clamp(audio->sfxVolume, 0.0f, 1.0f);
    audio->Play(track, false, emitter.get());
    emitter->transform = nullptr;
}

} // namespace Game
