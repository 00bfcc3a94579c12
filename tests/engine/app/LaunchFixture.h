#pragma once
#include "support/AppTest.h"

#include "engine/app/CommandLine.h"
#include "engine/platform/test/TestPlatform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Testing
{

/// Whole runs of the application as main starts them (command line, Launch, the scene loop) over the
/// test backend, in a scratch copy of the data folder.
class LaunchFixture : public ::testing::Test
{
  protected:
    struct Outcome
    {
        bool prepared = false;
        int status = -1;
        std::string log;
        Engine::TestPlatform* platform = nullptr; // valid only inside the script and the hook
    };
    /// Runs the game with these arguments; `script` queues input on the test backend before the run,
    /// `hook` runs in every frame's logic update.
    Outcome RunGame(const std::vector<std::string>& arguments,
                    const std::function<void(Engine::TestPlatform&)>& script = {},
                    const std::function<void(Engine::TestPlatform&)>& hook = {},
                    Engine::TestPlatform::Graphics graphics = Engine::TestPlatform::Graphics::Headless,
                    const std::function<void()>& beforePrepare = {});
    /// The value of the last "Pose hash: " line of a log (empty when there is none).
    static std::string PoseHashOf(const std::string& log);

    static constexpr uint64_t ThirtySeconds = 30 * 60;
    /// Half a minute of play: running both ways, jumps, the mouse wandering, a held button and the wheel.
    static void PlayScript(Engine::TestPlatform& platform);
    /// Pushes every dynamic body by what the input says (and a random draw), and lets the real clock
    /// stumble: slow frames must not change what is simulated.
    static void PushByInput(Engine::TestPlatform& platform);

    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ScratchDirectory> scratch;
};

} // namespace Testing
