#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Engine
{

/// A sound made by the audio device from a file; 0 is no sound. A released sound's id is never reused.
using AudioSoundId = uint32_t;
/// One voice playing a sound; 0 is none. The id goes dead when the voice ends, is stopped, is taken
/// for another sound or its sound is released: every operation on a dead id does nothing and
/// IsPlaying answers false, so a holder can never reach a voice that now plays something else.
using AudioChannelId = uint32_t;

/// Receives the device's console diagnostics, always on the thread that calls the device.
using AudioMessageSink = std::function<void(const std::string&)>;

/// The audio operations the engine relies on: a system of a fixed number of voices, sounds made from
/// ".mp3" files, a 3D listener in the plane z = 0 and per-voice control. Every sound is a 3D point
/// source whose loudness falls as minDistance / distance between the voice's minimum and maximum
/// distance and stays constant outside that range. Everything is called from the main thread.
class IAudioDevice
{
  public:
    static constexpr int DefaultChannelCount = 50;

    virtual ~IAudioDevice() = default;

    /// Starts the system with this many voices. False (with a message) when no output device is
    /// available; the device then stays closed and every other operation does nothing.
    virtual bool Open(int channelCount) = 0;
    /// Stops every voice, releases every sound and the output device. Safe when closed.
    virtual void Close() = 0;
    /// False before Open, after Close, after a failed Open and after the output device was lost.
    virtual bool IsOpen() const = 0;

    /// Makes a sound from an ".mp3" file; looping sounds start their voices looping forever.
    /// Returns 0 (with a message naming the file) when the file is missing or not a playable MP3.
    virtual AudioSoundId CreateSound(const std::string& path, bool looping) = 0;
    /// Stops every voice playing the sound and frees it. Safe on 0 and on released ids.
    virtual void ReleaseSound(AudioSoundId sound) = 0;
    /// Starts the sound on a free voice (taking the longest-playing one when all are busy), at full
    /// volume, at the listener's position, with minimum distance 1 and maximum distance 10000.
    /// Returns 0 when the sound does not exist.
    virtual AudioChannelId Play(AudioSoundId sound, bool paused) = 0;

    virtual void SetListenerPosition(float x, float y) = 0;
    /// Once per frame: refills streamed voices, retires finished ones, notices a lost device.
    virtual void Update() = 0;

    virtual void Stop(AudioChannelId channel) = 0;
    virtual void SetPaused(AudioChannelId channel, bool paused) = 0;
    /// Clamped to [0, 1].
    virtual void SetVolume(AudioChannelId channel, float volume) = 0;
    /// Ignored unless 0 <= minDistance <= maxDistance, both finite.
    virtual void Set3DMinMaxDistance(AudioChannelId channel, float minDistance, float maxDistance) = 0;
    virtual void Set3DPosition(AudioChannelId channel, float x, float y) = 0;
    /// Passes still to play after the current one: -1 forever, 0 none (the current pass ends the voice).
    virtual void SetLoopCount(AudioChannelId channel, int count) = 0;
    /// True from Play until the voice ends or is stopped, paused or not.
    virtual bool IsPlaying(AudioChannelId channel) const = 0;
    /// The voice's paused flag and volume as last set; false and 0 on a dead id.
    virtual bool IsPaused(AudioChannelId channel) const = 0;
    virtual float GetVolume(AudioChannelId channel) const = 0;

    /// Replaces where diagnostics go (the console by default).
    virtual void SetMessageSink(AudioMessageSink sink) = 0;
};

} // namespace Engine
