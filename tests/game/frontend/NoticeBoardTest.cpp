// The notices over a level or the sandbox: a banner once per brush picked up, a line for each save
// the player asked for, and the veil of a death and of the respawn that follows.
#include "MenuTest.h"

#include "engine/core/KeyCodes.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/resources/Texture.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/IBrush.h"
#include "game/frontend/LevelProgress.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/NoticeBoard.h"
#include "game/player/PlayerController.h"

using namespace Engine;
using Game::NoticeBoard;

namespace Testing
{

namespace
{
std::string Character(bool chain)
{
    return Object("Player", -2.0f, 0.0f, 0.5f, 1.0f,
                  std::string("<Engine::Rigidbody><Static_body value=\"true\"/></Engine::Rigidbody>"
                              "<Game::PlayerController/><Game::BrushManager><RigidBrush value=\"true\"/>"
                              "<ChainBrush value=\"") +
                      (chain ? "true" : "false") + "\"/><BouncyBrush value=\"false\"/></Game::BrushManager>");
}
constexpr int FramesPerSecond = 60;
} // namespace

class NoticeBoardTest : public MenuTest
{
  protected:
    void RunAs(const std::string& path, const std::string& objects)
    {
        LoadScene(objects);
        Scene::Instance()->currentPath = path;
        Frames(2);
    }
    NoticeBoard* Board() const { return Menu()->board; }
    /// The texture a piece shows, empty while it is hidden.
    std::string Showing(NoticeBoard::Piece piece) const
    {
        const Sprite* sprite = Board() ? Board()->sprites[piece] : nullptr;
        if (!sprite || !sprite->IsEnabled())
            return {};
        const auto texture = sprite->Texture.lock();
        return texture ? texture->name : std::string();
    }
    Game::BrushManager* Brushes() const
    {
        return Scene::Instance()->FindObject("Space_1/Player")->GetComponent<Game::BrushManager>();
    }
};

TEST_F(NoticeBoardTest, ABrushPickedUpShowsItsBannerOnceAndABrushHeldFromTheStartNone)
{
    RunAs(Game::LevelProgress::LevelOneScene, Character(true));
    ASSERT_NE(Board(), nullptr) << Log();
    EXPECT_EQ(Showing(NoticeBoard::Banner), "") << "the chain was held before the scene began";
    Brushes()->AddBrush(Game::BouncyKind);
    Frames(FramesPerSecond);
    EXPECT_EQ(Showing(NoticeBoard::Banner), NoticeBoard::PickUpTexture(Game::BouncyKind));
    Frames(static_cast<int>(NoticeBoard::BannerSeconds * FramesPerSecond));
    EXPECT_EQ(Showing(NoticeBoard::Banner), "") << "the banner goes after its time";
    Brushes()->AddBrush(Game::BouncyKind);
    Frames(10);
    EXPECT_EQ(Showing(NoticeBoard::Banner), "") << "the same brush again is no news";
}

TEST_F(NoticeBoardTest, F5AndF9InTheSandboxSayTheContraptionWasSavedAndBroughtBack)
{
    RunAs(Game::MenuManager::SandboxScene, Character(true) + Object("Keys", 0, 0, 1, 1, "<Game::ContraptionKeys/>"));
    ASSERT_NE(Board(), nullptr) << Log();
    EXPECT_EQ(Showing(NoticeBoard::Line), "");
    TapKey(Key::Function(5));
    Frames(5);
    EXPECT_EQ(Showing(NoticeBoard::Line), "./data/Textures/Menu/Notice_ContraptionSaved.png") << Log();
    Frames(static_cast<int>(NoticeBoard::LineSeconds * FramesPerSecond));
    EXPECT_EQ(Showing(NoticeBoard::Line), "");
    TapKey(Key::Function(9));
    Frames(5);
    EXPECT_EQ(Showing(NoticeBoard::Line), "./data/Textures/Menu/Notice_ContraptionLoaded.png") << Log();
}

TEST_F(NoticeBoardTest, ADeathClosesTheVeilAndTheSceneAfterTheRespawnOpensIt)
{
    RunAs(Game::LevelProgress::LevelOneScene, Character(false));
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(Board()->veil, 0.0f) << "a level entered from the menu starts clear";
    Game::PlayerController* player =
        Scene::Instance()->FindObject("Space_1/Player")->GetComponent<Game::PlayerController>();
    player->dying = true;
    Frames(FramesPerSecond);
    EXPECT_FLOAT_EQ(Board()->veil, NoticeBoard::DeathVeil);
    EXPECT_EQ(Showing(NoticeBoard::Veil), Board()->sprites[NoticeBoard::Veil]->Texture.lock()->name);
    // The level ends by the respawn (before any checkpoint: the level file is read again).
    app->levelEnding = false;
    player->Respawn();
    ASSERT_EQ(Scene::Instance()->nextPath, Game::LevelProgress::LevelOneScene);
    Menu()->SceneEnded();
    RunAs(Game::LevelProgress::LevelOneScene, Character(false));
    ASSERT_NE(Board(), nullptr);
    EXPECT_GT(Board()->veil, 0.9f) << "the respawn starts dark";
    Frames(static_cast<int>(NoticeBoard::VeilSeconds * FramesPerSecond) + 2);
    EXPECT_EQ(Board()->veil, 0.0f) << "and fades in";
    EXPECT_EQ(Showing(NoticeBoard::Veil), "");
}

TEST_F(NoticeBoardTest, MenusAndTheSplashGetNoBoard)
{
    for (const char* path : {Game::LevelProgress::MainMenuScene, Application::IntroScene})
    {
        SCOPED_TRACE(path);
        Menu()->SceneEnded();
        RunAs(path, Character(false));
        EXPECT_EQ(Board(), nullptr);
    }
}

} // namespace Testing
