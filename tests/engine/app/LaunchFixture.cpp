/*
 * Plays complete application runs on a test backend inside the test process and hands back what
 * each one left: whether it prepared, its status and its captured console log. Scripted input is
 * queued on the backend before the application exists, a driver component then calls the test's
 * hook from the logic update, and the log is collected once Launch is gone. The installed
 * platform, the console capture and Scripted::hook are shared by the whole process, so runs must
 * follow one another and never overlap.
 */
#include "LaunchFixture.h"

#include "engine/app/Launch.h"
#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/RandomGenerator.h"
#include "engine/objects/Factory.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"
#include "engine/platform/Platform.h"
#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"

#include <box2d/box2d.h>

namespace Testing
{

void LaunchFixture::SetUp()
{
    scratch = std::make_unique<ScratchDirectory>();
}

void LaunchFixture::TearDown()
{
    // Uninstalled first, so that no platform is still installed when the scratch folder is
    // released.
    Engine::Platform::Install(nullptr);
    scratch.reset();
}

LaunchFixture::Outcome LaunchFixture::RunGame(const std::vector<std::string>& arguments,
                                              const std::function<void(Engine::TestPlatform&)>& script,
                                              const std::function<void(Engine::TestPlatform&)>& hook,
                                              Engine::TestPlatform::Graphics graphics,
                                              const std::function<void()>& beforePrepare)
{
    Outcome outcome;
    const Engine::CommandLine options = Engine::CommandLine::Parse(arguments);
    // Not fatal: gtest's ASSERT macros need a function returning void, so a command line that
    // fails to parse is reported here and the run still goes on.
    EXPECT_EQ(options.action, Engine::CommandLine::Action::Run) << options.error;
    Engine::Platform::Install(nullptr);
    auto backend = std::make_unique<Engine::TestPlatform>(graphics);
    // Taken before the backend is moved into Prepare, since the unique_ptr is empty afterwards and
    // the hook still needs the object.
    Engine::TestPlatform* platform = backend.get();
    outcome.platform = platform;
    if (script)
        script(*platform);
    // Capture begins before the application is created and ends after Launch is destroyed, so
    // messages from startup and shutdown are in the log too.
    Engine::Console::BeginCapture();
    Engine::Application::Create();
    {
        Engine::Launch launch(options);
        if (beforePrepare)
            beforePrepare();
        outcome.prepared = launch.Prepare(std::move(backend));
        if (outcome.prepared)
        {
            Engine::WindowManager::Instance()->CreateMainWindow();
            Engine::Application* app = Engine::Application::Start(nullptr);
            Engine::Factory::Instance()->RegisterCreator<Scripted>();
            int status = -1;
            {
                // A logic component is updated from its construction on, attached or not.
                Scripted driver;
                driver.SetEnabled(true);
                // The lambda holds references to locals of this call, while the hook itself is
                // static. It has to be cleared before RunGame returns, or a later Scripted update
                // would call into a dead stack frame.
                Scripted::hook = [&](Scripted&)
                {
                    if (hook)
                        hook(*platform);
                };
                status = app->Run();
                Scripted::hook = nullptr;
            }
            // The inner scope has already destroyed the driver, so no component of the fixture
            // outlives the application.
            Engine::Application::Finish();
            outcome.status = launch.Finish(status);
        }
        else
        {
            // After a failed Prepare the application was never started: it is destroyed without
            // Start or Finish, and the status comes from Launch rather than from the loop.
            Engine::Application::Destroy();
            outcome.status = launch.Status();
        }
    }
    outcome.log = Engine::Console::Captured();
    Engine::Console::EndCapture();
    Engine::Platform::Install(nullptr);
    outcome.platform = nullptr;
    return outcome;
}

// Searches from the end, so the last hash wins when a log has several. The result keeps the "Pose
// hash: " label and stops before the newline; on a last line without one, substr simply takes the
// rest.
std::string LaunchFixture::PoseHashOf(const std::string& log)
{
    const size_t at = log.rfind("Pose hash: ");
    if (at == std::string::npos)
        return {};
    return log.substr(at, log.find('\n', at) - at);
}

void LaunchFixture::PlayScript(Engine::TestPlatform& platform)
{
    platform.QueueAtFrame(60, Engine::PlatformMessage::KeyStroke(true, Engine::Key::Letter('D'), false));
    platform.QueueAtFrame(400, Engine::PlatformMessage::KeyStroke(false, Engine::Key::Letter('D'), false));
    platform.QueueAtFrame(300, Engine::PlatformMessage::KeyStroke(true, Engine::Key::Space, false));
    platform.QueueAtFrame(320, Engine::PlatformMessage::KeyStroke(false, Engine::Key::Space, false));
    platform.QueueAtFrame(500, Engine::PlatformMessage::KeyStroke(true, Engine::Key::Letter('A'), false));
    platform.QueueAtFrame(760, Engine::PlatformMessage::KeyStroke(false, Engine::Key::Letter('A'), false));
    platform.QueueAtFrame(900, Engine::PlatformMessage::KeyStroke(true, Engine::Key::Space, false));
    platform.QueueAtFrame(903, Engine::PlatformMessage::KeyStroke(false, Engine::Key::Space, false));
    // Moves the mouse every 37 frames, 49 times in all, with x in 100..859 and y in 60..479. At
    // frame 148, x is 100 + 1036 % 760 = 376 and y is 60 + 444 % 420 = 84.
    for (uint64_t frame = 0; frame < ThirtySeconds; frame += 37)
        platform.QueueAtFrame(frame, Engine::PlatformMessage::Mouse(static_cast<int>(100 + (frame * 7) % 760),
                                                            static_cast<int>(60 + (frame * 3) % 420)));
    platform.QueueAtFrame(1000, Engine::PlatformMessage::Button(Engine::MessageKind::ButtonDown, 0));
    platform.QueueAtFrame(1250, Engine::PlatformMessage::Button(Engine::MessageKind::ButtonUp, 0));
    platform.QueueAtFrame(1300, Engine::PlatformMessage::WheelBy(2.0f));
    platform.QueueAtFrame(1400, Engine::PlatformMessage::WheelBy(-1.0f));
    // Frames count from 0, so closing at frame 1799 makes a run of 1800 frames.
    platform.QueueAtFrame(ThirtySeconds - 1, Engine::PlatformMessage::Closed());
}

void LaunchFixture::PushByInput(Engine::TestPlatform& platform)
{
    const Engine::InputManager& input = *Engine::InputManager::Instance();
    const Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    if (!world || !world->GetB2World())
        return;
    b2Vec2 push(0.0f, 0.0f);
    if (input.IsDown(Engine::Key::Letter('D')))
        push.x += 0.6f;
    if (input.IsDown(Engine::Key::Letter('A')))
        push.x -= 0.6f;
    if (input.IsTriggered(Engine::Key::Space))
        push.y += 8.0f;
    if (input.GetButton(Engine::InputManager::Left) == Engine::InputManager::Held)
        push += b2Vec2(input.mousePosition.x * 0.002f, input.mousePosition.y * 0.002f);
    push.y += input.wheel * 3.0f;
    // Drawn once per call, outside the body loop, so the number of draws does not depend on how
    // many bodies there are. The poses repeat only if the random sequence does.
    push.x += (Engine::RandomGenerator::Instance()->RandomUnit() - 0.5f) * 0.05f;
    for (b2Body* body = world->GetB2World()->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody)
            body->ApplyLinearImpulseToCenter(push, true);
    // Adds 30 ms to the test clock at every fifth pump, about 360 times in 1800 frames.
    if (platform.PumpCount() % 5 == 0)
        platform.Advance(0.03);
}

} // namespace Testing
