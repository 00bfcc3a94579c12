// A still screen through the whole application on the test backend with a real context: the frames
// whose picture would not change are not drawn again (no swap), and a message, an exposure or a change
// on screen brings the drawing back at once. Needs a display (Xvfb).
#include "support/EngineTest.h"
#include "support/TestBackend.h"
#include "support/XmlPieces.h"

#include "engine/app/Application.h"
#include "engine/app/RunHooks.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/platform/test/TestPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace Testing
{

namespace
{

using XmlPieces::Object;
using XmlPieces::Transform;
using XmlPieces::Value;
using XmlPieces::Vec;

constexpr uint64_t CloseAt = 40;

/// A camera over a white square, and with `flapping` a looping animation of four cells a quarter of
/// a second each beside it.
std::string WriteScene(const ScratchDirectory& scratch, bool flapping)
{
    const std::string camera =
        Object("Camera", Transform(0, 0, 9.6f, 5.4f) + XmlPieces::MainCamera(0, 0, 9.6f, 5.4f));
    const std::string square = Object(
        "Square", Transform(0, 0, 2, 2) + "<Engine::Sprite><Color r=\"1\" g=\"1\" b=\"1\" a=\"1\"/>"
                                          "<Texture value=\"./data/Textures/Basic.png\"/></Engine::Sprite>");
    const std::string bird = Object(
        "Bird", Transform(3, 0, 1, 1) +
                    "<Engine::SpriteAnimation><Texture value=\"./data/Textures/Basic.png\"/>" +
                    Value("Rows", "2") + Value("Columns", "2") + Value("Playing", "true") +
                    Value("Looping", "true") +
                    "<Frame_times><Frame_count value=\"4\"/><Index_0 value=\"0.25\"/><Index_1 value=\"0.25\"/>"
                    "<Index_2 value=\"0.25\"/><Index_3 value=\"0.25\"/></Frame_times>"
                    "</Engine::SpriteAnimation>");
    return scratch.Write("data/Scenes/Still.xml",
                         "<root><Resources><ResourcePaths><Size value=\"0\"/></ResourcePaths></Resources>"
                         "<Spaces>" +
                             XmlPieces::Space("Space_1", camera + square + (flapping ? bird : "")) +
                             "</Spaces></root>");
}

/// The animation's cell at the end of every frame (-1 without one).
class CellRecorder : public RunHooks
{
  public:
    void FrameEnded() override
    {
        const GameObject* bird = Scene::Instance()->FindObject("Space_1/Bird");
        const auto* animation = bird ? bird->GetComponent<SpriteAnimation>() : nullptr;
        cells.push_back(animation ? animation->Index : -1);
    }
    std::vector<int32_t> cells;
};

/// What one run of the scene showed, until the window closes at frame CloseAt.
struct Shown
{
    bool drawn = false; // a context existed and frames were drawn
    uint64_t firstSwap = 0;
    std::vector<uint64_t> swaps;
    std::vector<int32_t> cells;
    uint64_t kept = 0;
};

/// Plays the scene with the messages given queued at their frames; `everyFrame` keeps the frames
/// captured, which has every one of them drawn.
Shown Play(bool flapping, const std::vector<std::pair<uint64_t, PlatformMessage>>& messages,
           bool everyFrame = false)
{
    ScratchDirectory scratch;
    const std::string scene = WriteScene(scratch, flapping);
    TestPlatform* platform = TestBackend::Install(TestPlatform::Graphics::OpenGL);
    Application* app = Application::Start(nullptr);
    Shown shown;
    if (GraphicsManager::Instance()->hasContext)
    {
        Scene::Instance()->nextPath = scene;
        for (const auto& [frame, message] : messages)
            platform->QueueAtFrame(frame, message);
        platform->QueueAtFrame(CloseAt, PlatformMessage::Closed());
        GraphicsManager::Instance()->SetFrameCapture(everyFrame);
        CellRecorder recorder;
        app->hooks = &recorder;
        const size_t before = platform->SwapFrames().size();
        app->Run();
        app->hooks = nullptr;
        shown.swaps.assign(platform->SwapFrames().begin() + static_cast<std::ptrdiff_t>(before),
                           platform->SwapFrames().end());
        shown.drawn = !shown.swaps.empty();
        shown.firstSwap = shown.drawn ? shown.swaps.front() : 0;
        shown.cells = recorder.cells;
        shown.kept = GraphicsManager::Instance()->FramesKept();
    }
    Application::Finish();
    TestBackend::Remove();
    return shown;
}

std::string Frames(const std::vector<uint64_t>& frames)
{
    std::string text;
    for (uint64_t f : frames)
        text += std::to_string(f) + " ";
    return text;
}

} // namespace

TEST(StillFrameTest, AStillScreenIsDrawnOnceAndAgainOnlyInTheFramesOfAMessage)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<uint64_t, PlatformMessage>> messages;
        std::vector<uint64_t> redrawnAt;
    };
    const Case cases[] = {
        {"nothing happens", {}, {}},
        {"the mouse moves", {{15, PlatformMessage::Mouse(300, 200)}}, {15}},
        {"a key goes down and up",
         {{15, PlatformMessage::KeyStroke(true, Key::Letter('Q'), false)},
          {22, PlatformMessage::KeyStroke(false, Key::Letter('Q'), false)}},
         {15, 22}},
        {"the window gets the keyboard back", {{18, PlatformMessage::Focus(true)}}, {18}},
    };
    for (const Case& c : cases)
    {
        const Shown shown = Play(false, c.messages);
        ASSERT_TRUE(shown.drawn) << "pixel tests need an OpenGL context (Xvfb)";
        std::vector<uint64_t> expected{shown.firstSwap};
        expected.insert(expected.end(), c.redrawnAt.begin(), c.redrawnAt.end());
        expected.push_back(CloseAt); // the closing message is one too
        EXPECT_EQ(shown.swaps, expected) << c.name << ": presented in frames " << Frames(shown.swaps);
        EXPECT_GT(shown.kept, 20u) << c.name << ": the other frames keep the last picture";
    }
}

TEST(StillFrameTest, AnAnimationIsDrawnWhenItsCellChangesAndPlaysAsWhenEveryFrameIsDrawn)
{
    const Shown everyFrame = Play(true, {}, true);
    ASSERT_TRUE(everyFrame.drawn) << "pixel tests need an OpenGL context (Xvfb)";
    EXPECT_EQ(everyFrame.swaps.size(), everyFrame.cells.size()) << "captured frames are all drawn";
    const Shown still = Play(true, {});
    EXPECT_EQ(still.cells, everyFrame.cells) << "the cells follow the same time whether drawn or kept";
    // Drawn in the first frame and in every frame whose cell differs from the one before.
    std::vector<uint64_t> expected{still.firstSwap};
    for (size_t i = 1; i < still.cells.size(); ++i)
        if (still.cells[i] != still.cells[i - 1])
            expected.push_back(still.firstSwap + i);
    if (expected.back() != CloseAt)
        expected.push_back(CloseAt); // the closing message is drawn too
    ASSERT_GE(expected.size(), 3u) << "the animation changes cell in the run";
    EXPECT_EQ(still.swaps, expected) << "presented in frames " << Frames(still.swaps);
}

} // namespace Testing
