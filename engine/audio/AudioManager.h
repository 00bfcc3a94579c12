#pragma once
#include "engine/core/ISingleton.h"
#include "engine/audio/Channel.h"
#include "engine/core/ISystem.h"
#include "engine/platform/IAudioDevice.h"

#include <string>
#include <vector>

namespace Engine
{

class ObjectDeletedEvent;
class SpaceLoadedEvent;
class SoundEmitter;
class TransformComp;
class Track;

/// Plays the sound emitters: owns the use of the audio device (`system`, null when audio is off),
/// lists the tracks whose sounds exist and the live emitters (neither owned), places the listener on
/// `listener` and applies the master (category 1) and effects (category 0) volumes.
class AudioManager : public ISystem, public ISingleton<AudioManager>
{
    ENGINE_TYPE(Engine::AudioManager, ISystem)
  public:
    /// How a sound played once is heard: its volume and category (as an emitter's `Volume` and
    /// `Type`) and its 3D range.
    struct OneShot
    {
        float volume = 1.0f;
        int type = 0;
        float minimumDistance = 1.0f;
        float maximumDistance = 4.0f;
    };

    static constexpr int ChannelCount = 50;

    void Initialize() override;
    void Shutdown() override;
    void Update() override;

    /// The listed track of that path, made on first use; null when audio is off, the file cannot be
    /// opened or is not a playable sound.
    Track* CreateTrack(const std::string& path, int type, bool loop);
    /// Restarts the emitter on the track's sound.
    void Play(Track* track, bool paused, SoundEmitter* emitter);
    void PlayByName(const std::string& name, bool paused, SoundEmitter* emitter);
    /// Plays the track's sound once at (x, y) on a voice of its own that nobody restarts or stops:
    /// effects that may overlap each other. The sound plays as its track was made (once, unless an
    /// emitter made it looping). An empty channel when audio is off or the track has no sound.
    Channel PlayOnce(const Track* track, const OneShot& how, float x, float y);
    /// Releases the sound of every listed track of the same path and drops them from the list.
    void RemoveTrack(Track* track);
    void AddEmitter(SoundEmitter* emitter);
    void RemoveEmitter(SoundEmitter* emitter);
    /// Called by a track being destroyed: drops it from the list and releases its sound.
    void ForgetTrack(Track* track);
    /// The volume an emitter's channel plays at: its Volume scaled by its category, clamped to [0, 1].
    float EffectiveVolume(const SoundEmitter& emitter) const;
    /// `volume` scaled by the category `type` (0 effects, 1 master, any other neither), clamped to
    /// [0, 1]; NaN is silence.
    float CategoryVolume(float volume, int type) const;
    /// Lets go of the listener when it, its object or an ancestor is about to be deleted, and of an
    /// emitter's transform when that is.
    void OnObjectDeleted(const ObjectDeletedEvent& event);
    void OnSpaceLoaded(const SpaceLoadedEvent& event);

    IAudioDevice* system = nullptr;      // not owned; null while audio is off
    std::vector<Track*> tracks;          // not owned
    std::vector<SoundEmitter*> emitters; // not owned
    TransformComp* listener = nullptr;   // not owned
    float masterVolume = 1.1f;
    float sfxVolume = 1.0f;
    bool volumesApplied = false;

  private:
    void TurnOff();
};

} // namespace Engine
