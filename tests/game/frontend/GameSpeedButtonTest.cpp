// The assist mode's game speed in the options: each click slows the simulation clock one notch, round
// from full speed, and the button shows the speed chosen.
#include "MenuTest.h"

#include "engine/graphics/Sprite.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/Texture.h"
#include "engine/window/FrameRateController.h"
#include "game/frontend/GameSpeedButton.h"

using namespace Engine;

namespace Testing
{

// The button is clicked once more than it has slower speeds, so the last round proves the way back
// to full speed as well as the two steps down.
TEST_F(MenuTest, TheGameSpeedButtonGoesRoundFullEightyAndSixtyPercentAndShowsIt)
{
    LoadScene(Object("Speed", 0.0f, 0.0f, 1.1f, 0.5f,
                     SpriteXml() + "<Game::GameSpeedButton>" +
                         Value("Path100", "./data/Textures/Menu/Speed_100.png") +
                         Value("Path80", "./data/Textures/Menu/Speed_80.png") +
                         Value("Path60", "./data/Textures/Menu/Speed_60.png") + "</Game::GameSpeedButton>"));
    Frame();
    auto* button = Scene::Instance()->FindObject("Space_1/Speed")->GetComponent<Game::GameSpeedButton>();
    ASSERT_NE(button, nullptr);
    FrameRateController* clock = FrameRateController::Instance();
    // The sprite's texture is locked anew on each call, so a picture swapped by a click is seen.
    const auto shown = [&] { return button->sprite->Texture.lock(); };
    const auto texture = [](const char* percent)
    { return ResourceReference::Cached<Texture>(std::string("./data/Textures/Menu/Speed_") + percent + ".png"); };
    EXPECT_EQ(shown(), texture("100"));
    const struct
    {
        // What each click in turn must leave: 1.0 to 0.8, then to 0.6, then round to 1.0.
        double speed;
        const char* percent;
    } after[] = {{0.8, "80"}, {0.6, "60"}, {1.0, "100"}};
    for (const auto& click : after)
    {
        MoveMouseTo(0.0f, 0.0f);
        Frames(2);
        ClickLeft();
        // At y 2.5 the pointer is well off the button, which reaches only 0.25 above its centre,
        // so the next round hovers it afresh.
        MoveMouseTo(0.0f, 2.5f);
        Frames(2);
        EXPECT_DOUBLE_EQ(clock->gameSpeed, click.speed) << click.percent;
        // Two null pointers would compare equal, so the picture must exist before the comparison
        // below means something.
        ASSERT_NE(texture(click.percent), nullptr) << "the menu art has a picture for " << click.percent;
        EXPECT_EQ(shown(), texture(click.percent)) << click.percent;
    }
}

} // namespace Testing
