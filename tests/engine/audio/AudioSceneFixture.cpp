/*
 * Sets up the engine systems a sound emitter depends on and runs them in real time so that tests
 * can examine the resulting mix. SetUp makes the systems but leaves audio closed; a test opens it
 * itself or goes through ListenToScene, which opens, builds, runs, closes and reads the file in
 * that order. Game objects are owned by the fixture and have to go before audio shuts down.
 * Teardown then runs in the reverse order of setup.
 */
#include "AudioSceneFixture.h"

#include "support/WaveCapture.h"

#include "engine/app/Application.h"

#include <chrono>
#include <thread>

namespace Testing
{
using namespace Engine;

void AudioSceneFixture::SetUp()
{
    // The tone files are static and made once per test program; later tests find the name set and
    // reuse the files.
    if (tone.empty())
    {
        tone = MakeToneFile("scene_tone.mp3", 1.0);
        blip = MakeToneFile("scene_blip.mp3", 0.1);
    }
    Application::Create();
    Factory::Instance()->Initialize();
    ResourceManager::Instance()->Initialize();
    LogicManager::Instance()->Initialize();
    audio = AudioManager::Instance();
} // namespace Testing

void AudioSceneFixture::TearDown()
{
    objects.clear();
    // After ListenToScene this is a second Shutdown, and in a test that never started audio there
    // was no Initialize before it, so AudioManager::Shutdown has to accept both.
    StopAudio();
    LogicManager::Instance()->Shutdown();
    ResourceManager::Instance()->Shutdown();
    Factory::Instance()->Shutdown();
    Application::Destroy();
    audio = nullptr;
}

void AudioSceneFixture::StartAudio()
{
    audio->Initialize();
}

void AudioSceneFixture::StopAudio()
{
    audio->Shutdown();
}

SoundEmitter* AudioSceneFixture::AddEmitter(float x, float y,
                                            const std::function<void(SoundEmitter&)>& configure)
{
    // The fixture owns the object, so the returned emitter is valid only until `objects` is
    // cleared, in ListenToScene or in TearDown.
    objects.emplace_back(Factory::Instance()->CreateGameObject("Emitter"));
    GameObject* object = objects.back().get();
    auto* transform = Factory::Instance()->AddComponent<TransformComp>(object);
    transform->local.translateX = x;
    transform->local.translateY = y;
    auto* emitter = Factory::Instance()->AddComponent<SoundEmitter>(object);
    // Runs before Initialize, so the emitter starts up with the test's track and settings already
    // in place. An empty function leaves the defaults.
    if (configure)
        configure(*emitter);
    object->Initialize();
    return emitter;
}

TransformComp* AudioSceneFixture::AddPlace(float x, float y)
{
    objects.emplace_back(Factory::Instance()->CreateGameObject("Place"));
    auto* transform = Factory::Instance()->AddComponent<TransformComp>(objects.back().get());
    transform->local.translateX = x;
    transform->local.translateY = y;
    objects.back()->Initialize();
    return transform;
}

void AudioSceneFixture::RunFrames(double seconds, const std::function<void()>& each)
{
    // Measured on the steady clock because the mixer runs in real time. With 5 ms of sleep per
    // pass, one second gives at most about 200 updates, fewer on a busy machine, so tests must not
    // rely on an exact count.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        LogicManager::Instance()->Update();
        AudioManager::Instance()->Update();
        if (each)
            each();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::vector<float> AudioSceneFixture::ListenToScene(double seconds, const std::function<void()>& build,
                                                    const std::function<void()>& each)
{
    StartAudio();
    EXPECT_NE(audio->system, nullptr);
    build();
    RunFrames(seconds, each);
    // Emitters are shut down with their objects before the device closes, as a scene change does.
    objects.clear();
    StopAudio();
    WaveData wave;
    std::string error;
    // EXPECT is used because ASSERT needs a function returning void. If reading fails, the test is
    // marked failed and the caller still gets whatever samples there are.
    EXPECT_TRUE(ReadWave(WaveCapture::OutputPath(), wave, error)) << error;
    return wave.samples;
}

} // namespace Engine
