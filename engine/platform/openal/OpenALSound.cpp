/*
 * Uploads a short sound's 16-bit mono samples into one AL buffer, or keeps shared decoded samples
 * for streaming; a failed upload leaves the buffer name at 0.
 */
#include "engine/platform/openal/OpenALSound.h"

#include <AL/al.h>

namespace Engine
{

OpenALSound::OpenALSound(AudioSoundId id, bool looping, const int16_t* samples, size_t frames,
                         long sampleRate)
    : id(id), looping(looping), frames(frames), sampleRate(sampleRate)
{
    // Clears any error left by earlier AL calls, so that the checks below see only this upload.
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR)
        return;
    alBufferData(name, AL_FORMAT_MONO16, samples, ALsizei(frames * sizeof(int16_t)), ALsizei(sampleRate));
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &name);
        return;
    }
    buffer = name;
}

// Members are initialised in declaration order, so sampleRate reads the parameter before decoded
// is moved from it; keep that order in the header.
OpenALSound::OpenALSound(AudioSoundId id, bool looping, std::shared_ptr<DecodedSound> decoded)
    : id(id), looping(looping), sampleRate(decoded->SampleRate()), decoded(std::move(decoded))
{
}

OpenALSound::~OpenALSound()
{
    if (buffer)
        alDeleteBuffers(1, &buffer);
    if (decoded)
        decoded->Cancel();
}

} // namespace Engine
