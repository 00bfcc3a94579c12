// The drawing range played through the scripted mouse with a real OpenGL context: every brush's preview
// and finished stroke, the selector open, the no-draw zone and a dissolving line, read back as pixels
// and saved as pictures for looking at.
#include "DrawingFixture.h"

#include "engine/core/KeyCodes.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/physics/Rigidbody.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/BrushSelector.h"
#include "game/drawing/IBrush.h"
#include "game/drawing/NoDrawZoneSprite.h"

#include <box2d/box2d.h>
#include <stb_image_write.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace Engine;

namespace Testing
{

namespace
{
using Rgb = std::array<int, 3>;

// Sums the distance over the three channels, from 0 for equal colours to 765 for black against
// white. (10, 20, 30) against (40, 20, 0) gives 60, which just misses the "greater than 60" used
// by most checks here.
int Difference(const Rgb& a, const Rgb& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}
} // namespace

// Each drawing test reads a colour before acting and compares it with one read afterwards, so
// thresholds are on change and not on exact colours, which would tie the tests to the artwork and
// the driver.
class DrawingPixelsTest : public DrawingTest
{
  protected:
    // SetUp of the base class asks this to choose its branch, and only the OpenGL branch switches
    // frame capture on.
    bool UsesOpenGL() const override { return true; }

    void SetUp() override
    {
        DrawingTest::SetUp();
        LoadFile("./data/Scenes/DrawingRange.xml");
        // Let the bouncy pick-up fall onto the character and finish its flight.
        MoveTo({0.0f, -0.8f});
        Frame(200);
    }

    /// The presented window's colour under a world point of the range's camera (100 pixels a unit).
    Rgb At(Vec2 world) const
    {
        // The captured frame has four bytes a pixel and its bottom row first, so y is added here
        // where MoveTo subtracts it. With a window 960 wide, the point (-1.5, 0.1) is pixel (330,
        // 280) and starts at byte (280 * 960 + 330) * 4 = 1076520.
        const GraphicsManager* graphics = GraphicsManager::Instance();
        const auto& frame = graphics->CapturedFrame();
        const int x = static_cast<int>(std::lround(480.0f + world.x * 100.0f));
        const int y = static_cast<int>(std::lround(270.0f + world.y * 100.0f));
        const size_t at =
            (static_cast<size_t>(y) * static_cast<size_t>(graphics->windowWidth) + static_cast<size_t>(x)) *
            4;
        // A point past the end of the capture, or an empty capture, gives -1 in each channel,
        // which no real pixel can have.
        if (at + 4 > frame.size())
            return {-1, -1, -1};
        return {frame[at], frame[at + 1], frame[at + 2]};
    }

    /// Saves the presented window where a person can look at it (OREMBA_PICTURES or the temp folder).
    void Picture(const std::string& name) const
    {
        const char* folder = std::getenv("OREMBA_PICTURES");
        const std::filesystem::path dir =
            folder ? folder : std::filesystem::temp_directory_path() / "oremba_drawing";
        std::filesystem::create_directories(dir);
        const GraphicsManager* graphics = GraphicsManager::Instance();
        // A copy, because the alpha bytes are overwritten below and the captured frame must stay
        // as it was for later reads.
        std::vector<unsigned char> pixels = graphics->CapturedFrame();
        const int width = graphics->windowWidth;
        const int height = graphics->windowHeight;
        // The writer reads exactly width * height * 4 bytes, so the buffer is brought to that
        // size; a shorter capture is filled up with zeros.
        pixels.resize(static_cast<size_t>(width * height) * 4);
        // Alpha is forced to opaque, since what blending left in that channel would make parts of
        // the picture see-through in a viewer.
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;
        // PNG rows run from the top and the capture's from the bottom. The flip is a global
        // setting of the library, so it is put back after the write.
        stbi_flip_vertically_on_write(1);
        stbi_write_png((dir / (name + ".png")).string().c_str(), width, height, 4, pixels.data(), width * 4);
        stbi_flip_vertically_on_write(0);
    }

    // currentBrush is an index into the manager's list, not a kind, so the list is searched. A
    // kind the player does not hold leaves the selection unchanged. The field is set directly,
    // without the wheel, so the selector's icons have to be refreshed by hand.
    void SelectBrush(int kind)
    {
        Game::BrushManager* manager = Manager();
        for (size_t i = 0; i < manager->brushes.size(); ++i)
            if (manager->brushes[i]->kind == kind)
                manager->currentBrush = static_cast<int>(i);
        manager->selector->RefreshIcons();
    }
};

TEST_F(DrawingPixelsTest, TheRangeStartsWithTheBouncyBrushCollected)
{
    EXPECT_TRUE(Manager()->HasBrush(Game::BouncyKind));
    EXPECT_EQ(Find("Space_1/BouncyPickup"), nullptr) << "the pick-up flew to the character and faded";
    Picture("range");
}

TEST_F(DrawingPixelsTest, ARigidStrokeShowsItsPreviewUnderTheCursorAndStaysAsALine)
{
    SelectBrush(Game::RigidKind);
    const Vec2 from{-2.5f, 0.0f};
    const Vec2 to{-0.5f, 0.2f};
    MoveTo(from);
    Frame();
    // The halfway point of the drag, read while the cursor still waits at the start, so it shows
    // bare backdrop.
    const Rgb before = At({-1.5f, 0.1f});
    Press();
    Frame();
    MoveTo({-1.5f, 0.1f});
    Frame();
    MoveTo(to);
    Frame();
    // Read after the cursor has moved on to the end, so the change comes from the preview and not
    // from the cursor.
    const Rgb preview = At({-1.5f, 0.1f});
    EXPECT_GT(Difference(preview, before), 60) << "the preview glows where the cursor passed";
    Picture("rigid_preview");
    Release();
    Frame();
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    const b2Body* body = Manager()->strokes[0]->GetComponent<Rigidbody>()->body;
    // Half of the drag (2, 0.2) measured from the body's origin, which lies at the stroke's first
    // point. Going through the body keeps the sample on the line even after it has begun to fall.
    const b2Vec2 p = body->GetWorldPoint({1.0f, 0.1f});
    const Rgb line = At({p.x, p.y});
    EXPECT_GT(Difference(line, before), 60) << "the finished line is drawn where its body is";
    EXPECT_GT(line[0], line[2]) << "the rigid line is warm";
    Picture("rigid_stroke");
    Frame(90);
    Picture("rigid_stroke_fallen");
}

TEST_F(DrawingPixelsTest, AShiftDiscShowsItsPreviewAndItsDisc)
{
    SelectBrush(Game::RigidKind);
    KeyDown(Key::Shift);
    MoveTo({-1.0f, 0.5f});
    Frame();
    // The disc is centred where the button goes down and its radius is the distance dragged, here
    // 0.4. This sample is 0.2 from the centre, well inside.
    const Rgb before = At({-0.8f, 0.5f});
    Press();
    Frame();
    MoveTo({-0.6f, 0.5f});
    Frame(2);
    EXPECT_GT(Difference(At({-0.8f, 0.5f}), before), 60) << "the disc preview covers the radius";
    Picture("disc_preview");
    // Shift goes up a frame before the button, and one finished stroke must still come out.
    KeyUp(Key::Shift);
    Frame();
    Release();
    Frame();
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    const b2Vec2 centre = Manager()->strokes[0]->GetComponent<Rigidbody>()->body->GetPosition();
    EXPECT_GT(Difference(At({centre.x, centre.y}), before), 60) << "the disc is drawn at its body";
    Picture("disc_stroke");
}

TEST_F(DrawingPixelsTest, ABouncyStrokeShowsItsPreviewAndItsRibbon)
{
    // A bouncy stroke is built from clicks, one per corner, rather than from a drag. The cursor
    // then moves on to stretch the open last segment, and a double-click ends the stroke.
    SelectBrush(Game::BouncyKind);
    MoveTo({-2.5f, -0.8f});
    Frame();
    const Rgb before = At({-1.5f, -0.7f});
    Press();
    Frame();
    Release();
    Frame();
    MoveTo({-1.0f, -0.5f});
    Press();
    Frame();
    Release();
    MoveTo({0.5f, -0.9f});
    Frame(2);
    // The middle of the first segment, from (-2.5, -0.8) to (-1, -0.5).
    EXPECT_GT(Difference(At({-1.75f, -0.65f}), before), 60) << "the bouncy preview follows the corners";
    Picture("bouncy_preview");
    DoubleClick();
    Frame();
    Release();
    Frame();
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    const b2Body* body = Manager()->strokes[0]->GetComponent<Rigidbody>()->body;
    // Half of the first segment (1.5, 0.3) from the body's origin: the same spot on the line as
    // the preview sample, wherever the body is now.
    const b2Vec2 p = body->GetWorldPoint({0.75f, 0.15f});
    const Rgb line = At({p.x, p.y});
    EXPECT_GT(Difference(line, before), 60);
    EXPECT_GT(line[2], line[0]) << "the bouncy line is blue";
    Picture("bouncy_stroke");
}

TEST_F(DrawingPixelsTest, AChainBetweenThePostsShowsItsPreviewAndItsLinks)
{
    SelectBrush(Game::ChainKind);
    MoveTo({-1.8f, 1.4f});
    Frame();
    const Rgb before = At({0.0f, 1.4f});
    Press();
    Frame();
    // Ten points from -1.4 to about 1.3, one a frame, which keeps the cursor between the posts;
    // the drag reaches the second post only after the preview has been checked.
    for (float x = -1.4f; x < 1.5f; x += 0.3f)
    {
        MoveTo({x, 1.4f});
        Frame();
    }
    EXPECT_TRUE(Manager()->drawing);
    EXPECT_GT(Difference(At({0.0f, 1.4f}), before), 40) << "the chain preview";
    Picture("chain_preview");
    MoveTo({1.8f, 1.4f});
    Frame();
    Release();
    Frame();
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    Frame(60);
    Picture("chain_stroke");
    // The chain sags between the posts: somewhere below the straight line its links are drawn.
    int changed = 0;
    // Goes down the middle of the span two pixels at a time. One changed sample is enough, so the
    // test does not depend on how far the chain sags.
    for (float y = 1.4f; y > 0.6f; y -= 0.02f)
        changed += Difference(At({0.0f, y}), before) > 40 ? 1 : 0;
    EXPECT_GT(changed, 0) << "links are drawn under the middle of the span";
}

TEST_F(DrawingPixelsTest, TheSelectorOpensBesideTheCursor)
{
    MoveTo({0.0f, 1.0f});
    Frame();
    // A quarter unit left of and above the cursor, read while the selector is still closed.
    const Rgb before = At({-0.25f, 1.25f});
    Wheel(1.0f);
    Frame();
    Frame(20);
    ASSERT_TRUE(Manager()->selector->expanded);
    EXPECT_GT(Difference(At({-0.25f, 1.25f}), before), 60) << "the previous brush's icon beside the cursor";
    Picture("selector_open");
}

TEST_F(DrawingPixelsTest, TheNoDrawZoneIsDrawnAndRefusesStrokes)
{
    const auto* zone = Find("Space_1/NoDrawZone")->GetComponent<Game::NoDrawZoneSprite>();
    ASSERT_NE(zone, nullptr);
    Frame();
    // SetUp has already run 200 frames, so the expected 3 is the count for one drawing of the zone
    // and not a running total.
    EXPECT_EQ(zone->drawnPasses, 3);
    // Inside the zone the backdrop is blurred, greyer and tinted; just outside it is untouched.
    const Rgb inside = At({3.4f, 0.4f});
    const Rgb outside = At({2.3f, 0.4f});
    // Rules out the -1 colour of a point outside the capture, which would also differ from the
    // outside sample and let the next check pass for nothing.
    EXPECT_GE(inside[0], 0);
    EXPECT_NE(inside, outside);
    Picture("no_draw_zone");
    MoveTo({3.4f, 0.4f});
    Press();
    Frame();
    EXPECT_FALSE(Manager()->drawing);
    Release();
    Frame();
}

TEST_F(DrawingPixelsTest, AnErasedLineDissolves)
{
    GameObject* old = Find("Space_1/OldLine");
    ASSERT_NE(old, nullptr);
    Frame();
    const Rgb line = At({0.0f, 0.3f});
    Picture("old_line");
    old->Destroy();
    // The dissolve has six pictures of 0.086 s, about 0.52 s in all. At 60 frames a second, 12
    // frames are 0.2 s, partway through, and the 40 that follow carry it well past the end.
    Frame(12);
    const Rgb dissolving = At({0.0f, 0.3f});
    EXPECT_GT(Difference(dissolving, line), 30) << "the dissolve plays where the line was";
    Picture("erased_line_dissolving");
    Frame(40);
    const Space* space = Engine::Scene::Instance()->FindSpace("Space_1");
    // Looks at every direct child of the space, so this relies on the range having no other
    // animated object at that level.
    for (const GameObject* child : space->children)
        EXPECT_EQ(child->GetComponent<SpriteAnimation>(), nullptr) << "the dissolve removed itself";
    EXPECT_GT(Difference(At({0.0f, 0.3f}), dissolving), 30) << "and leaves the backdrop";
    Picture("erased_line_gone");
}

} // namespace Testing
