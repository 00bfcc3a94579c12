/*
 * Holds a growing run of samples that one thread appends while others read. Append, Copy and
 * Available share one mutex, and readers get their own copy because an append may move the
 * storage.
 */
#include "engine/platform/openal/DecodedSound.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Engine
{

DecodedSound::DecodedSound(long sampleRate, size_t expectedFrames) : sampleRate(sampleRate)
{
    // Reserving the announced length up front keeps appends from moving the samples while a voice
    // waits on the lock.
    samples.reserve(expectedFrames);
}

void DecodedSound::Append(const int16_t* data, size_t frames)
{
    const std::lock_guard lock(mutex);
    samples.insert(samples.end(), data, data + frames);
}

void DecodedSound::Finish(std::string text)
{
    {
        const std::lock_guard lock(mutex);
        problem = std::move(text);
    }
    // Stored after the text, so a thread that sees IsComplete return true also finds the final
    // problem.
    complete.store(true, std::memory_order_release);
}

size_t DecodedSound::Copy(size_t from, int16_t* out, size_t frames) const
{
    const std::lock_guard lock(mutex);
    // Leaving here also keeps the unsigned subtraction below from wrapping around.
    if (from >= samples.size())
        return 0;
    const size_t count = std::min(frames, samples.size() - from);
    std::memcpy(out, samples.data() + from, count * sizeof(int16_t));
    return count;
}

size_t DecodedSound::Available() const
{
    const std::lock_guard lock(mutex);
    return samples.size();
}

std::string DecodedSound::TakeProblem()
{
    const std::lock_guard lock(mutex);
    return std::exchange(problem, std::string());
}

} // namespace Engine
