/*
 * Checks how viewport text turns into a position, size, clear flag and colour, and what a window
 * resize later does to the result. The format tests hand a string straight to the importer; the
 * others go through resource references, where caching and the fall back to the default viewport
 * come into play. The expected sizes rest on the fixture's window being 960 x 540 at the start.
 */
#include "support/GLSceneTest.h"

#include "engine/core/Console.h"
#include "engine/window/WindowManager.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/ViewportImporter.h"

#include <memory>
#include <sstream>

using namespace Engine;

namespace Testing
{

class ViewportTest : public GLSceneTest
{
  protected:
    // Fills a newly built Viewport from a string, so no file is needed and nothing carries over
    // from one case to the next. The file name passed on is just a label here.
    std::unique_ptr<Viewport> Parse(const std::string& text)
    {
        auto viewport = std::make_unique<Viewport>();
        std::istringstream in(text);
        ViewportImporter::Parse(in, "test.viewport", *viewport);
        return viewport;
    }
};

TEST_F(ViewportTest, TheMainViewportCoversTheWindowAndIsClearedToBlack)
{
    const auto main = ResourceReference::Default<Viewport>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->name, "./data/Viewports/Main.viewport");
    EXPECT_EQ(main->x, 0.0f);
    EXPECT_EQ(main->y, 0.0f);
    EXPECT_EQ(main->width, 960.0f);
    EXPECT_EQ(main->height, 540.0f);
    EXPECT_TRUE(main->clearEveryFrame);
    EXPECT_EQ(main->clearColor, (Color{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(ViewportTest, FilesAreReadWithSingleCharacterSeparators)
{
    struct Case
    {
        const char* name;
        const char* text;
        float x, y, width, height;
        bool clear;
        Color color;
        bool reported;
    };
    // Numbers come in the order x, y, width, height, clear flag, then red, green, blue, alpha. One
    // character is dropped inside a pair and between the flag and colours, while blanks or a
    // newline part the groups. In "5,6 480," the text ends before a height, so 540 stays and
    // nothing is reported. For the colours 2,-1,0.5,7 the result is 1,0,0.5,1 with a report.
    const Case cases[] = {
        {"commas", "10,20 300,200 0,0.5,0.25,1,1", 10, 20, 300, 200, false, {0.5f, 0.25f, 1, 1}, false},
        {"any separator character",
         "1;2\n480x270\n1|1|0|0|0.5",
         1,
         2,
         480,
         270,
         true,
         {1, 0, 0, 0.5f},
         false},
        {"short: the rest keeps its defaults", "5,6 480,", 5, 6, 480, 540, true, {0, 0, 0, 1}, false},
        {"absurd sizes become the window's",
         "0,0 1e30,-5 1,0,0,0,1",
         0,
         0,
         960,
         540,
         true,
         {0, 0, 0, 1},
         true},
        {"colours outside 0 to 1 are clamped",
         "0,0 0,0 1,2,-1,0.5,7",
         0,
         0,
         960,
         540,
         true,
         {1, 0, 0.5f, 1},
         true},
        {"a clear flag that is not 0 or 1", "0,0 0,0 4,0,0,0,1", 0, 0, 960, 540, true, {0, 0, 0, 1}, true},
        {"empty", "", 0, 0, 960, 540, true, {0, 0, 0, 1}, false},
    };
    for (const Case& c : cases)
    {
        Console::BeginCapture();
        const auto v = Parse(c.text);
        const std::string log = Console::EndCapture();
        EXPECT_EQ(v->x, c.x) << c.name;
        EXPECT_EQ(v->y, c.y) << c.name;
        EXPECT_EQ(v->width, c.width) << c.name;
        EXPECT_EQ(v->height, c.height) << c.name;
        EXPECT_EQ(v->clearEveryFrame, c.clear) << c.name;
        EXPECT_EQ(v->clearColor, c.color) << c.name;
        EXPECT_TRUE(v->cleared) << c.name << ": first cleared in the frame after loading";
        // Compared in both directions: a message for a harmless case fails just as a missing one
        // does.
        EXPECT_EQ(log.find("out of range") != std::string::npos, c.reported) << c.name << "\n" << log;
    }
}

TEST_F(ViewportTest, BlanksAsSeparatorsSwallowTheNextDigit)
{
    Console::BeginCapture();
    // Reading a character skips blanks first. After 10 the separator takes the 2, leaving 0 for y;
    // no separator is read before the width, so 30 survives; then the 4 is taken and the height
    // reads 0.
    const auto v = Parse("10 20 30 40 1 0 0 0 1");
    Console::EndCapture();
    EXPECT_EQ(v->x, 10.0f);
    EXPECT_EQ(v->y, 0.0f) << "the separator read took the 2 of 20";
    EXPECT_EQ(v->width, 30.0f);
    EXPECT_EQ(v->height, 540.0f) << "the 4 went the same way; a height of 0 alone is not a size";
}

TEST_F(ViewportTest, AMissingFileIsAFullWindowViewportThatReferencesPassOver)
{
    Console::BeginCapture();
    // A failed load still yields an object with the window's size, so callers need no null check
    // for a missing file.
    const auto viewport = ResourceReference::CachedOrLoaded<Viewport>("./data/Viewports/Nowhere.viewport");
    EXPECT_NE(Console::EndCapture().find("couldn't open file: ./data/Viewports/Nowhere.viewport"),
              std::string::npos);
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->width, 960.0f);
    // Compares pointers: the same path now resolves to the default viewport itself, not to the
    // full-window one made for the missing file.
    EXPECT_EQ(ResourceReference::Resolve<Viewport>("./data/Viewports/Nowhere.viewport"),
              ResourceReference::Default<Viewport>());
}

TEST_F(ViewportTest, AResizeScalesEveryCachedViewportButNotItsPosition)
{
    // Must be loaded before the resize, since the scaling is applied to viewports already in the
    // cache.
    const auto left = ResourceReference::CachedOrLoaded<Viewport>(
        scratch->Write("left.viewport", "10,20 480,540 1,0,0,0,1"));
    const auto main = ResourceReference::Default<Viewport>();
    platform->SetWindowedMode(0, 0, 1920, 1080);
    WindowManager::Instance()->HandleMessage({MessageKind::Resize, 0, 0.0f, 1920, 1080});
    EXPECT_EQ(main->width, 1920.0f);
    EXPECT_EQ(main->height, 1080.0f);
    // Scaled by new over old window size: 480 * 1920 / 960 = 960 across and 540 * 1080 / 540 =
    // 1080 down. A half-width viewport so stays half the window.
    EXPECT_EQ(left->width, 960.0f);
    EXPECT_EQ(left->height, 1080.0f);
    EXPECT_EQ(left->x, 10.0f) << "the offset stays in the old pixels";
    EXPECT_EQ(left->y, 20.0f);
}

} // namespace Testing
