#pragma once
#include "engine/platform/IAudioDevice.h"

namespace Engine
{

/// A handle to the voice an emitter plays on, for engine and game code alike. It never owns the
/// voice: once the voice ends, is stopped or its sound is released, every call does nothing and
/// IsPlaying answers false. Empty (false) until something plays.
class Channel
{
  public:
    Channel() = default;
    explicit Channel(AudioChannelId id) : id(id) {}

    explicit operator bool() const { return id != 0; }
    AudioChannelId Id() const { return id; }

    /// Stops the voice; safe on an empty or finished channel. The handle stays as it is.
    void Stop() const;
    void SetPaused(bool paused) const;
    /// Clamped to [0, 1].
    void SetVolume(float volume) const;
    void Set3DMinMaxDistance(float minDistance, float maxDistance) const;
    void Set3DAttributes(float x, float y) const;
    /// -1 loops forever, 0 ends with the current pass, n plays n more passes.
    void SetLoopCount(int count) const;
    /// True while the voice lives, paused or not.
    bool IsPlaying() const;
    bool IsPaused() const;
    float GetVolume() const;

  private:
    AudioChannelId id = 0;
};

} // namespace Engine
