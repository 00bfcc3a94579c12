/*
 * Plays a whole run of the game with a looping sound emitter in the scene and checks that the
 * sound reaches the written mix. A scripted platform supplies the close message, while a pacing
 * component loaded from the same scene slows the frames to real time. The results are gathered
 * from three places: the captured console log, the backup scene file and the wave file. The wave
 * file is read only after the application has finished.
 */
#include "support/AudioTestSignals.h"
#include "engine/audio/AudioManager.h"
#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/window/WindowManager.h"
#include "engine/logic/LogicComp.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"
#include "support/EngineTest.h"
#include "support/TestFacts.h"

#include <chrono>
#include <thread>

namespace Testing
{
namespace
{

// Holds every frame for a few real milliseconds: the virtual clock would otherwise finish the run
// before the mixer, which runs in real time, has written anything.
class RealTimePacer : public Engine::LogicComp
{
    ENGINE_TYPE(Testing::RealTimePacer, Engine::LogicComp)
  public:
    void Initialize() override {}
    void Shutdown() override {}
    // At 8 ms or more per frame, the 40 frames before the close message last at least 320 ms, well
    // above the 0.1 s of audible sound the test asks for.
    void Update() override { std::this_thread::sleep_for(std::chrono::milliseconds(8)); }
};

TEST(AudioInGameTest, TheGameRunsWithAudioAndASceneEmitterIsHeard)
{
    ScratchDirectory scratch;
    auto backend = std::make_unique<Engine::TestPlatform>();
    // Install takes over ownership, so this plain pointer is kept for queueing messages later. It
    // must not be used after Install(nullptr) below.
    Engine::TestPlatform* platform = backend.get();
    Engine::Platform::Install(std::move(backend));
    Engine::Console::BeginCapture();
    Engine::Application::Create();
    Engine::WindowManager::Instance()->CreateMainWindow();
    Engine::Application* app = Engine::Application::Start(nullptr);
    // The scene names this type by its tag, so its creator must be registered before the scene is
    // loaded.
    Engine::Factory::Instance()->RegisterCreator<RealTimePacer>();
    ASSERT_NE(Engine::AudioManager::Instance()->system, nullptr);

    // The Pacer object slows the frames and the Torch object makes the sound. The emitter is
    // unpaused and looping, so it starts without any other component and cannot run out before the
    // close message.
    const std::string scene = scratch.Write(
        "audio.xml",
        "<root><Resources><ResourcePaths><Size value=\"0\"/></ResourcePaths></Resources><Spaces>"
        "<Engine::Space><Name value=\"Space_1\"/><Children>"
        "<Engine::GameObject><Name value=\"Pacer\"/><Components><Testing::RealTimePacer/></Components>"
        "</Engine::GameObject>"
        "<Engine::GameObject><Name value=\"Torch\"/><Components>"
        "<Engine::TransformComp/>"
        "<Engine::SoundEmitter><Volume value=\"0.8\"/><Type value=\"0\"/><Paused value=\"false\"/>"
        "<Looping value=\"true\"/><Track value=\"./data/Sounds/torch_crackle.mp3\"/>"
        "<Minimum_Distance value=\"1\"/><Maximum_Distance value=\"4\"/></Engine::SoundEmitter>"
        "</Components></Engine::GameObject>"
        "</Children></Engine::Space></Spaces></root>");
    Engine::Scene::Instance()->nextPath = scene;
    platform->QueueAtFrame(40, Engine::PlatformMessage::Closed());
    app->Run();
    // Log and backup are copied into strings first and checked after the teardown, so a failed
    // check on them cannot leave the application or the platform installed for later tests.
    const std::string log = Engine::Console::Captured();
    const std::string backup = ScratchDirectory::Read(TestFacts::BackupScene);
    Engine::Application::Finish();
    Engine::Console::EndCapture();
    Engine::Platform::Install(nullptr);

    EXPECT_NE(log.find("MasterVolume: 1.1\nSFX: 1\n"), std::string::npos) << log;
    EXPECT_NE(backup.find("<Track value=\"./data/Sounds/torch_crackle.mp3\"/>"), std::string::npos) << backup;
    Testing::WaveData wave;
    std::string error;
    // Without a readable file there are no samples to judge, so the test stops here and prints the
    // reader's error.
    ASSERT_TRUE(Testing::ReadWave(Testing::WaveCapture::OutputPath(), wave, error)) << error;
    EXPECT_GT(Testing::AudibleSeconds(wave.samples), 0.1) << "the torch crackles while the scene runs";
}

} // namespace
} // namespace Testing
