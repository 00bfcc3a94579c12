#pragma once
#include "engine/platform/openal/OpenALSound.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine
{

/// One AL source and the buffers it streams through: plays one OpenALSound at a time, whole
/// sounds by queueing their buffer once per pass, long ones by refilling a ring of buffers from the
/// samples decoded ahead. Owns its AL source and ring buffers (the device's context must be current
/// while it lives). The sound it plays must outlive the pass: the device stops the voice first.
class OpenALVoice
{
  public:
    OpenALVoice();
    ~OpenALVoice();
    OpenALVoice(const OpenALVoice&) = delete;
    OpenALVoice& operator=(const OpenALVoice&) = delete;

    /// False when the AL source could not be made.
    bool IsValid() const { return source != 0; }

    /// Plays the sound from its start, at volume 1, at the origin, minimum distance 1, maximum
    /// 10000, looping forever if the sound loops, otherwise once.
    void Start(const OpenALSound& sound, bool paused);
    /// Silences the voice and forgets its sound.
    void Stop();
    const OpenALSound* Sound() const { return sound; }

    /// Keeps the voice fed and restarts it after an underrun. False when it has played its last pass
    /// (the voice is then stopped and idle).
    bool Update();
    /// True when the voice has nothing left to play.
    bool HasEnded() const;

    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }
    void SetVolume(float volume);
    float Volume() const { return volume; }
    void SetMinMaxDistance(float minDistance, float maxDistance);
    void SetPosition(float x, float y);
    void SetLoopCount(int count);

  private:
    static constexpr int RingSize = 4;
    static constexpr size_t ChunkFrames = 8192;

    void Reset();
    void Resume();
    void UnqueueProcessed();
    void QueueWhole();
    void FillStream();
    void RequeueWholeAt(int count);
    int SourceState() const;

    unsigned int source = 0;
    std::array<unsigned int, RingSize> ring{};
    std::array<unsigned int, RingSize> freeBuffers{};
    int freeCount = 0;
    std::vector<int16_t> scratch;

    const OpenALSound* sound = nullptr;
    bool paused = false;
    float volume = 1.0f;
    bool forever = false;
    // Passes still to queue after those in the AL queue (whole sounds) or after the current one
    // (streamed sounds).
    int64_t passesLeft = 0;
    int queued = 0;
    int wholeAhead = 1;
    size_t cursor = 0;
    bool streamEnded = false;
};

} // namespace Engine
