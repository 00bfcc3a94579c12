// Every shipped menu and level, half a second after it starts, looks the same drawn straight into the window
// as it does drawn into the scene target and copied onto the window.
#include "support/Playthrough.h"

#include "engine/graphics/GraphicsManager.h"
#include "engine/window/FrameRateController.h"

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
    int frames; // run before the pictures are compared
};

/// The window drawn once more, the world standing still (no frame time), with the frame path chosen.
std::vector<unsigned char> Picture(bool throughTarget)
{
    GraphicsManager* graphics = GraphicsManager::Instance();
    graphics->SetAlwaysThroughTarget(throughTarget);
    Engine::FrameRateController::Instance()->frameTime = 0.0;
    graphics->Update();
    graphics->SetAlwaysThroughTarget(false);
    return graphics->CapturedFrame();
}

/// 0.04 % of a 960 x 540 window.
constexpr int MostDiffering = 200;

bool Alike(const unsigned char* a, const unsigned char* b)
{
    for (int c = 0; c < 4; ++c)
        if (std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])) > 2)
            return false;
    return true;
}

/// Pixels of `a` that match no pixel of `b` at the same place or next to it: the window's rows run the
/// other way round from a texture's in the rasteriser, so an edge or a texel boundary that falls
/// exactly on a pixel centre may round to the neighbouring pixel.
int Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width)
{
    const int height = static_cast<int>(a.size() / 4) / width;
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            bool alike = false;
            for (int dy = -1; dy <= 1 && !alike; ++dy)
                for (int dx = -1; dx <= 1 && !alike; ++dx)
                    if (y + dy >= 0 && y + dy < height && x + dx >= 0 && x + dx < width)
                        alike = Alike(&a[at], &b[at + static_cast<size_t>((dy * width + dx) * 4)]);
            differing += alike ? 0 : 1;
        }
    return differing;
}

} // namespace

class FramePathTest : public testing::TestWithParam<SceneCase>
{
};

TEST_P(FramePathTest, TheWindowShowsTheSamePictureWithoutTheSceneTarget)
{
    const SceneCase& c = GetParam();
    Playthrough play(c.path, Playthrough::Graphics::OpenGL);
    play.Frames(c.frames);
    ASSERT_FALSE(play.HasQuit());

    const std::vector<unsigned char> straight = Picture(false);
    const bool sampled = GraphicsManager::Instance()->DrewThroughTarget();
    const std::vector<unsigned char> copied = Picture(true);
    ASSERT_FALSE(straight.empty());
    ASSERT_EQ(straight.size(), copied.size());
    // A few isolated rows of texel ties (a torch's flame) may still round apart; a sprite drawn wrongly or
    // not at all, or a blend gone astray, differs over thousands of pixels.
    EXPECT_LE(Differing(straight, copied, GraphicsManager::Instance()->windowWidth), MostDiffering)
        << c.path << (sampled ? " (something in view reads the scene)" : " (drawn straight into the window)");
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, FramePathTest,
                         testing::Values(SceneCase{"./data/Scenes/MainMenu.xml", 30},
                                         SceneCase{"./data/Scenes/Prologue.xml", 30},
                                         SceneCase{"./data/Scenes/Level1.xml", 30},
                                         SceneCase{"./data/Scenes/Level2.xml", 30}),
                         [](const testing::TestParamInfo<SceneCase>& info)
                         {
                             std::string name = info.param.path;
                             name = name.substr(name.rfind('/') + 1);
                             return name.substr(0, name.find('.'));
                         });
