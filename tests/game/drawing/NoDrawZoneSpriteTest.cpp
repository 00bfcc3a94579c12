// A no-draw zone over a two-coloured backdrop, rendered with a real OpenGL context, wholly and partly in
// the camera's view: every pixel of it that is on screen shows the backdrop under that pixel, drained of
// colour and tinted, and the screen's edge does not darken it.
#include "support/GLSceneTest.h"

#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Space.h"
#include "engine/resources/ResourceReference.h"
#include "game/drawing/NoDrawZoneSprite.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace Testing
{

namespace
{
/// The backdrop: orange left of x = 3.6, teal right of it, filling the camera's 9.6 x 5.4 units.
constexpr Pixel Orange{200, 100, 40, 255};
constexpr Pixel Teal{40, 160, 150, 255};
constexpr float Split = 3.6f;
constexpr float ViewHalfWidth = 4.8f;
constexpr float ViewHalfHeight = 2.7f;
/// The tint of the shipped zones.
constexpr Color Tint{0.55f, 0.7f, 1.0f, 1.0f};

Pixel Backdrop(float x)
{
    return x < Split ? Orange : Teal;
}

/// What the zone makes of a flat patch of backdrop: 70 % of the way to its grey, then multiplied by the
/// tint (a blur of a flat patch is the patch itself).
Pixel UnderZone(const Pixel& backdrop)
{
    float channel[3];
    for (size_t i = 0; i < 3; ++i)
        channel[i] = static_cast<float>(backdrop[i]) / 255.0f;
    const float grey = 0.299f * channel[0] + 0.587f * channel[1] + 0.114f * channel[2];
    const float tint[3] = {Tint.r, Tint.g, Tint.b};
    Pixel out{0, 0, 0, 255};
    for (size_t i = 0; i < 3; ++i)
        out[i] = static_cast<int>(std::lround((channel[i] * 0.3f + grey * 0.7f) * tint[i] * 255.0f));
    return out;
}

int Column(float x)
{
    return std::clamp(static_cast<int>((x / (2.0f * ViewHalfWidth) + 0.5f) * 960.0f), 0, 959);
}

int Row(float y)
{
    return std::clamp(static_cast<int>((y / (2.0f * ViewHalfHeight) + 0.5f) * 540.0f), 0, 539);
}

/// A zone as the scene files make one: object scale 1, its size in its polygon, which may lie off the
/// object's origin by `offset`.
struct ZoneCase
{
    const char* what;
    Vec2 centre;
    Vec2 half;
    Vec2 offset{};
};

/// The part of a zone on screen.
struct Visible
{
    float left, right, bottom, top;
};
} // namespace

class NoDrawZoneSpriteTest : public GLSceneTest
{
  protected:
    void SetUp() override
    {
        GLSceneTest::SetUp();
        space = AddSpace("Space_1");
        AddCamera(space);
        AddSprite(space, "Orange",
                  {(Split - ViewHalfWidth) / 2.0f, 0.0f, Split + ViewHalfWidth, 2.0f * ViewHalfHeight, 0.0f},
                  Normalised(Orange));
        AddSprite(space, "Teal",
                  {(Split + ViewHalfWidth) / 2.0f, 0.0f, ViewHalfWidth - Split, 2.0f * ViewHalfHeight, 0.0f},
                  Normalised(Teal));
        space->Initialize();
    }

    static Color Normalised(const Pixel& p)
    {
        return {static_cast<float>(p[0]) / 255.0f, static_cast<float>(p[1]) / 255.0f,
                static_cast<float>(p[2]) / 255.0f, 1.0f};
    }

    /// A zone whose polygon is the rectangle `half` around `centre`, drawn from an object at
    /// `centre` - `offset`.
    Game::NoDrawZoneSprite* AddZone(Vec2 centre, Vec2 half, Vec2 offset)
    {
        GameObject* object =
            AddObject(space, "Zone", {centre.x - offset.x, centre.y - offset.y, 1.0f, 1.0f, 0.0f});
        auto* zone = Factory::Instance()->AddComponent<Game::NoDrawZoneSprite>(object);
        zone->SetTexture(
            ResourceReference::Resolve<Texture>(SolidTexture("zone_white", {255, 255, 255, 255})));
        zone->SetProgram(
            ResourceReference::CachedOrLoaded<ProgramShader>("./data/Shaders/NoDrawZone.program"));
        zone->textureToTextureProgram =
            ResourceReference::CachedOrLoaded<ProgramShader>("./data/Shaders/TextureToTexture.program");
        zone->modulationProgram =
            ResourceReference::CachedOrLoaded<ProgramShader>("./data/Shaders/Texture_modulation.program");
        zone->Color = Tint;
        zone->SetZOrder(5);
        const Vec2 low{offset.x - half.x, offset.y - half.y};
        const Vec2 high{offset.x + half.x, offset.y + half.y};
        zone->complexMesh.positions = {low, {high.x, low.y}, high, {low.x, high.y}};
        zone->complexMesh.indices = {0, 1, 2, 0, 2, 3};
        zone->complexMesh.BuildBuffers();
        object->Initialize();
        return zone;
    }

    Space* space = nullptr;
};

TEST_F(NoDrawZoneSpriteTest, EveryPixelOfAZoneOnScreenShowsTheSceneUnderItWhereverTheViewCutsIt)
{
    const ZoneCase cases[] = {
        {"wholly in view", {Split, 0.0f}, {1.0f, 1.0f}},
        {"centre in view, right part out", {4.4f, 0.0f}, {1.2f, 1.0f}},
        {"centre out of view on the right", {5.6f, 0.0f}, {2.4f, 1.0f}},
        {"centre out of view at the top", {Split, 3.2f}, {1.0f, 1.4f}},
        {"across the bottom left corner", {-5.0f, -2.6f}, {1.4f, 1.0f}},
        {"wide and short, most of it out on the right", {7.0f, -1.0f}, {3.6f, 0.6f}},
        {"off its object's origin, cut by the top", {2.8f, 2.4f}, {1.6f, 0.8f}, {1.5f, 1.0f}},
    };
    for (const ZoneCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Game::NoDrawZoneSprite* zone = AddZone(c.centre, c.half, c.offset);
        RenderFrame();
        ASSERT_EQ(zone->drawnPasses, 3);
        const Visible seen{std::max(c.centre.x - c.half.x, -ViewHalfWidth),
                           std::min(c.centre.x + c.half.x, ViewHalfWidth),
                           std::max(c.centre.y - c.half.y, -ViewHalfHeight),
                           std::min(c.centre.y + c.half.y, ViewHalfHeight)};
        const float middleY = (seen.bottom + seen.top) / 2.0f;
        // Points a third of the blur's reach and more away from the backdrop's split (it reaches 0.06).
        std::vector<float> inside;
        for (const float x : {seen.left + 0.12f, Split - 0.15f, Split + 0.15f, seen.right - 0.12f})
            if (x > seen.left && x < seen.right && std::abs(x - Split) >= 0.1f)
                inside.push_back(x);
        ASSERT_FALSE(inside.empty());
        for (const float x : inside)
            EXPECT_TRUE(PixelNear(WindowPixelAtWorld(x, middleY), UnderZone(Backdrop(x)), 3)) << "at x " << x;

        // Where the zone runs off the screen, the last pixels on screen are as light as the rest.
        const float probeX = inside.front();
        if (c.centre.x + c.half.x > ViewHalfWidth)
        {
            EXPECT_TRUE(PixelNear(WindowPixel(959, Row(middleY)), UnderZone(Backdrop(seen.right)), 3))
                << "the window's right column";
        }
        if (c.centre.x - c.half.x < -ViewHalfWidth)
        {
            EXPECT_TRUE(PixelNear(WindowPixel(0, Row(middleY)), UnderZone(Backdrop(seen.left)), 3))
                << "the window's left column";
        }
        if (c.centre.y + c.half.y > ViewHalfHeight)
        {
            EXPECT_TRUE(PixelNear(WindowPixel(Column(probeX), 539), UnderZone(Backdrop(probeX)), 3))
                << "the window's top row";
        }
        if (c.centre.y - c.half.y < -ViewHalfHeight)
        {
            EXPECT_TRUE(PixelNear(WindowPixel(Column(probeX), 0), UnderZone(Backdrop(probeX)), 3))
                << "the window's bottom row";
        }

        // Beside each side that is on screen the scene is untouched.
        if (seen.left > -ViewHalfWidth)
        {
            EXPECT_TRUE(
                PixelNear(WindowPixelAtWorld(seen.left - 0.05f, middleY), Backdrop(seen.left - 0.05f)))
                << "left of it";
        }
        if (seen.right < ViewHalfWidth)
        {
            EXPECT_TRUE(
                PixelNear(WindowPixelAtWorld(seen.right + 0.05f, middleY), Backdrop(seen.right + 0.05f)))
                << "right of it";
        }
        if (seen.bottom > -ViewHalfHeight)
        {
            EXPECT_TRUE(PixelNear(WindowPixelAtWorld(probeX, seen.bottom - 0.05f), Backdrop(probeX)))
                << "below it";
        }
        if (seen.top < ViewHalfHeight)
        {
            EXPECT_TRUE(PixelNear(WindowPixelAtWorld(probeX, seen.top + 0.05f), Backdrop(probeX)))
                << "above it";
        }

        SaveWindowPngForLooking(std::string("no_draw_zone_") + std::to_string(&c - cases));
        zone->owner->Destroy();
        Factory::Instance()->Update();
    }
}

} // namespace Testing
