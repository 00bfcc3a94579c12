/*
 * Measures audio work done through the engine and through the plain libraries, on input the
 * program makes itself. MP3 files are generated on first use and looked up by name, so the track
 * benchmark and its libmpg123 counterpart read the same file. The engine benchmarks hold an
 * AudioSystems for their whole run, which starts the audio manager and shuts it down once the game
 * objects are gone; the raw ones call the library directly. Files, objects and sources are
 * prepared ahead of each timed loop.
 */
#include "engine/audio/AudioManager.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/audio/Track.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/openal/OpenALAudioDevice.h"
#include "engine/resources/ResourceManager.h"
#include "soundgen/GameSounds.h"
#include "soundgen/Mp3Writer.h"
#include "support/HeadlessEngine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>
#include <vector>

// Audio benchmarks, each against the bare library doing the same work in the same run:
// the audio manager's frame update with 50 playing emitters against 50 raw OpenAL sources placed
// and polled once per frame; making a track from a three-minute file against libmpg123 decoding it.
namespace
{

// The mixer runs without hardware; set before the first device opens.
const bool nullOutput = (setenv("ALSOFT_DRIVERS", "null", 1), setenv("ALSOFT_LOGLEVEL", "0", 1), true);

const std::string& Folder()
{
    static const std::string folder = []
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
        // On failure the working directory is used, and the early return comes before the exit
        // handler is registered, so that directory is never handed to remove_all.
        std::string pattern = (std::filesystem::temp_directory_path() / "oremba-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return std::string(".");
        std::atexit(
            []
            {
                std::error_code ignored;
                std::filesystem::remove_all(Folder(), ignored);
            });
        return pattern;
    }();
    return folder;
}

// Returns the path of a generated MP3, or an empty string when writing failed, which the next call
// tries again. The name alone is the key: a later call with another length gets the file already
// made. References stay valid because std::map does not move its elements.
const std::string& File(const std::string& name, double seconds)
{
    static std::map<std::string, std::string> made;
    auto& path = made[name];
    if (path.empty())
    {
        path = Folder() + "/" + name;
        std::string error;
        if (!SoundGen::WriteMp3(SoundGen::Music(seconds, 7), path, error))
            path.clear();
    }
    return path;
}

struct AudioSystems
{
    // The shared headless start stays up for the other benchmarks; only audio comes and goes.
    AudioSystems()
    {
        Testing::StartHeadlessEngine();
        if (!Engine::ResourceManager::Instance()->importers.count(".mp3"))
            Engine::ResourceManager::Instance()->Initialize();
        Engine::AudioManager::Instance()->Initialize();
    }
    ~AudioSystems()
    {
        // The objects go first: members are destroyed only after this body, which would leave the
        // emitters alive past the audio manager's Shutdown.
        objects.clear();
        Engine::AudioManager::Instance()->Shutdown();
    }
    std::vector<std::unique_ptr<Engine::GameObject>> objects;
};

void AudioManagerUpdate50Emitters(benchmark::State& state)
{
    const std::string& loop = File("loop.mp3", 2.0);
    AudioSystems systems;
    Engine::AudioManager* audio = Engine::AudioManager::Instance();
    if (!audio->system)
    {
        state.SkipWithError("no audio device");
        return;
    }
    for (int i = 0; i < 50; ++i)
    {
        systems.objects.emplace_back(Engine::Factory::Instance()->CreateGameObject("Emitter"));
        Engine::GameObject* object = systems.objects.back().get();
        Engine::Factory::Instance()->AddComponent<Engine::TransformComp>(object)->local.translateX = float(i);
        auto* emitter = Engine::Factory::Instance()->AddComponent<Engine::SoundEmitter>(object);
        emitter->Track = loop;
        emitter->Looping = true;
        emitter->Paused = false;
        object->Initialize();
    }
    // One logic and one audio update run untimed, so first-frame work for the new emitters stays
    // out of the measurement.
    Engine::LogicManager::Instance()->Update();
    audio->Update();
    for (auto _ : state)
        audio->Update();
    state.counters["playing"] = double(audio->emitters.size());
}

void RawOpenALFrame50Sources(benchmark::State& state)
{
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context)
    {
        if (device)
            alcCloseDevice(device);
        state.SkipWithError("no audio device");
        return;
    }
    alcMakeContextCurrent(context);
    // Two seconds of mono sound at 44100 Hz, as long as the engine benchmark's loop: 88200 samples
    // of 2 bytes. The values run from -1000 to 999; sample 100 gives 3700 % 2000 - 1000 = 700.
    std::vector<short> samples(44100 * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = short((i * 37) % 2000 - 1000);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), ALsizei(samples.size() * sizeof(short)), 44100);
    std::vector<ALuint> sources(50);
    alGenSources(50, sources.data());
    for (ALuint source : sources)
    {
        alSourcei(source, AL_BUFFER, ALint(buffer));
        alSourcei(source, AL_LOOPING, AL_TRUE);
        alSourcePlay(source);
    }
    float x = 0.0f;
    for (auto _ : state)
    {
        // What any frame must do: place the listener, and see whether each source still plays.
        alListener3f(AL_POSITION, x, 0.0f, 0.0f);
        ALint playing = 0;
        for (ALuint source : sources)
        {
            ALint sourceState = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &sourceState);
            playing += sourceState == AL_PLAYING;
        }
        benchmark::DoNotOptimize(playing);
        x += 0.001f;
    }
    // Sources go before the buffer, since OpenAL refuses to delete a buffer still attached to a
    // source. The context stops being current before it is destroyed.
    alDeleteSources(50, sources.data());
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

void CreateTrackThreeMinutes(benchmark::State& state)
{
    const std::string& path = File("three_minutes.mp3", 180.0);
    AudioSystems systems;
    Engine::AudioManager* audio = Engine::AudioManager::Instance();
    // IsFullyDecoded is asked of the OpenAL backend. The cast gives null for another backend or
    // for no device, and both skip the benchmark.
    auto* device = dynamic_cast<Engine::OpenALAudioDevice*>(audio->system);
    if (!device || path.empty())
    {
        state.SkipWithError("no audio device or no file");
        return;
    }
    // With argument 0 only the CreateTrack call is timed; with 1 the time runs until decoding has
    // finished. The wait polls between sleeps of at least 200 microseconds, so the result can
    // overshoot by about one sleep.
    const bool untilDecoded = state.range(0) != 0;
    for (auto _ : state)
    {
        Engine::Track* track = audio->CreateTrack(path, 0, false);
        if (!track)
        {
            state.SkipWithError("the track was not made");
            break;
        }
        // The whole file decoded, on the decoder thread, while this thread only waits.
        while (untilDecoded && !device->IsFullyDecoded(track->sound))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.PauseTiming();
        audio->RemoveTrack(track);
        state.ResumeTiming();
    }
}

void RawMpg123DecodeThreeMinutes(benchmark::State& state)
{
    const std::string& path = File("three_minutes.mp3", 180.0);
    mpg123_init();
    std::vector<unsigned char> block(1 << 16);
    std::vector<unsigned char> all;
    for (auto _ : state)
    {
        mpg123_handle* handle = mpg123_new(nullptr, nullptr);
        mpg123_param(handle, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
        if (mpg123_open(handle, path.c_str()) != MPG123_OK)
        {
            mpg123_delete(handle);
            state.SkipWithError("libmpg123 cannot open the file");
            break;
        }
        all.clear();
        while (true)
        {
            size_t done = 0;
            const int result = mpg123_read(handle, block.data(), block.size(), &done);
            // The bytes are stored before the result is checked, because a call that ends the
            // stream can still deliver data. MPG123_NEW_FORMAT only announces the output format,
            // so reading goes on; the end or an error leaves the loop.
            all.insert(all.end(), block.begin(), block.begin() + long(done));
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
                break;
        }
        benchmark::DoNotOptimize(all.data());
        // Two bytes make one 16-bit sample and channels count separately, so a second of 44100 Hz
        // stereo counts as 88200.
        state.counters["samples"] = double(all.size() / 2);
        mpg123_close(handle);
        mpg123_delete(handle);
    }
}

} // namespace

BENCHMARK(AudioManagerUpdate50Emitters);
BENCHMARK(RawOpenALFrame50Sources);
BENCHMARK(CreateTrackThreeMinutes)->Arg(0)->ArgName("untilDecoded")->Unit(benchmark::kMillisecond);
BENCHMARK(CreateTrackThreeMinutes)->Arg(1)->ArgName("untilDecoded")->Unit(benchmark::kMillisecond);
BENCHMARK(RawMpg123DecodeThreeMinutes)->Unit(benchmark::kMillisecond);
