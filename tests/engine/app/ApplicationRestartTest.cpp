// The application started, run on a scene and finished, then started again in the same process, as
// a test binary, a benchmark or a tool does: the second game must run as the first did, whatever
// brought the graphics system up before the first.
#include "support/EngineTest.h"
#include "support/TestBackend.h"
#include "support/XmlPieces.h"

#include "engine/app/Application.h"
#include "engine/app/RunHooks.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/platform/PlatformMessage.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace Engine;

namespace Testing
{

namespace
{

using XmlPieces::Object;
using XmlPieces::Transform;
using XmlPieces::Value;
using XmlPieces::Vec;

/// A space with a camera over a white square, in the scratch folder; returns its path.
std::string WriteSquareScene(const ScratchDirectory& scratch)
{
    const std::string camera =
        Object("Camera", Transform(0, 0, 9.6f, 5.4f) + XmlPieces::MainCamera(0, 0, 9.6f, 5.4f));
    const std::string square = Object(
        "Square", Transform(0, 0, 2, 2) + "<Engine::Sprite><Color r=\"1\" g=\"1\" b=\"1\" a=\"1\"/>"
                                          "<Texture value=\"./data/Textures/Basic.png\"/></Engine::Sprite>");
    return scratch.Write("data/Scenes/Square.xml",
                         "<root><Resources><ResourcePaths><Size value=\"0\"/></ResourcePaths></Resources>"
                         "<Spaces>" +
                             XmlPieces::Space("Space_1", camera + square) + "</Spaces></root>");
}

/// The graphics system initialised on its own before the application starts and takes it over (as
/// benchmarks bring up the systems a frame needs): the window is not open yet, so it has no context.
void InitialiseGraphicsFirst()
{
    GraphicsManager::Instance()->Initialize();
}

struct Beforehand
{
    const char* name;
    void (*bringUp)();
};

void PrintTo(const Beforehand& beforehand, std::ostream* out)
{
    *out << beforehand.name;
}

const Beforehand Cases[] = {
    {"Nothing", [] {}},
    {"GraphicsInitialisedFirst", InitialiseGraphicsFirst},
};

size_t DeletionHandlers()
{
    return EventHandler::Instance()->HandlerCount(&ObjectDeletedEvent::typeRecord);
}

} // namespace

/// What one whole game showed.
struct Game
{
    uint64_t framesDrawn = 0;
    /// Deletion handlers registered while its scene played.
    size_t deletionHandlers = 0;
    /// Deletion handlers still registered once every system had shut down.
    size_t afterShutdown = 0;
};

/// Counts the deletion handlers at the end of the first frame of the scene.
class HandlerCounter : public RunHooks
{
  public:
    void FrameEnded() override
    {
        if (!counted)
            whilePlaying = DeletionHandlers();
        counted = true;
    }
    size_t whilePlaying = 0;

  private:
    bool counted = false;
};

class ApplicationRestartTest : public ::testing::TestWithParam<Beforehand>
{
  protected:
    /// One whole game on the test backend with a real context: started, the scene played until the
    /// window closes at frame 10, finished.
    static Game PlayOnce(void (*beforeStart)())
    {
        ScratchDirectory scratch;
        const std::string scene = WriteSquareScene(scratch);
        TestPlatform* platform = TestBackend::Install(TestPlatform::Graphics::OpenGL);
        beforeStart();
        Application* app = Application::Start(nullptr);
        Game game;
        if (GraphicsManager::Instance()->hasContext)
        {
            Scene::Instance()->nextPath = scene;
            platform->QueueAtFrame(10, PlatformMessage::Closed());
            HandlerCounter counter;
            app->hooks = &counter;
            app->Run();
            app->hooks = nullptr;
            game.deletionHandlers = counter.whilePlaying;
            game.framesDrawn = GraphicsManager::Instance()->FramesDrawn();
        }
        // Finish, with a look at the event handler between the shutdown and the deletion of the systems.
        app->state = Application::ShuttingDown;
        app->ShutdownSystems();
        game.afterShutdown = DeletionHandlers();
        Application::Destroy();
        TestBackend::Remove();
        return game;
    }
};

TEST_P(ApplicationRestartTest, ASecondStartPlaysAsTheFirstAndLeavesNoHandlerBehind)
{
    const Game first = PlayOnce(GetParam().bringUp);
    ASSERT_GT(first.framesDrawn, 0u) << "pixel tests need an OpenGL context (Xvfb)";
    EXPECT_EQ(first.afterShutdown, 0u) << "a finished game leaves no deletion handler of its systems";
    EXPECT_FALSE(EventHandler::Exists()) << "the event handler goes with the game's systems";
    const Game second = PlayOnce([] {});
    EXPECT_EQ(second.framesDrawn, first.framesDrawn) << "the second game draws every frame the first did";
    EXPECT_EQ(second.afterShutdown, 0u);
    EXPECT_EQ(first.deletionHandlers, second.deletionHandlers)
        << "a system initialised before the application listens once, as in a game started afresh";
}

INSTANTIATE_TEST_SUITE_P(Before, ApplicationRestartTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Beforehand>& info) { return info.param.name; });

} // namespace Testing
