/*
 * Plays sounds through OpenAL on a fixed pool of voices. CreateSound either decodes a file whole
 * or keeps its first part and leaves the rest to the decode worker; Play picks a voice and returns
 * a channel id made of slot and generation. The per-channel calls go through Resolve, so an id
 * whose voice has ended or been reused has no effect. Open must succeed before sounds can be made,
 * and Update has to be called regularly: it notices a lost device, updates the voices and reports
 * decoding problems found late.
 */
#include "engine/platform/openal/OpenALAudioDevice.h"

#include "engine/core/Console.h"
#include "engine/platform/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
// A channel id keeps slot + 1 in its low byte, with 0 reserved for no channel, so 255 slots are
// the most that fit.
constexpr int MaxChannels = 255;
// A streamed sound starts with this much decoded so that a voice can start at once.
constexpr double PrefixSeconds = 0.5;
// Nothing longer is kept in memory (30 minutes, about 160 MB at 44.1 kHz).
constexpr double MaxSeconds = 1800.0;

ALCdevice* AsDevice(void* p)
{
    return static_cast<ALCdevice*>(p);
}
ALCcontext* AsContext(void* p)
{
    return static_cast<ALCcontext*>(p);
}

// Channel 0 wraps to 0xFFFFFFFF here, which Resolve rejects as out of range. The id 0x203 means
// slot 2, generation 2.
uint32_t SlotOf(AudioChannelId channel)
{
    return (channel & 0xFF) - 1;
}
uint32_t GenerationOf(AudioChannelId channel)
{
    return channel >> 8;
}

// The game's audio device unless a program installs another one first.
[[maybe_unused]] const bool openALIsDefault = AudioDevice::SetDefault([]() -> std::unique_ptr<IAudioDevice> { return std::make_unique<OpenALAudioDevice>(); });
} // namespace

OpenALAudioDevice::OpenALAudioDevice(double wholeSeconds)
    : wholeSeconds(wholeSeconds), sink([](const std::string& line) { Console::Out() << line << '\n'; })
{
}

OpenALAudioDevice::~OpenALAudioDevice()
{
    Close();
}

void OpenALAudioDevice::Post(const std::string& line) const
{
    if (sink)
        sink(line);
}

void OpenALAudioDevice::SetMessageSink(AudioMessageSink newSink)
{
    sink = std::move(newSink);
}

bool OpenALAudioDevice::Open(int channelCount)
{
    if (IsOpen())
        return true;
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev)
    {
        Post("Audio: no output device could be opened; the game runs without sound.");
        return false;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx))
    {
        if (ctx)
            alcDestroyContext(ctx);
        alcCloseDevice(dev);
        Post("Audio: the output device refused a mixing context; the game runs without sound.");
        return false;
    }
    // Stored before the voices are made: Close does nothing while the context is null, and the
    // failure path below relies on it to clean up.
    device = dev;
    context = ctx;
    canDetectLoss = alcIsExtensionPresent(dev, "ALC_EXT_disconnect") == ALC_TRUE;
    // The inverse clamped model: full volume up to the minimum distance, then minimum / distance,
    // constant again past the maximum distance.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);

    const int count = std::clamp(channelCount, 1, MaxChannels);
    slots.resize(size_t(count));
    for (Slot& slot : slots)
    {
        slot.voice = std::make_unique<OpenALVoice>();
        if (!slot.voice->IsValid())
        {
            Close();
            Post("Audio: the output device cannot play " + std::to_string(count) +
                 " sounds at once; the game runs without sound.");
            return false;
        }
    }
    return true;
}

void OpenALAudioDevice::Close()
{
    if (!IsOpen())
        return;
    // Voices let go of the sounds' buffers before the sounds delete them.
    slots.clear();
    sounds.clear();
    unreported.clear();
    // Joins the decoder thread, which stops after the slice it is working on; unfinished jobs go
    // with it.
    worker.reset();
    // The context must not be current when it is destroyed, and the device can close only once its
    // context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(context));
    alcCloseDevice(AsDevice(device));
    context = nullptr;
    device = nullptr;
}

// Returns null with the reason in problem when nothing can be played. A sound returned together
// with a problem is playable but incomplete; CreateSound reports both cases.
std::unique_ptr<OpenALSound> OpenALAudioDevice::MakeSound(const std::string& path, bool looping,
                                                          std::string& problem)
{
    auto decoder = std::make_unique<Mp3Decoder>();
    if (!decoder->Open(path, problem))
        return nullptr;
    const long rate = decoder->SampleRate();
    const int64_t announced = decoder->AnnouncedLength();
    const size_t wholeLimit = size_t(wholeSeconds * double(rate));
    const size_t maxFrames = size_t(MaxSeconds * double(rate));
    const AudioSoundId id = nextSound++;

    // Short sounds are decoded whole right here; a file that turns out longer than announced is
    // streamed from what has been decoded so far.
    const bool announcedLong = announced < 0 || size_t(announced) > wholeLimit;
    // Asking for one frame beyond the limit shows whether the file really ends within it: at 44100
    // Hz and 6 seconds that is 264601 frames, and getting fewer means the whole sound is in hand.
    // A sound of greater or unknown announced length starts with 22050 frames instead.
    const size_t firstPart = announcedLong ? size_t(PrefixSeconds * double(rate)) : wholeLimit + 1;
    std::vector<int16_t> samples(firstPart);
    const size_t got = decoder->Read(samples.data(), firstPart);
    if (got == 0)
    {
        problem = decoder->Failed() ? "cannot be decoded (" + decoder->FailureText() + ")" : "holds no audio";
        return nullptr;
    }
    // The decoder has nothing more to give, so the sound is built whole even if it was announced
    // as long.
    if (got < firstPart)
    {
        if (decoder->Failed())
            problem = "is damaged; only its first part plays (" + decoder->FailureText() + ")";
        else if (announced > 0 && int64_t(got) < announced * 9 / 10)
            problem = "ends early, it may be truncated";
        auto sound = std::make_unique<OpenALSound>(id, looping, samples.data(), got, rate);
        if (!sound->Buffer())
        {
            problem = "could not be handed to the output device";
            return nullptr;
        }
        return sound;
    }

    // One second of slack over the announced length, capped at the maximum. With no announced
    // length, twice the first part is only a starting reserve that can still grow.
    const size_t expected = announced > 0 ? std::min(size_t(announced) + size_t(rate), maxFrames) : got * 2;
    auto decoded = std::make_shared<DecodedSound>(rate, expected);
    decoded->Append(samples.data(), got);
    if (!worker)
        worker = std::make_unique<DecodeWorker>();
    // The decoder belongs to the worker from here on. The limit passed along counts only the
    // frames still allowed after the first part.
    worker->Add(std::move(decoder), decoded, int64_t(maxFrames) - int64_t(got));
    unreported.push_back(Pending{id, path});
    return std::make_unique<OpenALSound>(id, looping, std::move(decoded));
}

AudioSoundId OpenALAudioDevice::CreateSound(const std::string& path, bool looping)
{
    if (!IsOpen())
        return 0;
    std::string problem;
    auto sound = MakeSound(path, looping, problem);
    if (!problem.empty())
        Post("Sound " + path + " " + problem + ".");
    if (!sound)
        return 0;
    const AudioSoundId id = sound->Id();
    sounds.emplace(id, std::move(sound));
    return id;
}

bool OpenALAudioDevice::IsFullyDecoded(AudioSoundId id) const
{
    const auto it = sounds.find(id);
    if (it == sounds.end())
        return false;
    return !it->second->IsStreamed() || it->second->Decoded()->IsComplete();
}

void OpenALAudioDevice::ReleaseSound(AudioSoundId id)
{
    const auto it = sounds.find(id);
    if (it == sounds.end())
        return;
    // Voices still using the sound are stopped first, because erasing it destroys the object they
    // point to.
    for (Slot& slot : slots)
        if (slot.voice->Sound() == it->second.get())
            Retire(slot);
    sounds.erase(it);
    std::erase_if(unreported, [id](const Pending& p) { return p.id == id; });
}

// Stops the voice and moves the slot to a new generation, so channel ids handed out earlier no
// longer resolve. The generation keeps to the 24 bits above the slot byte and goes from 0xFFFFFF
// to 1, skipping 0.
void OpenALAudioDevice::Retire(Slot& slot)
{
    slot.voice->Stop();
    slot.generation = (slot.generation + 1) & 0xFFFFFF;
    if (slot.generation == 0)
        slot.generation = 1;
}

AudioChannelId OpenALAudioDevice::Play(AudioSoundId id, bool paused)
{
    const auto it = sounds.find(id);
    if (!IsOpen() || it == sounds.end())
        return 0;
    // A free voice if there is one, otherwise the one playing longest gives way.
    size_t chosen = slots.size();
    for (size_t i = 0; i < slots.size() && chosen == slots.size(); ++i)
        if (slots[i].voice->HasEnded())
            chosen = i;
    // The smallest startedAt is the oldest start, since the play counter only grows; whether that
    // voice is paused makes no difference.
    if (chosen == slots.size())
        chosen =
            size_t(std::min_element(slots.begin(), slots.end(),
                                    [](const Slot& a, const Slot& b) { return a.startedAt < b.startedAt; }) -
                   slots.begin());
    Slot& slot = slots[chosen];
    // Retired before the id is built, so the id carries the new generation. The first play on slot
    // 0 moves it from generation 1 to 2 and returns 0x201.
    Retire(slot);
    slot.voice->Start(*it->second, paused);
    slot.startedAt = ++plays;
    return (slot.generation << 8) | AudioChannelId(chosen + 1);
}

// Gives null for channel 0, a slot out of range, an older generation or a voice that has ended.
// Setters then do nothing and queries return false or zero.
OpenALVoice* OpenALAudioDevice::Resolve(AudioChannelId channel) const
{
    const uint32_t index = SlotOf(channel);
    if (channel == 0 || index >= slots.size())
        return nullptr;
    const Slot& slot = slots[index];
    if (slot.generation != GenerationOf(channel) || slot.voice->HasEnded())
        return nullptr;
    return slot.voice.get();
}

void OpenALAudioDevice::SetListenerPosition(float x, float y)
{
    // A NaN or infinite coordinate is ignored and the last position stays in force.
    if (IsOpen() && std::isfinite(x) && std::isfinite(y))
        alListener3f(AL_POSITION, x, y, 0.0f);
}

void OpenALAudioDevice::Update()
{
    if (!IsOpen())
        return;
    if (canDetectLoss)
    {
        // Starts as connected, so a query that writes nothing is not taken for a loss.
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(AsDevice(device), ALC_CONNECTED, 1, &connected);
        if (connected == ALC_FALSE)
        {
            Close();
            Post("Audio: the output device was lost; the game runs on without sound.");
            return;
        }
    }
    for (Slot& slot : slots)
        if (slot.voice->Sound() && !slot.voice->Update())
            Retire(slot);
    for (auto it = unreported.begin(); it != unreported.end();)
    {
        // The lookup finds its sound because ReleaseSound drops the entry along with the sound,
        // and only streamed sounds are listed, so there is a DecodedSound to ask.
        DecodedSound& decoded = *sounds.at(it->id)->Decoded();
        if (!decoded.IsComplete())
        {
            ++it;
            continue;
        }
        const std::string problem = decoded.TakeProblem();
        if (!problem.empty())
            Post("Sound " + it->path + " " + problem + ".");
        it = unreported.erase(it);
    }
}

void OpenALAudioDevice::Stop(AudioChannelId channel)
{
    if (Resolve(channel))
        Retire(slots[SlotOf(channel)]);
}

void OpenALAudioDevice::SetPaused(AudioChannelId channel, bool paused)
{
    if (OpenALVoice* voice = Resolve(channel))
        voice->SetPaused(paused);
}

void OpenALAudioDevice::SetVolume(AudioChannelId channel, float volume)
{
    if (OpenALVoice* voice = Resolve(channel))
        voice->SetVolume(volume);
}

void OpenALAudioDevice::Set3DMinMaxDistance(AudioChannelId channel, float minDistance, float maxDistance)
{
    if (OpenALVoice* voice = Resolve(channel))
        voice->SetMinMaxDistance(minDistance, maxDistance);
}

void OpenALAudioDevice::Set3DPosition(AudioChannelId channel, float x, float y)
{
    if (OpenALVoice* voice = Resolve(channel))
        voice->SetPosition(x, y);
}

void OpenALAudioDevice::SetLoopCount(AudioChannelId channel, int count)
{
    if (OpenALVoice* voice = Resolve(channel))
        voice->SetLoopCount(count);
}

bool OpenALAudioDevice::IsPlaying(AudioChannelId channel) const
{
    return Resolve(channel) != nullptr;
}

bool OpenALAudioDevice::IsPaused(AudioChannelId channel) const
{
    const OpenALVoice* voice = Resolve(channel);
    return voice && voice->IsPaused();
}

float OpenALAudioDevice::GetVolume(AudioChannelId channel) const
{
    const OpenALVoice* voice = Resolve(channel);
    return voice ? voice->Volume() : 0.0f;
}

} // namespace Engine
