// What opaque sprites hide is not shaded at all: a sprite under the opaque part of a later one (in its
// own camera pass or a later one) is drawn only around it, the picture staying the same; nothing is
// cut under a translucent, tinted-through or turned sprite, nor where a renderer reads the scene.
#include "support/GLSceneTest.h"
#include "support/ShadedPixels.h"

#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/HiddenParts.h"
#include "engine/graphics/RenderComp.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Space.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/Texture.h"
#include "engine/window/FrameRateController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Engine;
using namespace Testing;

namespace
{

/// Draws nothing and reads the scene under it: over the whole view (`area` false) or over its quad.
class SceneReader : public RenderComp
{
    ENGINE_TYPE(Testing::HiddenPartsSceneReader, Engine::RenderComp)
  public:
    void Render(const Matrix4&) override {}
    bool ReadArea(Vec2& low, Vec2& high, int& margin) const override
    {
        low = {-0.5f, -0.5f};
        high = {0.5f, 0.5f};
        margin = 2;
        return knownArea;
    }
    bool knownArea = false;
};

/// How many pixels differ by more than a step of rounding between two frames.
int Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int count = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        for (size_t c = 0; c < 4; ++c)
            if (std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])) > 2)
            {
                ++count;
                break;
            }
    return count;
}

} // namespace

class HiddenPartsTest : public GLSceneTest
{
  protected:
    void SetUp() override
    {
        GLSceneTest::SetUp();
        FrameRateController::Instance()->frameTime = 1.0 / 60.0;
        background = SolidTexture("sky", {40, 60, 200, 255});
        opaque = SolidTexture("rock", {200, 120, 40, 255});
        seeThrough = SolidTexture("veil", {200, 120, 40, 128});
    }

    HiddenParts& Hidden() { return GraphicsManager::Instance()->Hidden(); }

    struct Drawn
    {
        std::vector<unsigned char> picture;
        double shaded = -1.0;
        size_t cut = 0;
    };
    /// A frame with cutting on or off: the presented pixels, the pixels shaded, the sprites cut.
    Drawn Frame(bool cutting)
    {
        Hidden().SetEnabled(cutting);
        Drawn drawn;
        drawn.shaded = ShadedPixels([this] { RenderFrame(); });
        drawn.cut = Hidden().SpritesCut();
        drawn.picture = GraphicsManager::Instance()->CapturedFrame();
        Hidden().SetEnabled(true);
        return drawn;
    }

    std::string background;
    std::string opaque;
    std::string seeThrough;
};

TEST_F(HiddenPartsTest, ASpriteUnderAnOpaqueOneIsDrawnOnlyAroundIt)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    Textured(space, "Sky", {0, 0, 9.6f, 5.4f, 0}, background, 0);
    // 4 x 2 units of the 9.6 x 5.4 view: 400 x 200 pixels of the 960 x 540 window.
    Textured(space, "Rock", {0, -1.0f, 4.0f, 2.0f, 0}, opaque, 1);
    space->Initialize();
    const Drawn whole = Frame(false);
    const Drawn cut = Frame(true);
    EXPECT_EQ(whole.cut, 0u);
    EXPECT_EQ(cut.cut, 1u) << "the sky is drawn around the rock";
    EXPECT_EQ(Differing(whole.picture, cut.picture), 0) << "the same picture";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, -1.0f), {200, 120, 40, 255})) << "the rock";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 1.5f), {40, 60, 200, 255})) << "the sky above it";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-3.0f, -1.0f), {40, 60, 200, 255})) << "the sky beside it";
    if (whole.shaded < 0.0)
        GTEST_SKIP() << "the driver does not count fragment shader invocations";
    // Most of the rock's 400 x 200 pixels are shaded once instead of twice (the pieces around it end
    // on whole blocks of pixels within it, and their own edges touch a few blocks more).
    EXPECT_LE(cut.shaded, whole.shaded - 0.8 * 400.0 * 200.0);
}

TEST_F(HiddenPartsTest, WhatALaterSpaceDrawsHidesTheSpritesOfAnEarlierOne)
{
    Space* far = AddSpace("Far", 0);
    AddCamera(far);
    Textured(far, "Sky", {0, 0, 9.6f, 5.4f, 0}, background, 0);
    Space* near = AddSpace("Near", 1);
    AddCamera(near);
    Textured(near, "Rock", {0, -1.5f, 9.6f, 2.4f, 0}, opaque, 0);
    far->Initialize();
    near->Initialize();
    const Drawn whole = Frame(false);
    const Drawn cut = Frame(true);
    EXPECT_EQ(cut.cut, 1u) << "the far space's sky is drawn only above the near space's rock";
    EXPECT_EQ(Differing(whole.picture, cut.picture), 0);
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(2.0f, -1.5f), {200, 120, 40, 255}));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(2.0f, 1.5f), {40, 60, 200, 255}));
}

TEST_F(HiddenPartsTest, NothingIsCutUnderWhatDoesNotHideItWholly)
{
    struct Case
    {
        const char* what;
        bool seeThroughImage; // an image of half alpha
        float alpha;          // the over sprite's colour alpha
        float turn;           // radians
        bool readerBetween;   // a renderer that reads the scene over the whole view, between them
    };
    const Case cases[] = {
        {"an image of half alpha", true, 1.0f, 0.0f, false},
        {"a colour of half alpha", false, 0.5f, 0.0f, false},
        {"turned", false, 1.0f, 0.3f, false},
        {"a renderer reading the scene in between", false, 1.0f, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Space* space = AddSpace("Space_1");
        AddCamera(space);
        Textured(space, "Sky", {0, 0, 9.6f, 5.4f, 0}, background, 0);
        if (c.readerBetween)
        {
            auto* reader = new SceneReader();
            reader->Z_Order = 1;
            reader->SetEnabled(true);
            AddObject(space, "Reader", {0, 0, 1, 1, 0})->AddComponent(reader);
        }
        Sprite* over = Textured(space, "Over", {0, -1.0f, 4.0f, 2.0f, c.turn}, c.seeThroughImage ? seeThrough : opaque, 2);
        over->Color.a = c.alpha;
        space->Initialize();
        const Drawn whole = Frame(false);
        const Drawn cut = Frame(true);
        EXPECT_EQ(cut.cut, 0u);
        EXPECT_EQ(Differing(whole.picture, cut.picture), 0);
        space->Destroy();
        Factory::Instance()->Update();
    }
}

TEST_F(HiddenPartsTest, AReaderKeepsOnlyWhatLiesUnderTheAreaItReads)
{
    struct Case
    {
        const char* what;
        float readerX;
        size_t cut;
    };
    // The reader's unit quad (and 2 pixels around it) at x; the rock spans x -2 to 2.
    const Case cases[] = {
        {"over the rock: the sky under the rock is kept for it", 0.0f, 0},
        {"away from the rock: the sky under the rock is still cut", 3.5f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Space* space = AddSpace("Space_1");
        AddCamera(space);
        Textured(space, "Sky", {0, 0, 9.6f, 5.4f, 0}, background, 0);
        auto* reader = new SceneReader();
        reader->Z_Order = 1;
        reader->knownArea = true;
        reader->SetEnabled(true);
        AddObject(space, "Reader", {c.readerX, -1.0f, 1, 1, 0})->AddComponent(reader);
        Textured(space, "Rock", {0, -1.0f, 4.0f, 2.0f, 0}, opaque, 2);
        space->Initialize();
        const Drawn cut = Frame(true);
        EXPECT_EQ(cut.cut, c.cut);
        space->Destroy();
        Factory::Instance()->Update();
    }
}

TEST(HiddenPartsSubtractTest, TheHoleIsTakenOutAndEverythingElseKept)
{
    using Rect = HiddenParts::Rect;
    struct Case
    {
        const char* what;
        Rect hole;
        float area; // left of the unit square
        size_t pieces;
    };
    const Case cases[] = {
        {"in the middle", {0.25f, 0.25f, 0.75f, 0.75f}, 0.75f, 4},
        {"across the bottom", {-1.0f, 0.5f, 2.0f, 2.0f}, 0.5f, 1},
        {"beside it", {1.0f, 0.0f, 2.0f, 1.0f}, 1.0f, 1},
        {"over all of it", {-1.0f, -1.0f, 2.0f, 2.0f}, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Rect> out;
        bool changed = false;
        ASSERT_TRUE(HiddenParts::Subtract({{0.0f, 0.0f, 1.0f, 1.0f}}, c.hole, out, 16, changed));
        EXPECT_EQ(out.size(), c.pieces);
        EXPECT_EQ(changed, c.area < 1.0f);
        float area = 0.0f;
        for (const Rect& r : out)
        {
            area += (r.x1 - r.x0) * (r.y1 - r.y0);
            // No piece reaches into the hole.
            EXPECT_FALSE(r.x0 < c.hole.x1 && c.hole.x0 < r.x1 && r.y0 < c.hole.y1 && c.hole.y0 < r.y1);
        }
        EXPECT_NEAR(area, c.area, 1e-6f);
    }
    std::vector<Rect> out;
    bool changed = false;
    EXPECT_FALSE(HiddenParts::Subtract({{0.0f, 0.0f, 1.0f, 1.0f}}, {0.25f, 0.25f, 0.75f, 0.75f}, out, 3, changed))
        << "more pieces than allowed: nothing is taken out";
    EXPECT_EQ(out.size(), 1u);
    EXPECT_FALSE(changed);
}
