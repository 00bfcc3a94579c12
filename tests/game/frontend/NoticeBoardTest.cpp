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
#include "game/frontend/StartUp.h"
#include "game/player/FeatherPuff.h"
#include "game/player/PlayerController.h"
#include "game/sandbox/SketchPointer.h"
#include "engine/core/RandomGenerator.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PoseHash.h"
#include "engine/window/FrameRateController.h"

#include <cmath>
#include <regex>

using namespace Engine;
using Game::NoticeBoard;

namespace Testing
{

namespace
{
// The rigid brush is held in every case and the bouncy one in none, so picking up the bouncy brush
// is news in each scene. The body is static, which keeps the character at (-2, 0) for the tests
// that rely on its position.
std::string Character(bool chain)
{
    return Object("Player", -2.0f, 0.0f, 0.5f, 1.0f,
                  std::string("<Engine::Rigidbody><Static_body value=\"true\"/></Engine::Rigidbody>"
                              "<Game::PlayerController/><Game::BrushManager><RigidBrush value=\"true\"/>"
                              "<ChainBrush value=\"") +
                      (chain ? "true" : "false") + "\"/><BouncyBrush value=\"false\"/></Game::BrushManager>");
}
// Matches the one simulation step that Frame takes, so a length in seconds times this is the
// number of frames to run.
constexpr int FramesPerSecond = 60;
} // namespace

class NoticeBoardTest : public MenuTest
{
  protected:
    // The scene is read from the scratch file whatever the path says. The path is swapped in after
    // the load and before the first frame, so the menu manager already sees it when it first
    // updates, and two frames give the board time to appear.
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
        // No board, a missing or disabled sprite and an expired texture all read as empty. An
        // empty answer therefore proves nothing unless the test has also checked that the board
        // exists.
        const Sprite* sprite = Board() ? Board()->sprites[piece] : nullptr;
        if (!sprite || !sprite->IsEnabled())
            return {};
        const auto texture = sprite->Texture.lock();
        return texture ? texture->name : std::string();
    }
    Game::BrushManager* Brushes() const
    {
        // Needs a scene that contains Character, since neither the object nor its component is
        // checked for null.
        return Scene::Instance()->FindObject("Space_1/Player")->GetComponent<Game::BrushManager>();
    }
};

TEST_F(NoticeBoardTest, ABrushPickedUpShowsItsBannerOnceAndABrushHeldFromTheStartNone)
{
    RunAs(Game::LevelProgress::LevelOneScene, Character(true));
    ASSERT_NE(Board(), nullptr) << Log();
    EXPECT_EQ(Showing(NoticeBoard::Banner), "") << "the chain was held before the scene began";
    Brushes()->AddBrush(Game::BouncyKind);
    // The banner is looked at a full second after the pick-up, and the wait below adds its whole
    // duration on top, so the second look falls well past its end.
    Frames(FramesPerSecond);
    EXPECT_EQ(Showing(NoticeBoard::Banner), NoticeBoard::PickUpTexture(Game::BouncyKind));
    Frames(static_cast<int>(NoticeBoard::BannerSeconds * FramesPerSecond));
    EXPECT_EQ(Showing(NoticeBoard::Banner), "") << "the banner goes after its time";
    // The bouncy brush is already held by now, so ten frames without a banner show that it is the
    // change that counts, not the call.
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
    // The line has already stood for some frames here, so a further full duration takes it past
    // its end.
    Frames(static_cast<int>(NoticeBoard::LineSeconds * FramesPerSecond));
    EXPECT_EQ(Showing(NoticeBoard::Line), "");
    // Relies on the F5 above: it is the contraption saved there that is brought back.
    TapKey(Key::Function(9));
    Frames(5);
    EXPECT_EQ(Showing(NoticeBoard::Line), "./data/Textures/Menu/Notice_ContraptionLoaded.png") << Log();
}

TEST_F(NoticeBoardTest, ANoticeLastsItsSecondsOfGameTimeHoweverLongTheRealFramesTake)
{
    RunAs(Game::MenuManager::SandboxScene, Character(true) + Object("Keys", 0, 0, 1, 1, "<Game::ContraptionKeys/>"));
    ASSERT_NE(Board(), nullptr) << Log();
    TapKey(Key::Function(5));
    Frames(5);
    const std::string saved = "./data/Textures/Menu/Notice_ContraptionSaved.png";
    ASSERT_EQ(Showing(NoticeBoard::Line), saved);
    // A slow machine: every frame took a tenth of a second of real time, each still one step.
    const int steps = static_cast<int>(NoticeBoard::LineSeconds * FramesPerSecond);
    // Each second of the line's duration is 60 steps, of which this runs 45: 0.75 seconds of game
    // time, but 4.5 seconds by the frame time set here. A notice counted down by frameTime would
    // be long gone.
    for (int i = 0; i < steps * 3 / 4; ++i)
    {
        // Set again before every frame, so the slow reading does not depend on what the previous
        // frame left there.
        FrameRateController::Instance()->frameTime = 0.1;
        Frame();
    }
    EXPECT_EQ(Showing(NoticeBoard::Line), saved) << "three quarters of its game time in, the line still stands";
    // Three quarters and now another half make one and a quarter durations, so the line must be
    // over.
    Frames(steps / 2);
    EXPECT_EQ(Showing(NoticeBoard::Line), "");
}

TEST_F(NoticeBoardTest, ADeathClosesTheVeilAndTheSceneAfterTheRespawnOpensIt)
{
    RunAs(Game::LevelProgress::LevelOneScene, Character(false));
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(Board()->veil, 0.0f) << "a level entered from the menu starts clear";
    Game::PlayerController* player =
        Scene::Instance()->FindObject("Space_1/Player")->GetComponent<Game::PlayerController>();
    player->SetDying(true);
    Frames(FramesPerSecond);
    // One second is enough for the veil to reach its full death value, and it stops there.
    EXPECT_FLOAT_EQ(Board()->veil, NoticeBoard::DeathVeil);
    // The expected name is taken from the veil sprite itself, so the point of the check is that
    // Showing finds the sprite enabled instead of returning empty.
    EXPECT_EQ(Showing(NoticeBoard::Veil), Board()->sprites[NoticeBoard::Veil]->Texture.lock()->name);
    // The level ends by the respawn (before any checkpoint: the level file is read again).
    app->levelEnding = false;
    player->Respawn();
    ASSERT_EQ(Scene::Instance()->nextPath, Game::LevelProgress::LevelOneScene);
    // LoadSceneFile does not report the end of a scene, so the test does it by hand. It must come
    // after Respawn and before the next load, because the new board has to learn that this scene
    // follows a death.
    Menu()->SceneEnded();
    RunAs(Game::LevelProgress::LevelOneScene, Character(false));
    ASSERT_NE(Board(), nullptr);
    // RunAs has already run two frames, so the veil has begun to open and is a little under full.
    EXPECT_GT(Board()->veil, 0.9f) << "the respawn starts dark";
    // The two extra frames cover the cast, which drops a part of a frame, and the step on which
    // the veil reaches zero.
    Frames(static_cast<int>(NoticeBoard::VeilSeconds * FramesPerSecond) + 2);
    EXPECT_EQ(Board()->veil, 0.0f) << "and fades in";
    EXPECT_EQ(Showing(NoticeBoard::Veil), "");
}

TEST_F(NoticeBoardTest, MenusAndTheSplashGetNoBoard)
{
    for (const char* path : {Game::LevelProgress::MainMenuScene, Game::StartUp::IntroScene})
    {
        SCOPED_TRACE(path);
        Menu()->SceneEnded();
        // The character is there as in a level, so only the path can be the reason that no board
        // appears.
        RunAs(path, Character(false));
        EXPECT_EQ(Board(), nullptr);
    }
}

} // namespace Testing

namespace Testing
{

namespace
{
// Takes the static box from BodyXml and flips its one Static_body value, leaving the collider as
// it is. If the pattern stopped matching, the crate would silently stay static and hang in the
// air.
std::string FallingCrate()
{
    return Object("Crate", 2.0f, 3.0f, 0.6f, 0.6f,
                  std::regex_replace(BodyXml(0.6f, 0.6f), std::regex("Static_body value=\"true\""),
                                     "Static_body value=\"false\""));
}
std::string Floor()
{
    return Object("Floor", 0.0f, -1.0f, 20.0f, 0.5f, BodyXml(20.0f, 0.5f));
}
} // namespace

TEST_F(NoticeBoardTest, ADeathThrowsAPuffOfFeathersFromTheCharacterThatFadesAway)
{
    RunAs(Game::LevelProgress::LevelOneScene, Character(false));
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(Scene::Instance()->FindObject("Space_1/FeatherPuff"), nullptr) << "no death, no puff";
    Game::PlayerController* player =
        Scene::Instance()->FindObject("Space_1/Player")->GetComponent<Game::PlayerController>();
    player->SetDying(true);
    // A single frame after the death must be enough to create the puff.
    Frame();
    GameObject* object = Scene::Instance()->FindObject("Space_1/FeatherPuff");
    ASSERT_NE(object, nullptr) << Log();
    auto* puff = object->GetComponent<Game::FeatherPuff>();
    ASSERT_NE(puff, nullptr);
    EXPECT_FALSE(object->saveEnabled);
    EXPECT_NEAR(puff->origin.x, -2.0f, 1e-4f) << "where the character stands";
    EXPECT_NEAR(puff->origin.y, 0.0f, 1e-4f);
    for (const auto& feather : puff->feathers)
    {
        ASSERT_NE(feather.sprite, nullptr);
        EXPECT_TRUE(feather.sprite->IsEnabled());
        const auto texture = feather.sprite->Texture.lock();
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->name, Game::FeatherPuff::Texture);
    }
    // Twenty frames on, a third of a second, the feathers are well apart but not yet fully faded,
    // which the alpha bounds below depend on.
    Frames(FramesPerSecond / 3);
    // Thrown out all round: every feather away from the spot, some left, some right, some up.
    int left = 0, right = 0, up = 0;
    for (const auto& feather : puff->feathers)
    {
        const Transform2D at = feather.sprite->owner->GetComponent<TransformComp>()->GetWorldTransform();
        const float dx = at.translateX - puff->origin.x;
        const float dy = at.translateY - puff->origin.y;
        EXPECT_GT(std::sqrt(dx * dx + dy * dy), 0.2f);
        // Each comparison adds 0 or 1; a feather exactly level with the origin counts for neither
        // side.
        left += dx < 0.0f;
        right += dx > 0.0f;
        up += dy > 0.0f;
        EXPECT_LT(feather.sprite->Color.a, 1.0f) << "fading";
        EXPECT_GT(feather.sprite->Color.a, 0.0f);
    }
    EXPECT_GE(left, 2);
    EXPECT_GE(right, 2);
    EXPECT_GE(up, 2);
    // With the 21 frames before, this makes 81 since the death, past the puff's life of one
    // second. The object and puff pointers must not be used from here on.
    Frames(FramesPerSecond);
    EXPECT_EQ(Scene::Instance()->FindObject("Space_1/FeatherPuff"), nullptr) << "gone after its second";
    EXPECT_EQ(Board()->puff, nullptr);
    // The character is still dying during this half second, so a puff made per frame of dying
    // instead of per death would show up again.
    Frames(FramesPerSecond / 2);
    EXPECT_EQ(Scene::Instance()->FindObject("Space_1/FeatherPuff"), nullptr) << "one puff per death";
}

TEST_F(NoticeBoardTest, APuffDrawsNothingFromTheSharedGeneratorAndMovesNoBody)
{
    // Two runs of a falling crate, the second with a puff over it: the same poses, bit for bit, and the
    // shared generator where the first left it.
    const auto run = [&](bool puff)
    {
        RunAs(Game::LevelProgress::LevelOneScene, Character(false) + Floor() + FallingCrate());
        // Seeding comes after the load, so both runs start from the same point whatever loading
        // drew from the generator.
        RandomGenerator::Instance()->Seed(77);
        Frames(5);
        if (puff)
        {
            GameObject* crate = Scene::Instance()->FindObject("Space_1/Crate");
            // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
            // return a pair.
            EXPECT_NE(Game::FeatherPuff::Burst(crate->GetRoot(), {2.0f, 2.8f}, 12345u), nullptr);
        }
        Frames(40);
        const PoseHash hash = PoseHash::OfPhysicsWorld();
        // The next number drawn tells where the generator stands: one extra draw by the puff would
        // shift it.
        return std::pair{hash, RandomGenerator::Instance()->RandomUnit()};
    };
    const auto [plainHash, plainRandom] = run(false);
    Menu()->SceneEnded();
    const auto [puffHash, puffRandom] = run(true);
    // Guards the comparisons below, since two empty worlds would also agree. Equal body counts
    // then show that the puff added no body of its own.
    EXPECT_GT(plainHash.bodies, 0u);
    EXPECT_EQ(puffHash.bodies, plainHash.bodies);
    EXPECT_EQ(puffHash.hash, plainHash.hash);
    EXPECT_EQ(puffRandom, plainRandom);
}

TEST_F(NoticeBoardTest, APuffsScatterFollowsFromItsSeedAlone)
{
    RunAs(Game::LevelProgress::LevelOneScene, Character(false));
    GameObject* root = Scene::Instance()->FindObject("Space_1/Player")->GetRoot();
    // Steps the puff by hand for a quarter of a second without running a frame, so the result
    // depends on the arguments alone. Every feather adds three numbers, x, y and angle; a refused
    // burst gives an empty list.
    const auto scatter = [&](uint32_t seed)
    {
        Game::FeatherPuff* puff = Game::FeatherPuff::Burst(root, {1.0f, 1.0f}, seed);
        std::vector<float> out;
        if (!puff)
            return out;
        puff->Step(0.25f);
        for (const auto& feather : puff->feathers)
            out.insert(out.end(), {feather.position.x, feather.position.y, feather.angle});
        return out;
    };
    const std::vector<float> a = scatter(Game::FeatherPuff::SeedFor({1.0f, 1.0f}, 1));
    const std::vector<float> b = scatter(Game::FeatherPuff::SeedFor({1.0f, 1.0f}, 1));
    const std::vector<float> c = scatter(Game::FeatherPuff::SeedFor({1.0f, 1.0f}, 2));
    // Without this size check, two refused bursts would give two empty lists and pass as equal.
    ASSERT_EQ(a.size(), 3u * Game::FeatherPuff::Feathers);
    EXPECT_EQ(a, b) << "the same death scatters the same";
    EXPECT_NE(a, c) << "the next death differently";
    EXPECT_EQ(Game::FeatherPuff::Burst(root, {NAN, 0.0f}, 1u), nullptr) << "no puff at a point that is not one";
    EXPECT_EQ(Game::FeatherPuff::Burst(nullptr, {0.0f, 0.0f}, 1u), nullptr);
}

} // namespace Testing

namespace Testing
{

TEST_F(NoticeBoardTest, TheSandboxPointerHidesUnderThePauseMenuAndComesBackOnResuming)
{
    RunAs(Game::MenuManager::SandboxScene, Character(false) + Object("Tools", 0, 0, 1, 1, "<Game::SketchPointer/>"));
    Game::SketchPointer* pointer = Game::SketchPointer::Live();
    ASSERT_NE(pointer, nullptr) << Log();
    ASSERT_NE(pointer->sprites[Game::SketchPointer::Pointer], nullptr);
    // The same sprite is watched throughout, which works because pausing and resuming do not load
    // another scene.
    const Sprite& ring = *pointer->sprites[Game::SketchPointer::Pointer];
    EXPECT_TRUE(ring.IsEnabled());
    TapKey(Key::Escape);
    // While the game is paused, and no main menu is up, Frame leaves out the logic update, so the
    // pointer cannot count on a later logic step to hide itself.
    ASSERT_TRUE(Menu()->IsPaused());
    EXPECT_FALSE(ring.IsEnabled()) << "no ring standing still under the menu";
    EXPECT_FALSE(pointer->sprites[Game::SketchPointer::Hint]->IsEnabled());
    TapKey(Key::Escape);
    ASSERT_FALSE(Menu()->IsPaused());
    EXPECT_TRUE(ring.IsEnabled());
}

} // namespace Testing
