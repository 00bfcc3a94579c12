// The shipped character running over rigid lines lying on the ground, or on the ceiling upside down:
// onto a line's end and off the other, either way, while steps that must be jumped and strokes higher
// than a line stay in the way.
#include "../drawing/DrawingFixture.h"
#include "support/ScenePlayer.h"

#include "engine/core/KeyCodes.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/drawing/BrushManager.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

namespace
{
/// The ground's top; the character standing on it has its body 0.445 above.
constexpr float Floor = -2.0f;
constexpr float Standing = Floor + 0.445f;

struct RunCase
{
    const char* name;
    float start;    // the character's x
    int direction;  // +1 right (D), -1 left (A)
    float lineFrom; // the stroke is drawn from here...
    float lineTo;   // ...to here, lying on the ground
};
} // namespace

class LineUnderfootTest : public DrawingTest
{
  protected:
    Game::PlayerController* Controller() const { return ScenePlayer::Controller(); }
    b2Body* Character() const { return ScenePlayer::Body(); }
    /// Ground (plus `extra`), the shipped character at `x`, free to take input.
    void LoadGround(float x, const std::string& extra = "")
    {
        Load(MainCamera() + Ground(Floor) + extra + XmlPieces::ShippedPlayer(x, Standing + 0.05f));
        ASSERT_NE(Controller(), nullptr);
        Controller()->UnblockInput();
        Frame(10);
    }
    /// A rigid line drawn at height `y` (just above the ground) from `from` to `to`, left to settle.
    void DrawLine(float from, float to, float y = Floor + 0.05f)
    {
        std::vector<Vec2> path;
        const float step = from < to ? 0.2f : -0.2f;
        for (float x = from + step; (to - x) * step >= -1e-4f; x += step)
            path.push_back({x, y});
        Drag({from, y}, path);
        ASSERT_EQ(Manager()->strokes.size(), 1u);
        Frame(60);
    }
    /// Holds the direction key until the character's x passes `goal` (at most `frames` frames); the
    /// frames it took, or -1.
    int RunPast(int direction, float goal, int frames)
    {
        const uint32_t key = Key::Letter(direction > 0 ? 'D' : 'A');
        KeyDown(key);
        int took = -1;
        for (int frame = 0; frame < frames && took < 0; ++frame)
        {
            Frame();
            const b2Vec2 p = Character()->GetPosition();
            highest = std::max(highest, p.y);
            if ((p.x - goal) * static_cast<float>(direction) > 0.0f)
                took = frame + 1;
        }
        KeyUp(key);
        return took;
    }
    float highest = -100.0f;
};

TEST_F(LineUnderfootTest, TheCharacterRunsOntoALineLyingOnTheGroundAndOffItsOtherEnd)
{
    // At top speed (about 4.7 a second) the 9 units from the start to past the far end take about
    // 115 frames on bare ground; the end of the line met at a run may cost a few frames, not the run.
    const RunCase cases[] = {
        {"right, onto the first point", -4.0f, 1, -2.0f, 2.0f},
        {"right, onto the last point", -4.0f, 1, 2.0f, -2.0f},
        {"left, onto the last point", 4.0f, -1, -2.0f, 2.0f},
        {"left, onto the first point", 4.0f, -1, 2.0f, -2.0f},
    };
    for (const RunCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoadGround(c.start);
        DrawLine(c.lineFrom, c.lineTo);
        const b2Body* line = Manager()->strokes[0]->GetComponent<Rigidbody>()->body;
        const float lineX = line->GetPosition().x;
        highest = -100.0f;
        const int took = RunPast(c.direction, -c.start + static_cast<float>(c.direction), 150);
        EXPECT_GT(took, 0) << "the character is still at x " << Character()->GetPosition().x
                           << ": the line's end stopped the run";
        EXPECT_LT(highest, Standing + 0.1f + 0.2f) << "climbing the line's end threw the character up";
        EXPECT_FALSE(Controller()->Dead() || Controller()->Dying());
        EXPECT_NEAR(line->GetPosition().x, lineX, 0.3f) << "the line was run over, not pushed along";
    }
}

TEST_F(LineUnderfootTest, AStepOfHalfAUnitStillStopsTheRunAndIsClimbedByAJump)
{
    // A static step 0.5 high from x = 1, with a line lying on the ground before it.
    LoadGround(-4.0f, Object("Step", Transform(6.0f, Floor + 0.25f) + Body(true) + Box(10.0f, 0.5f)));
    DrawLine(-2.0f, 0.5f);
    EXPECT_EQ(RunPast(1, 1.2f, 150), -1) << "the step is a wall to a run";
    EXPECT_LT(Character()->GetPosition().x, 1.0f);
    EXPECT_LT(Character()->GetPosition().y, Floor + 0.5f) << "below the step's top";
    KeyDown(Key::Space);
    KeyDown(Key::Letter('D'));
    Frame(20);
    KeyUp(Key::Space);
    Frame(60);
    KeyUp(Key::Letter('D'));
    Frame(30);
    EXPECT_GT(Character()->GetPosition().x, 1.2f) << "a jump takes the character up";
    EXPECT_NEAR(Character()->GetPosition().y, Standing + 0.5f, 0.03f) << "onto the step";
}

TEST_F(LineUnderfootTest, UpsideDownTheCharacterRunsOntoALineLyingOnTheCeiling)
{
    // A gravity zone under a ceiling whose underside is at y = 1.5: the character falls up and runs
    // along it on the top of its flipped box, into a line that fell up against the ceiling.
    constexpr float Ceiling = 1.5f;
    LoadGround(-4.0f, Object("Ceiling", Transform(0.0f, Ceiling + 0.5f) + Body(true) + Box(40.0f, 1.0f)) +
                          Object("Zone", Transform(0.0f, 0.0f) + Body(true) + Box(12.0f, 2.9f, true) +
                                             "<Game::InvertedGravity/>"));
    Frame(60);
    ASSERT_TRUE(Controller()->GravityInverted()) << "the zone flipped the character";
    ASSERT_FALSE(Controller()->Motion().inAir) << "it stands on the ceiling";
    const float hanging = Character()->GetPosition().y;
    ASSERT_GT(hanging, Ceiling - 0.5f);
    DrawLine(-2.0f, 2.0f, Ceiling - 0.05f);
    const b2Body* line = Manager()->strokes[0]->GetComponent<Rigidbody>()->body;
    ASSERT_GT(line->GetPosition().y, Ceiling - 0.1f) << "the line fell up against the ceiling";
    const float lineX = line->GetPosition().x;
    const int took = RunPast(1, 4.0f, 150);
    EXPECT_GT(took, 0) << "the character is still at x " << Character()->GetPosition().x
                       << ": the line's end stopped the run";
    EXPECT_TRUE(Controller()->GravityInverted());
    EXPECT_NEAR(line->GetPosition().x, lineX, 0.3f) << "the line was run over, not pushed along";
    Frame(30);
    EXPECT_NEAR(Character()->GetPosition().y, hanging, 0.03f) << "back on the ceiling past the line";
}

TEST_F(LineUnderfootTest, AStrokeRisingAboveALineIsPushedAlongNotClimbed)
{
    // A small disc, twice as high as a line lying on the ground: the run pushes it.
    LoadGround(-4.0f);
    KeyDown(Key::Shift);
    MoveTo({-1.0f, Floor + 0.11f});
    Frame();
    Press();
    Frame();
    MoveTo({-0.9f, Floor + 0.11f});
    Frame(2);
    Release();
    Frame();
    KeyUp(Key::Shift);
    Frame(30);
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    const b2Body* disc = Manager()->strokes[0]->GetComponent<Rigidbody>()->body;
    const float discX = disc->GetPosition().x;
    highest = -100.0f;
    RunPast(1, 3.0f, 90);
    EXPECT_GT(disc->GetPosition().x, discX + 1.0f) << "the disc went ahead of the character";
    EXPECT_LT(highest, Standing + 0.05f) << "the character never went up onto it";
}

} // namespace Testing
