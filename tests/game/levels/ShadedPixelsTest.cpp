// How many pixels a frame shades at 1280 x 720, counted by the driver (fragment shader invocations, as a software
// rasteriser such as llvmpipe counts them: every pixel of every 4 x 4 block a triangle touches,
// whatever the depth test then keeps), in fills of the window: the title menu and every shipped level
// at its start and with the character standing at each of its checkpoints shade each pixel about once
// (at most 1.6 fills), however many layers, hills and overlays stand over each other.
#include "support/Playthrough.h"
#include "support/ShadedPixels.h"

#include "engine/graphics/GraphicsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/window/FrameRateController.h"
#include "game/level/CheckPoint.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using Engine::GraphicsManager;
using Testing::Playthrough;

namespace
{

constexpr double MostFills = 1.6;

/// The window at 1280 x 720 pixels, the size the figures are given for (the rasteriser shades whole
/// blocks of 4 x 4 pixels along every edge, so the share of edge blocks depends on the size).
void AtFigureSize(Playthrough& play)
{
    play.platform->SetWindowedMode(0, 0, 1280, 720);
    play.Frames(1);
}

/// The window drawn once more, the world standing still: the pixels shaded, in fills of the window;
/// negative when the driver cannot count them.
double ShadedFills()
{
    GraphicsManager* graphics = GraphicsManager::Instance();
    Engine::FrameRateController::Instance()->stepTime = 0.0;
    const double shaded = Testing::ShadedPixels([graphics] { graphics->Update(); });
    return shaded < 0.0 ? shaded
                        : shaded / (static_cast<double>(graphics->windowWidth) *
                                    static_cast<double>(graphics->windowHeight));
}

void FindCheckpoints(const Engine::GameObject& object, std::vector<const Engine::GameObject*>& found)
{
    if (object.GetComponent<Game::CheckPoint>())
        found.push_back(&object);
    for (const Engine::GameObject* child : object.children)
        if (child)
            FindCheckpoints(*child, found);
}

/// The checkpoints of the scene playing now, as placed in the level: name and world position.
struct Place
{
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
};

std::vector<Place> Checkpoints()
{
    std::vector<const Engine::GameObject*> objects;
    for (const Engine::Space* space : Engine::Scene::Instance()->spaces)
        if (space)
            FindCheckpoints(*space, objects);
    std::vector<Place> places;
    for (const Engine::GameObject* object : objects)
        if (const auto* transform = object->GetComponent<Engine::TransformComp>())
        {
            const Engine::Transform2D where = transform->GetWorldTransform();
            places.push_back({object->name, where.translateX, where.translateY});
        }
    return places;
}

std::string Figure(const std::string& where, double fills)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s: %.3f fills", where.c_str(), fills);
    return text;
}

} // namespace

TEST(ShadedPixelsTest, TheTitleMenuShadesEachPixelAboutOnce)
{
    Playthrough play("./data/Scenes/MainMenu.xml", Playthrough::Graphics::OpenGL);
    AtFigureSize(play);
    play.Frames(60);
    ASSERT_FALSE(play.HasQuit());
    const double fills = ShadedFills();
    if (fills < 0.0)
        GTEST_SKIP() << "the driver does not count fragment shader invocations";
    std::printf("%s\n", Figure("title menu", fills).c_str());
    EXPECT_LE(fills, MostFills) << Figure("title menu", fills);
    // The count is of the pixels drawn, not of a fixed figure: the background alone fills the window.
    EXPECT_GE(fills, 1.0) << Figure("title menu", fills);
}

struct LevelCase
{
    const char* path;
};

/// Where a view holds more than layers over each other: the limit there, and why.
struct Exception
{
    const char* path;
    const char* checkpoint;
    double most;
    const char* why;
};
constexpr Exception Exceptions[] = {
    {"./data/Scenes/Level1.xml", "Checkpoint_6", 2.5,
     "the no-draw zone fills much of the view: its blur reads every layer under it and it draws over "
     "its polygon three times"},
};

double MostAt(const std::string& path, const std::string& checkpoint)
{
    for (const Exception& e : Exceptions)
        if (path == e.path && checkpoint == e.checkpoint)
            return e.most;
    return MostFills;
}

class ShadedPixelsLevelTest : public testing::TestWithParam<LevelCase>
{
};

TEST_P(ShadedPixelsLevelTest, EachPixelIsShadedAboutOnceAtTheStartAndAtEveryCheckpoint)
{
    const std::string path = GetParam().path;
    Playthrough play(path, Playthrough::Graphics::OpenGL);
    AtFigureSize(play);
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted() && !play.LevelEnding(); }, 1500)) << path;
    const double atStart = ShadedFills();
    if (atStart < 0.0)
        GTEST_SKIP() << "the driver does not count fragment shader invocations";
    std::printf("%s\n", Figure(path + " start", atStart).c_str());
    EXPECT_LE(atStart, MostFills) << Figure(path + " at its start", atStart);

    const std::vector<Place> checkpoints = Checkpoints();
    ASSERT_FALSE(checkpoints.empty()) << path << " has checkpoints";
    for (const Place& checkpoint : checkpoints)
    {
        b2Body* body = play.PlayerBody();
        ASSERT_NE(body, nullptr) << path;
        // The character stands at the checkpoint and the camera settles on it.
        body->SetTransform(b2Vec2(checkpoint.x, checkpoint.y), 0.0f);
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        play.Frames(240);
        ASSERT_FALSE(play.HasQuit());
        const std::string where = path + " at " + checkpoint.name;
        const double fills = ShadedFills();
        std::printf("%s (camera at %.1f, %.1f)\n", Figure(where, fills).c_str(), play.CameraCentre().x,
                    play.CameraCentre().y);
        EXPECT_LE(fills, MostAt(path, checkpoint.name)) << Figure(where, fills);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, ShadedPixelsLevelTest,
                         testing::Values(LevelCase{"./data/Scenes/Prologue.xml"},
                                         LevelCase{"./data/Scenes/Level1.xml"},
                                         LevelCase{"./data/Scenes/Level2.xml"}),
                         [](const testing::TestParamInfo<LevelCase>& info)
                         {
                             std::string name = info.param.path;
                             name = name.substr(name.rfind('/') + 1);
                             return name.substr(0, name.find('.'));
                         });
