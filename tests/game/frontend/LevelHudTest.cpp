// The level's corner display: made under the main camera in each level scene, never in the sandbox
// or a menu; it shows the feathers held and the brush chosen, and hides under the pause overlay.
#include "MenuTest.h"

#include "engine/core/KeyCodes.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/Texture.h"
#include "game/drawing/BrushManager.h"
#include "game/frontend/LevelHud.h"
#include "game/frontend/LevelProgress.h"
#include "game/frontend/MenuManager.h"
#include "game/player/PlayerController.h"

using namespace Engine;

namespace Testing
{

namespace
{
// A movable character with two of the three brushes, rigid and chain, so that the test of the icon
// has a second brush to change to.
std::string Character()
{
    return Object("Player", -2.0f, 0.0f, 0.5f, 1.0f,
                  "<Engine::Rigidbody><Static_body value=\"false\"/></Engine::Rigidbody>"
                  "<Game::PlayerController/><Game::BrushManager><RigidBrush value=\"true\"/>"
                  "<ChainBrush value=\"true\"/><BouncyBrush value=\"false\"/></Game::BrushManager>");
}
} // namespace

class LevelHudTest : public MenuTest
{
  protected:
    /// The scene of one character, run as if it had been read from `path`.
    void RunAs(const std::string& path)
    {
        // The scene comes from text, so its path is filled in by hand. That is done before the two
        // frames, in which the menu manager can go by the path and make the display or leave it
        // out.
        LoadScene(Character());
        Scene::Instance()->currentPath = path;
        Frames(2);
    }
    // Asked of the menu manager on each call, as the display belongs to one scene and a kept
    // pointer would not outlast it.
    Game::LevelHud* Hud() const { return Menu()->hud; }
    // Gives the texture name of one piece: 0 is the feather, 1 the count, 2 the brush icon. A
    // missing display, sprite or texture gives an empty name, so the comparison fails with a
    // readable message and nothing null is followed.
    std::string Shown(size_t piece) const
    {
        const Sprite* sprite = Hud() ? Hud()->sprites[piece] : nullptr;
        const auto texture = sprite ? sprite->Texture.lock() : nullptr;
        return texture ? texture->name : std::string();
    }
    Game::PlayerController* Player() const
    {
        return Scene::Instance()->FindObject("Space_1/Player")->GetComponent<Game::PlayerController>();
    }
};

TEST_F(LevelHudTest, EachLevelGetsOneDisplayUnderTheMainCameraAndOtherScenesNone)
{
    const struct
    {
        const char* path;
        bool shown;
    } cases[] = {
        {Game::LevelProgress::PrologueScene, true},
        {Game::LevelProgress::LevelTwoScene, true},
        {Game::LevelProgress::CheckpointScene, false},
        {"./data/Scenes/Sandbox.xml", false},
        {Game::LevelProgress::MainMenuScene, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The scene before is declared over first, so a display from an earlier row cannot be
        // taken for one made in this row.
        Menu()->SceneEnded();
        RunAs(c.path);
        ASSERT_EQ(Hud() != nullptr, c.shown) << Log();
        if (!c.shown)
            continue;
        // The display sits on an object of its own, and that object's owner is the one that
        // carries the camera.
        const GameObject* holder = Hud()->owner->owner;
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder, Scene::Instance()->mainCamera->owner) << "the display rides on the camera";
        EXPECT_FALSE(Hud()->owner->saveEnabled) << "a checkpoint does not save it";
        Frames(3);
        EXPECT_EQ(Menu()->hud, Hud());
        // The world transform is needed because the display hangs under the camera. The view
        // reaches 4.8 to each side and 2.7 up and down, so x below -4 and y above 2 is the top
        // left corner.
        const Transform2D corner = Hud()->sprites[0]->owner->GetComponent<TransformComp>()->GetWorldTransform();
        EXPECT_LT(corner.translateX, -4.0f) << "top left of the 9.6 x 5.4 view";
        EXPECT_GT(corner.translateY, 2.0f);
    }
}

TEST_F(LevelHudTest, TheCountAndTheBrushIconFollowWhatTheCharacterHas)
{
    RunAs(Game::LevelProgress::PrologueScene);
    ASSERT_NE(Hud(), nullptr) << Log();
    EXPECT_EQ(Shown(0), Game::LevelHud::FeatherTexture);
    EXPECT_EQ(Shown(1), "./data/Textures/Menu/Hud_Feathers_0.png");
    EXPECT_EQ(Shown(2), "./data/Textures/UI/UI_Rigid.png");
    Player()->GainFeather();
    Player()->GainFeather();
    // The brush is set directly, without the player's keys. Index 1 is the chain brush, and a
    // single frame must be enough for both the count and the icon to catch up.
    Scene::Instance()->FindObject("Space_1/Player")->GetComponent<Game::BrushManager>()->currentBrush = 1;
    Frames(1);
    EXPECT_EQ(Shown(1), "./data/Textures/Menu/Hud_Feathers_2.png");
    EXPECT_EQ(Shown(2), "./data/Textures/UI/UI_Chain.png");
}

TEST_F(LevelHudTest, ThePauseOverlayHidesTheDisplayAndResumingShowsItAgain)
{
    RunAs(Game::LevelProgress::PrologueScene);
    ASSERT_NE(Hud(), nullptr) << Log();
    // Counts the pieces being drawn and passes over empty places, so 3 means the whole display and
    // 0 means none of it.
    const auto enabled = [this]
    {
        int count = 0;
        for (const Sprite* sprite : Hud()->sprites)
            count += sprite && sprite->IsEnabled() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(enabled(), 3);
    // The same key opens and closes the overlay, so the count must go from 3 to 0 and back to 3.
    TapKey(Key::Escape);
    ASSERT_TRUE(Menu()->IsPaused());
    EXPECT_EQ(enabled(), 0);
    TapKey(Key::Escape);
    ASSERT_FALSE(Menu()->IsPaused());
    EXPECT_EQ(enabled(), 3);
}

} // namespace Testing
