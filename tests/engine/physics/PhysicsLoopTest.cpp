#include "PhysicsFixture.h"

#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/app/MenuSystem.h"
#include "engine/window/WindowManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"

#include <box2d/box2d.h>

#include <vector>

using namespace Engine;
using namespace Testing::PhysicsXml;

namespace Testing
{

namespace
{
/// Pauses the game during frames [pauseFrom, pauseTo) and records the crate's height at the start of
/// every frame, before logic and physics run.
class PausingMenu : public MenuSystem
{
  public:
    void Update() override
    {
        paused = frame >= pauseFrom && frame < pauseTo;
        if (auto* crate = Engine::Scene::Instance()->FindObject("Space_1/Crate"))
            if (auto* rb = crate->GetComponent<Rigidbody>(); rb && rb->body)
                heights.push_back(rb->body->GetPosition().y);
        ++frame;
    }
    int frame = 0;
    int pauseFrom = 5;
    int pauseTo = 15;
    std::vector<float> heights;
};
} // namespace

TEST(PhysicsLoopTest, PauseFreezesTheWorldAndResumingStepsOncePerFrame)
{
    ScratchDirectory scratch;
    auto backend = std::make_unique<TestPlatform>();
    TestPlatform* platform = backend.get();
    Platform::Install(std::move(backend));
    Console::BeginCapture();
    Application::Create();
    WindowManager::Instance()->CreateMainWindow();
    auto pausing = std::make_unique<PausingMenu>();
    PausingMenu* menu = pausing.get();
    Application* app = Application::Start(std::move(pausing));
    Engine::Scene::Instance()->nextPath =
        scratch.Write("data/Scenes/Drop.xml", SceneXml(SpaceXml("Space_1", Crate("Crate", 0, 50))));
    platform->QueueAtFrame(25, PlatformMessage::Closed());
    app->Run();

    ASSERT_GE(menu->heights.size(), 24u);
    const std::vector<float>& h = menu->heights;
    for (int f = 1; f < 5; ++f)
        EXPECT_LT(h[f], h[f - 1]) << "falling before the pause, frame " << f;
    // Frame 5's physics is the first one skipped: the height read at frames 6 to 15 stays put.
    for (int f = 6; f <= 15; ++f)
        EXPECT_FLOAT_EQ(h[f], h[5]) << "paused, frame " << f;
    // After the pause the fall goes on exactly where it stopped, one 1/60 s step per frame.
    const float dt = 1.0f / 60.0f;
    for (int f = 16; f < 24; ++f)
    {
        const int steps = f - 10;
        const float expected = 50.0f - 9.8f * dt * dt * static_cast<float>(steps * (steps + 1)) / 2.0f;
        EXPECT_NEAR(h[f], expected, 1e-3f) << "frame " << f;
    }
    Application::Finish();
    Console::EndCapture();
    Platform::Install(nullptr);
}

} // namespace Testing
