#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Engine
{

/// The mono 16-bit samples of one sound, written by its decoder (possibly on the decoder thread)
/// and read by the voices that play it. Published samples never change; reads and appends may
/// happen on different threads.
class DecodedSound
{
  public:
    DecodedSound(long sampleRate, size_t expectedFrames);

    long SampleRate() const { return sampleRate; }

    void Append(const int16_t* samples, size_t frames);
    /// No more samples will come; `problem` (may be empty) is reported once on the main thread.
    void Finish(std::string problem);

    /// Copies up to `frames` samples starting at `from`; returns how many were available.
    size_t Copy(size_t from, int16_t* out, size_t frames) const;
    size_t Available() const;
    bool IsComplete() const { return complete.load(std::memory_order_acquire); }
    /// The problem given to Finish, handed out once.
    std::string TakeProblem();

    /// Asks the decoder thread to stop working on this sound.
    void Cancel() { cancelled.store(true, std::memory_order_release); }
    bool IsCancelled() const { return cancelled.load(std::memory_order_acquire); }

  private:
    const long sampleRate;
    mutable std::mutex mutex;
    std::vector<int16_t> samples;
    std::string problem;
    std::atomic<bool> complete{false};
    std::atomic<bool> cancelled{false};
};

} // namespace Engine
