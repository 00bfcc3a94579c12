#pragma once
#include "engine/platform/openal/DecodedSound.h"
#include "engine/platform/IAudioDevice.h"

#include <memory>
#include <string>

namespace Engine
{

/// One sound of the OpenAL device: either whole in one AL buffer (short files) or streamed from
/// samples decoded ahead (long files). Owns its AL buffer; needs the device's context current when
/// destroyed, and no voice may still play it.
class OpenALSound
{
  public:
    /// A sound held whole: uploads the samples into a new AL buffer.
    OpenALSound(AudioSoundId id, bool looping, const int16_t* samples, size_t frames, long sampleRate);
    /// A sound streamed from `decoded`.
    OpenALSound(AudioSoundId id, bool looping, std::shared_ptr<DecodedSound> decoded);
    ~OpenALSound();
    OpenALSound(const OpenALSound&) = delete;
    OpenALSound& operator=(const OpenALSound&) = delete;

    AudioSoundId Id() const { return id; }
    bool IsLooping() const { return looping; }
    bool IsStreamed() const { return decoded != nullptr; }
    /// AL buffer name of a whole sound; 0 for a streamed one or when the upload failed.
    unsigned int Buffer() const { return buffer; }
    /// Length of a whole sound in samples.
    size_t Frames() const { return frames; }
    long SampleRate() const { return sampleRate; }
    const std::shared_ptr<DecodedSound>& Decoded() const { return decoded; }

  private:
    AudioSoundId id;
    bool looping;
    unsigned int buffer = 0;
    size_t frames = 0;
    long sampleRate = 0;
    std::shared_ptr<DecodedSound> decoded;
};

} // namespace Engine
