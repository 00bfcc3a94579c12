/*
 * Plays one sound at a time through one AL source. Start resets the source and queues the first
 * audio; repeated calls of Update then take back played buffers, queue more, restart a source that
 * ran dry and stop the voice after its last pass. Whole sounds queue their single buffer once per
 * pass or let the source loop it, while streamed ones copy decoded chunks into a ring of buffers.
 * Both ways share queued, passesLeft and forever, which have to stay in step with the AL queue.
 */
#include "engine/platform/openal/OpenALVoice.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
// A whole sound keeps about this much audio queued so that a late frame does not cut a finite loop.
constexpr double WholeQueueSeconds = 0.25;
// Bounds the queue for tiny sounds: one of 0.01 s would need 25 passes to fill 0.25 s, but gets
// 16.
constexpr int MaxWholeQueued = 16;
} // namespace

// The source is stored only once it and the ring buffers exist, so IsValid and the destructor need
// to test nothing else.
OpenALVoice::OpenALVoice() : scratch(ChunkFrames)
{
    alGetError();
    ALuint name = 0;
    alGenSources(1, &name);
    if (alGetError() != AL_NO_ERROR)
        return;
    alGenBuffers(RingSize, ring.data());
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteSources(1, &name);
        ring.fill(0);
        return;
    }
    source = name;
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    Reset();
}

OpenALVoice::~OpenALVoice()
{
    if (!source)
        return;
    // AL refuses to delete a buffer that is still attached to a source, so the source goes first
    // and the ring after it.
    alSourceRewind(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    alDeleteBuffers(RingSize, ring.data());
}

int OpenALVoice::SourceState() const
{
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

void OpenALVoice::Reset()
{
    // Rewinding leaves the source in its initial state, where nothing queued counts as played.
    alSourceRewind(source);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    // Setting buffer 0 drops the whole queue at once, which AL allows only on a source that is
    // neither playing nor paused. After that every ring buffer is free again.
    alSourcei(source, AL_BUFFER, 0);
    queued = 0;
    freeBuffers = ring;
    freeCount = RingSize;
    cursor = 0;
    streamEnded = false;
    passesLeft = 0;
    forever = false;
}

void OpenALVoice::Start(const OpenALSound& playing, bool startPaused)
{
    Reset();
    sound = &playing;
    paused = startPaused;
    volume = 1.0f;
    alSourcef(source, AL_GAIN, 1.0f);
    alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
    alSourcef(source, AL_MAX_DISTANCE, 10000.0f);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    forever = sound->IsLooping();
    if (sound->IsStreamed())
    {
        passesLeft = 0;
        FillStream();
    }
    else
    {
        // A 0.1 s sound gives ceil(0.25 / 0.1) = 3 passes ahead. An empty sound or a rate of 0
        // takes 1, which avoids a division by zero.
        const double seconds = sound->SampleRate() > 0 ? double(sound->Frames()) / sound->SampleRate() : 0.0;
        wholeAhead =
            seconds > 0.0 ? std::clamp(int(std::ceil(WholeQueueSeconds / seconds)), 1, MaxWholeQueued) : 1;
        passesLeft = 1;
        QueueWhole();
    }
    if (!paused)
        Resume();
}

void OpenALVoice::Stop()
{
    Reset();
    sound = nullptr;
    paused = false;
}

void OpenALVoice::Resume()
{
    // A stream may have nothing decoded yet. With an empty queue the start is left to Update, once
    // it has queued something.
    if (queued > 0 && SourceState() != AL_PLAYING)
        alSourcePlay(source);
}

void OpenALVoice::UnqueueProcessed()
{
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && queued > 0)
    {
        ALuint name = 0;
        alSourceUnqueueBuffers(source, 1, &name);
        --queued;
        // Only ring buffers go back to the free list; a whole sound's buffer belongs to the sound
        // and may be queued several times under one name.
        if (sound && sound->IsStreamed() && freeCount < RingSize)
            freeBuffers[freeCount++] = name;
    }
}

void OpenALVoice::QueueWhole()
{
    const ALuint buffer = sound->Buffer();
    if (!buffer)
    {
        passesLeft = 0;
        forever = false;
        return;
    }
    if (forever)
    {
        // One queued pass played round by the source itself: no refill needed, however late a frame.
        if (queued == 0)
        {
            alSourceQueueBuffers(source, 1, &buffer);
            ++queued;
        }
        alSourcei(source, AL_LOOPING, AL_TRUE);
        passesLeft = 0;
        return;
    }
    // Keeps the current pass and wholeAhead more in the queue. With wholeAhead 3 and 10 passes
    // left, 4 are queued now and 6 wait until played ones have been unqueued.
    while (passesLeft > 0 && queued < wholeAhead + 1)
    {
        alSourceQueueBuffers(source, 1, &buffer);
        ++queued;
        --passesLeft;
    }
}

void OpenALVoice::FillStream()
{
    const DecodedSound& decoded = *sound->Decoded();
    while (freeCount > 0 && !streamEnded)
    {
        // Completion is read before the count so that a complete sound's count is final.
        const bool complete = decoded.IsComplete();
        const size_t available = decoded.Available();
        if (cursor < available)
        {
            const size_t got = decoded.Copy(cursor, scratch.data(), ChunkFrames);
            const ALuint buffer = freeBuffers[--freeCount];
            // The byte size and the cursor both follow got, so a short chunk neither plays stale
            // scratch samples nor skips any.
            alBufferData(buffer, AL_FORMAT_MONO16, scratch.data(), ALsizei(got * sizeof(int16_t)),
                         ALsizei(decoded.SampleRate()));
            alSourceQueueBuffers(source, 1, &buffer);
            ++queued;
            cursor += got;
            continue;
        }
        // Decoding is merely behind, so the free buffers wait for a later call and the stream does
        // not count as ended.
        if (!complete)
            return;
        // The test for available samples matters for an empty sound set to loop: going back to
        // cursor 0 would spin here without end.
        if (available > 0 && (forever || passesLeft > 0))
        {
            if (!forever)
                --passesLeft;
            cursor = 0;
            continue;
        }
        streamEnded = true;
    }
}

bool OpenALVoice::HasEnded() const
{
    if (!sound)
        return true;
    if (SourceState() != AL_STOPPED)
        return false;
    // A stopped source with more to play has run dry between two updates and is restarted by Update.
    return sound->IsStreamed() ? streamEnded : (passesLeft == 0 && !forever);
}

bool OpenALVoice::Update()
{
    if (!sound)
        return false;
    // Must come before FillStream, which can only write to buffers given back here. A looping
    // source reports no buffer as processed, so a whole sound that loops is skipped.
    if (!forever || sound->IsStreamed())
        UnqueueProcessed();
    if (sound->IsStreamed())
        FillStream();
    else
        QueueWhole();
    if (queued == 0 && HasEnded())
    {
        Stop();
        return false;
    }
    const int state = SourceState();
    // This also makes the first start of a stream that had nothing queued in Start.
    if (!paused && state != AL_PLAYING && state != AL_PAUSED && queued > 0)
        alSourcePlay(source);
    return true;
}

void OpenALVoice::SetPaused(bool pause)
{
    // The flag is kept besides the AL state because pausing a source that is not playing has no
    // effect, and Update would otherwise start it.
    paused = pause;
    if (pause)
        alSourcePause(source);
    else
        Resume();
}

void OpenALVoice::SetVolume(float value)
{
    // NaN would pass through std::clamp unchanged, so it is turned into silence first.
    volume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    alSourcef(source, AL_GAIN, volume);
}

void OpenALVoice::SetMinMaxDistance(float minDistance, float maxDistance)
{
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance) || minDistance < 0.0f ||
        maxDistance < minDistance)
        return;
    alSourcef(source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(source, AL_MAX_DISTANCE, maxDistance);
}

void OpenALVoice::SetPosition(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    alSource3f(source, AL_POSITION, x, y, 0.0f);
}

// The count is the number of repeats after the current pass: 0 finishes that pass, a negative
// count repeats without end.
void OpenALVoice::SetLoopCount(int count)
{
    if (!sound)
        return;
    if (sound->IsStreamed())
    {
        // Up to a ring of audio already queued keeps playing; the new count applies from there.
        forever = count < 0;
        passesLeft = std::max(count, 0);
        // The last chunk may already be queued and the stream marked as ended; clearing the mark
        // lets FillStream go round again.
        if (forever || passesLeft > 0)
            streamEnded = false;
        return;
    }
    if (count < 0)
    {
        forever = true;
        QueueWhole();
        return;
    }
    if (forever)
    {
        forever = false;
        alSourcei(source, AL_LOOPING, AL_FALSE);
    }
    UnqueueProcessed();
    // With 3 passes queued, 2 are ahead of the current one: a count of 5 leaves 3 to queue, 2
    // leaves none, and 1 is too few, so the queue is rebuilt.
    const int ahead = std::max(queued - 1, 0);
    if (ahead <= count)
    {
        passesLeft = count - ahead;
        QueueWhole();
    }
    else
        RequeueWholeAt(count);
}

void OpenALVoice::RequeueWholeAt(int count)
{
    // Passes already queued cannot be taken back one by one: queue anew from the same point.
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    const bool wasPlaying = SourceState() == AL_PLAYING;
    const size_t frames = std::max<size_t>(sound->Frames(), 1);
    // AL counts the offset from the start of the queue: 2500 in a sound of 1000 frames is 500 into
    // its pass.
    const ALint inPass = ALint(size_t(std::max(offset, 0)) % frames);
    alSourceRewind(source);
    alSourcei(source, AL_BUFFER, 0);
    queued = 0;
    // The interrupted pass is queued again as well, hence one more than count.
    passesLeft = int64_t(count) + 1;
    QueueWhole();
    // On a source that is not playing, AL keeps the offset for the next play, so a paused voice
    // resumes at the same point.
    alSourcei(source, AL_SAMPLE_OFFSET, inPass);
    if (wasPlaying && !paused)
        alSourcePlay(source);
}

} // namespace Engine
