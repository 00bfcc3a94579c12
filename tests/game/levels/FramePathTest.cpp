// Every shipped menu and level, half a second after it starts (and Level 1 with its no-draw zone in
// view, whose blur reads the drawn scene), looks the same drawn as the game draws it (straight into the
// window, sprites batched, the transparent parts of images left out) as drawn the plain way: into the
// scene target and copied onto the window, every sprite's whole quad drawn by its own Render.
#include "support/Playthrough.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/RenderComp.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/window/FrameRateController.h"
#include "game/drawing/NoDrawZoneSprite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using Engine::GraphicsManager;
using Testing::Playthrough;

namespace
{

struct SceneCase
{
    const char* path;
    int frames;        // run before the pictures are compared
    bool atNoDrawZone; // the main camera moved onto the scene's first no-draw zone first
};

/// The window drawn once more, the world standing still (no frame time): as it is drawn now, or the
/// plain way (into the scene target and copied, every sprite's whole quad by its own draw).
std::vector<unsigned char> Picture(bool plainWay)
{
    GraphicsManager* graphics = GraphicsManager::Instance();
    graphics->SetAlwaysThroughTarget(plainWay);
    graphics->Batch().SetEnabled(!plainWay);
    Engine::FrameRateController::Instance()->stepTime = 0.0;
    graphics->Update();
    graphics->SetAlwaysThroughTarget(false);
    graphics->Batch().SetEnabled(true);
    return graphics->CapturedFrame();
}

bool Alike(const unsigned char* a, const unsigned char* b)
{
    for (int c = 0; c < 4; ++c)
        if (std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])) > 2)
            return false;
    return true;
}

/// Whether the pixel of `a` at (x, y) matches a pixel of `b` at that place or next to it.
bool Near(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int x, int y, int width,
          int height)
{
    const auto at = [width](int px, int py)
    { return (static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4; };
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (y + dy >= 0 && y + dy < height && x + dx >= 0 && x + dx < width &&
                Alike(&a[at(x, y)], &b[at(x + dx, y + dy)]))
                return true;
    return false;
}

/// Where neither picture's pixel is found in the other around that place (1), row by row. The window's
/// rows run the other way round from a render target's inside the rasteriser, so an edge or a texel
/// boundary that falls exactly on pixel centres may take one row more in one picture than in the
/// other: such a row is explained by its neighbours, while a sprite missing or blended wrongly is not.
std::vector<unsigned char> DifferingMask(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                                         int width, int height)
{
    std::vector<unsigned char> mask(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                !Near(a, b, x, y, width, height) && !Near(b, a, x, y, width, height);
    return mask;
}

struct Differences
{
    int pixels = 0; // differing
    int solid = 0;  // differing with all eight neighbours differing too: inside a differing patch
};

/// A row or column picked one way in one picture and the other way in the other is a line one or two
/// pixels thick; whatever is left out or drawn wrongly over a patch of three by three pixels or more
/// (the smallest sprite in view) has pixels whose whole neighbourhood differs.
Differences Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width)
{
    const int height = static_cast<int>(a.size() / 4) / width;
    const std::vector<unsigned char> mask = DifferingMask(a, b, width, height);
    const auto at = [&mask, width](int x, int y)
    { return mask[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 0; };
    Differences d;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (!at(x, y))
                continue;
            ++d.pixels;
            bool solid = x > 0 && y > 0 && x + 1 < width && y + 1 < height;
            for (int dy = -1; solid && dy <= 1; ++dy)
                for (int dx = -1; solid && dx <= 1; ++dx)
                    solid = at(x + dx, y + dy);
            d.solid += solid;
        }
    return d;
}

} // namespace

class FramePathTest : public testing::TestWithParam<SceneCase>
{
};

TEST_P(FramePathTest, TheWindowShowsTheSamePictureAsThePlainWay)
{
    const SceneCase& c = GetParam();
    Playthrough play(c.path, Playthrough::Graphics::OpenGL);
    play.Frames(c.frames);
    ASSERT_FALSE(play.HasQuit());
    if (c.atNoDrawZone)
    {
        const Engine::TransformComp* zone = nullptr;
        for (Engine::Space* space : Engine::Scene::Instance()->spaces)
            for (Engine::RenderComp* component : space->renderComponents)
                if (!zone && component->GetType() == &Game::NoDrawZoneSprite::typeRecord)
                    zone = component->transform;
        Engine::Camera* camera = Engine::Scene::Instance()->mainCamera;
        ASSERT_TRUE(zone && camera && camera->transform);
        const Engine::Transform2D where = zone->GetWorldTransform();
        camera->transform->local.translateX = where.translateX;
        camera->transform->local.translateY = where.translateY;
    }

    const std::vector<unsigned char> straight = Picture(false);
    const bool sampled = GraphicsManager::Instance()->SceneSnapshots() > 0;
    if (c.atNoDrawZone)
    {
        EXPECT_TRUE(sampled) << "the zone reads the scene under it";
    }
    const std::vector<unsigned char> copied = Picture(true);
    ASSERT_FALSE(straight.empty());
    ASSERT_EQ(straight.size(), copied.size());
    // Texel boundaries on pixel centres may still pick another texel row along an edge (the title menu's
    // buttons and title give some 900 such pixels, 0.2 % of the window), in lines; a button or a
    // sprite left out, or a blend gone astray, differs over a patch.
    const int width = GraphicsManager::Instance()->windowWidth;
    const int mostDiffering = width * GraphicsManager::Instance()->windowHeight / 400;
    const Differences d = Compare(straight, copied, width);
    const char* why = sampled ? " (something in view reads the scene)" : " (nothing reads the scene)";
    EXPECT_LE(d.pixels, mostDiffering) << c.path << why;
    EXPECT_EQ(d.solid, 0) << c.path << why << ": pixels inside a differing patch (of " << d.pixels
                          << " differing)";
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, FramePathTest,
                         testing::Values(SceneCase{"./data/Scenes/MainMenu.xml", 30, false},
                                         SceneCase{"./data/Scenes/Prologue.xml", 30, false},
                                         SceneCase{"./data/Scenes/Level1.xml", 30, false},
                                         SceneCase{"./data/Scenes/Level2.xml", 30, false},
                                         SceneCase{"./data/Scenes/Level1.xml", 30, true}),
                         [](const testing::TestParamInfo<SceneCase>& info)
                         {
                             std::string name = info.param.path;
                             name = name.substr(name.rfind('/') + 1);
                             return name.substr(0, name.find('.')) +
                                    (info.param.atNoDrawZone ? "AtNoDrawZone" : "");
                         });
