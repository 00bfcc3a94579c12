// The two keyboard-driven helpers: the WASD mover and the keyboard animation driver.
#include "PlayerGame.h"

#include "engine/core/KeyCodes.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/Texture.h"
#include "game/player/UpdateAnimationComp.h"

#include <box2d/box2d.h>

#include <vector>

namespace Testing
{
using namespace Level;
namespace Key = Engine::Key;

namespace
{
// Scene text for one object at (1, 2) with a speed of 3. The expected positions in the tests below
// start from these numbers, so change them together. The rigid body is added only on request,
// which lets the same controller be tested with and without physics.
std::string Mover(bool withBody)
{
    std::string components =
        "<Engine::TransformComp><Local><Translate x=\"1\" y=\"2\"/><Scale x=\"1\" y=\"1\"/>"
        "<Rotate value=\"0\"/></Local></Engine::TransformComp>";
    if (withBody)
        components += "<Engine::Rigidbody><Static_body value=\"false\"/><Fix_rotation value=\"true\"/>"
                      "<Density value=\"1\"/><Mass value=\"0\"/></Engine::Rigidbody>";
    components += "<Game::WASDController><Speed value=\"3\"/></Game::WASDController>";
    return "<Engine::GameObject><Name value=\"Mover\"/><Components>" + components +
           "</Components></Engine::GameObject>";
}

// One set of held keys and the direction it should add up to; `dx` and `dy` are in units of the
// speed, and opposite keys cancel to 0.
struct WasdCase
{
    const char* name;
    std::vector<char> keys;
    float dx;
    float dy;
};
} // namespace

class Wasd : public PlayerGame, public ::testing::WithParamInterface<WasdCase>
{
};

TEST_P(Wasd, MovesBySpeedTimesTheSumOfTheKeyDirections)
{
    const WasdCase& c = GetParam();
    Load(Mover(false));
    for (char key : c.keys)
        Down(Key::Letter(key), 0);
    Play(31);
    // Keys are down from frame 0 on: 31 updates of 1/60 s at 3 units per second.
    const Engine::Transform2D& t = Find("Space_1/Mover")->GetComponent<Engine::TransformComp>()->local;
    // Diagonal gives x = 1 + 3 * 31 / 60 = 2.55 and y = 2 - 1.55 = 0.45: each axis gets the full
    // speed, as the sum is not normalised.
    EXPECT_NEAR(t.translateX, 1.0f + c.dx * 3.0f * 31.0f / 60.0f, 1e-3f) << c.name;
    EXPECT_NEAR(t.translateY, 2.0f + c.dy * 3.0f * 31.0f / 60.0f, 1e-3f) << c.name;
}

// The last argument names each case in the test list; GoogleTest accepts only letters, digits and
// underscores there, hence "WandS".
INSTANTIATE_TEST_SUITE_P(Keys, Wasd,
                         ::testing::Values(WasdCase{"None", {}, 0, 0}, WasdCase{"W", {'W'}, 0, 1},
                                           WasdCase{"A", {'A'}, -1, 0}, WasdCase{"WandS", {'W', 'S'}, 0, 0},
                                           WasdCase{"Diagonal", {'S', 'D'}, 1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerGame, WasdMovesABodyAndItsTransformTogether)
{
    Load(Mover(true));
    Down(Key::Letter('D'), 0);
    float bodyX = 0.0f;
    float transformX = 0.0f;
    Play(20, nullptr,
         [&](int f)
         {
             // Both positions are read on the last of the 20 frames, within the same callback, so
             // they can be compared.
             if (f == 19)
             {
                 bodyX = BodyOf("Space_1/Mover")->GetPosition().x;
                 transformX = Find("Space_1/Mover")->GetComponent<Engine::TransformComp>()->local.translateX;
             }
         });
    // 19 steps of 3 / 60 give 1.95; the bound is 1.94 to leave room for rounding.
    EXPECT_GT(bodyX, 1.0f + 3.0f * 19.0f / 60.0f - 0.01f) << "the body was moved by the keys";
    // One step is 0.05 units, so 0.06 lets the two differ by a single update but not by two.
    EXPECT_NEAR(transformX, bodyX, 0.06f) << "the transform too";
    // A zero velocity shows that the body is displaced directly and does not coast on after the
    // keys.
    EXPECT_NEAR(BodyOf("Space_1/Mover")->GetLinearVelocity().x, 0.0f, 1e-4f) << "no velocity was given";
}

class KeyboardAnimation : public PlayerGame
{
  protected:
    // The four flags are static and would carry over from an earlier test in the same process, so
    // each test begins with them cleared.
    void SetUp() override
    {
        Start(Graphics::Headless);
        Game::UpdateAnimationComp::dance = Game::UpdateAnimationComp::dying = false;
        Game::UpdateAnimationComp::running = Game::UpdateAnimationComp::idle = false;
    }
};

TEST_F(KeyboardAnimation, RunsFacesDancesAndDiesFromTheKeyboard)
{
    Load("<Engine::GameObject><Name value=\"Bird\"/><Components><Engine::TransformComp><Local>"
         "<Translate x=\"0\" y=\"0\"/><Scale x=\"1\" y=\"1\"/><Rotate "
         "value=\"0\"/></Local></Engine::TransformComp>"
         "<Engine::SpriteAnimation/><Game::UpdateAnimationComp/></Components></Engine::GameObject>");
    Engine::GameObject* bird = Find("Space_1/Bird");
    auto* sprite = bird->GetComponent<Engine::SpriteAnimation>();
    // Locks the sprite's texture on each call, so it reports the sheet current at that frame, or
    // an empty string when there is none.
    const auto sheet = [sprite]()
    {
        const auto texture = sprite->Texture.lock();
        return texture ? texture->name : std::string();
    };
    // The holds are spaced so that each sample below falls in its own stage: nothing pressed by
    // frame 3, A held at 8, D held at 22 after K, and O already released at 35. Frame 22 expects
    // the dance sheet although D is down, so the dance takes precedence over the run.
    Hold(Key::Letter('A'), 5, 10);
    Hold(Key::Letter('K'), 15, 16);
    Hold(Key::Letter('D'), 20, 25);
    Hold(Key::Letter('O'), 30, 31);
    std::vector<std::string> sheets;
    float facingLeft = 0.0f;
    int deathColumns = 0;
    Play(40,
         [&](int f)
         {
             if (f == 3 || f == 8 || f == 22 || f == 35)
                 sheets.push_back(sheet());
             if (f == 8)
                 facingLeft = bird->GetComponent<Engine::TransformComp>()->local.scaleX;
             if (f == 35)
                 deathColumns = sprite->Columns;
         });
    EXPECT_EQ(sheets, (std::vector<std::string>{"./data/Textures/Idle.png", "./data/Textures/Run.png",
                                                "./data/Textures/Dance.png", "./data/Textures/Death.png"}));
    EXPECT_LT(facingLeft, 0.0f);
    // A turned the bird left by frame 8; D is the only later direction key, so the positive scale
    // shows that it turned back even though the dance sheet was showing.
    EXPECT_GT(bird->GetComponent<Engine::TransformComp>()->local.scaleX, 0.0f);
    EXPECT_EQ(deathColumns, 9);
    EXPECT_FALSE(sprite->Looping) << "the death plays once";
    EXPECT_TRUE(Game::UpdateAnimationComp::dying);
}

} // namespace Testing
