// The pause menu's restart buttons, through the shipped overlay: clicked with the mouse, each closes
// the overlay and asks for the scene that starts the level again.
#include "MenuTest.h"

#include "engine/core/KeyCodes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/RestartButton.h"
#include "game/player/PlayerController.h"

using namespace Engine;

namespace Testing
{

namespace
{
constexpr const char* CheckpointFile = "./data/Scenes/checkpoint_save.xml";
constexpr const char* LevelFile = "./data/Scenes/Level1.xml";

// One character on a non-static body, carrying the PlayerController that AfterACheckpoint looks up
// as Space_1/Player.
std::string Character()
{
    return Object("Player", -2.0f, 0.0f, 0.5f, 1.0f,
                  "<Engine::Rigidbody><Static_body value=\"false\"/></Engine::Rigidbody>"
                  "<Game::PlayerController/>");
}
} // namespace

class RestartButtonTest : public MenuTest
{
  protected:
    /// A level whose character reached a checkpoint: the running scene is that save, made from Level1.
    void AfterACheckpoint()
    {
        // The scene is loaded from text first and only then renamed: currentPath makes it look
        // like the running checkpoint save, and the fallback ties that save to Level1, which is
        // what LevelPath answers with.
        LoadScene(Character());
        Scene* scene = Scene::Instance();
        scene->currentPath = CheckpointFile;
        scene->SetFallback(CheckpointFile, LevelFile);
        Game::PlayerController* player = Scene::Instance()->FindObject("Space_1/Player")->GetComponent<Game::PlayerController>();
        player->SetRespawnPoint({3.0f, 1.0f});
        Frames(2);
    }
    /// Escape, then a click on the overlay's button at height y.
    void ClickPauseButton(float y)
    {
        // This Escape opens the overlay, so it must be closed on entry. A failed ASSERT here
        // leaves only this helper, not the calling test. The pointer rests on the button for two
        // frames before the click.
        TapKey(Key::Escape);
        ASSERT_FALSE(Menu()->pauseObjects.empty()) << Log();
        MoveMouseTo(0.0f, y);
        Frames(2);
        ClickLeft();
        Frames(1);
    }
    float ButtonY(const std::string& name) const
    {
        const GameObject* button = Scene::Instance()->FindObject("Space_1/" + name);
        // A missing button answers 100, above the whole view. If Pause_MainMenu were gone, the
        // check that the level button is higher than it would fail.
        return button ? button->GetComponent<TransformComp>()->local.translateY : 100.0f;
    }
};

TEST_F(RestartButtonTest, TheOverlayOffersBothRestartsBetweenOptionsAndMainMenu)
{
    AfterACheckpoint();
    TapKey(Key::Escape);
    ASSERT_FALSE(Menu()->pauseObjects.empty()) << Log();
    const float options = ButtonY("Pause_Options");
    const float fromCheckpoint = ButtonY("Pause_RestartCheckpoint");
    const float level = ButtonY("Pause_RestartLevel");
    const float mainMenu = ButtonY("Pause_MainMenu");
    // A larger y is higher on the screen, so falling values mean the order from top to bottom.
    EXPECT_GT(options, fromCheckpoint);
    EXPECT_GT(fromCheckpoint, level);
    EXPECT_GT(level, mainMenu);
    EXPECT_GT(ButtonY("Pause_Quit"), -2.7f) << "the last button is inside the authored view";
}

TEST_F(RestartButtonTest, EachRestartClosesTheOverlayAndAsksForItsScene)
{
    const struct
    {
        const char* button;
        const char* scene;
    } cases[] = {
        {"Pause_RestartCheckpoint", CheckpointFile},
        {"Pause_RestartLevel", LevelFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        AfterACheckpoint();
        TapKey(Key::Escape);
        // The height can only be read while the overlay's objects exist. The second Escape closes
        // it again, because ClickPauseButton presses Escape itself and would otherwise shut the
        // overlay instead of opening it.
        const float y = ButtonY(c.button);
        TapKey(Key::Escape);
        ASSERT_TRUE(Menu()->pauseObjects.empty());
        // Starting from Running makes the Reload expected below the result of the click.
        app->state = Application::Running;
        ClickPauseButton(y);
        EXPECT_EQ(Scene::Instance()->nextPath, c.scene) << Log();
        EXPECT_EQ(app->state, Application::Reload);
        EXPECT_TRUE(Menu()->pauseObjects.empty()) << "the overlay closed";
        EXPECT_FALSE(Menu()->IsPaused());
        // The request is dropped so the next case cannot find this one's path.
        Scene::Instance()->nextPath.clear();
    }
}

TEST_F(RestartButtonTest, TheLevelPathIsTheFileACheckpointWasSavedFrom)
{
    LoadScene("");
    Scene& scene = *Scene::Instance();
    // With no fallbacks a scene's level path is its own currentPath. An entry left for the
    // checkpoint file would spoil the second expectation.
    scene.fallbacks.clear();
    scene.currentPath = LevelFile;
    EXPECT_EQ(Game::RestartButton::LevelPath(scene), LevelFile);
    scene.currentPath = CheckpointFile;
    EXPECT_EQ(Game::RestartButton::LevelPath(scene), CheckpointFile) << "a save without its level";
    scene.SetFallback(CheckpointFile, LevelFile);
    EXPECT_EQ(Game::RestartButton::LevelPath(scene), LevelFile);
}

} // namespace Testing
