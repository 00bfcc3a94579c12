// The character on a lift as the levels have it: a kinematic box with a Game::MovingPlatform, carried
// up and down by its keyframes, waiting a second at each end. What is measured is what the picture
// shows: the drawn feet against the drawn top of the lift.
#include "../player/PlayerGame.h"

#include "engine/core/KeyCodes.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Testing
{
using namespace Level;
namespace Key = Engine::Key;

namespace
{
const uint32_t KeyA = Key::Letter('A');
const uint32_t KeyD = Key::Letter('D');

// The vertical lift of the second level: 4.1 m up in two seconds, a second's wait at each end.
constexpr float LiftY = -0.25f;
constexpr float LiftRise = 4.1f;
constexpr float LiftSeconds = 2.0f;
constexpr float LiftDelay = 1.0f;
// Starts rising at about frame 62, stops at the top about frame 184, falls from about frame 245 and
// stops at the bottom about frame 366.
constexpr int CycleFrames = 400;

/// How far below its origin the body's lowest solid shape reaches (the circle at the character's feet).
float FeetBelowOrigin(const b2Body* body)
{
    float lowest = 0.0f;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    {
        if (f->IsSensor())
            continue;
        if (f->GetType() == b2Shape::e_circle)
        {
            const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
            lowest = std::min(lowest, circle->m_p.y - circle->m_radius);
        }
        else if (f->GetType() == b2Shape::e_polygon)
        {
            const auto* polygon = static_cast<const b2PolygonShape*>(f->GetShape());
            for (int i = 0; i < polygon->m_count; ++i)
                lowest = std::min(lowest, polygon->m_vertices[i].y);
        }
    }
    return lowest;
}

std::string LiftScene(bool characterFirst)
{
    const std::string lift = Lift("Lift", 0, LiftY, 0, LiftRise, LiftSeconds, LiftDelay);
    const std::string character = Player(0, 0.45f);
    return characterFirst ? character + lift : lift + character;
}

struct LiftRide
{
    const char* name;
    bool characterFirst;
    /// Key taps (key, down frame, up frame) run over the lift's whole cycle.
    std::vector<std::array<uint32_t, 3>> taps;
};

class RidesALift : public PlayerGame, public ::testing::WithParamInterface<LiftRide>
{
  protected:
    /// The gap between the drawn feet and the drawn top of the lift: what the last frame showed.
    float DrawnGap() const
    {
        const Engine::Transform2D& character = PlayerObject()->GetComponent<Engine::TransformComp>()->local;
        const Engine::Transform2D& lift = Find("Space_1/Lift")->GetComponent<Engine::TransformComp>()->local;
        return character.translateY + FeetBelowOrigin(Body()) - (lift.translateY + lift.scaleY / 2.0f);
    }
};

TEST_P(RidesALift, TheFeetStayOnTheTopWhileItRisesStopsAndFalls)
{
    const LiftRide& c = GetParam();
    Load(LiftScene(c.characterFirst));
    for (const auto& tap : c.taps)
        Hold(tap[0], static_cast<int>(tap[1]), static_cast<int>(tap[2]));
    // The worst gap in each part of the cycle, and what the character thought of it.
    float rising = 0.0f;
    float stoppedAtTheTop = 0.0f;
    float falling = 0.0f;
    float stoppedAtTheBottom = 0.0f;
    float highest = -1e9f;
    float lowestAfterTheTop = 1e9f;
    float farthestOffCentre = 0.0f;
    int framesInTheAir = 0;
    int framesOffThePlatform = 0;
    Play(CycleFrames,
         [&](int f)
         {
             if (f < 5)
                 return; // the character settles onto the lift
             b2Body* lift = BodyOf("Space_1/Lift");
             const float vy = lift->GetLinearVelocity().y;
             const float gap = std::abs(DrawnGap());
             const float y = lift->GetPosition().y;
             highest = std::max(highest, y);
             if (highest > LiftY + LiftRise - 0.1f)
                 lowestAfterTheTop = std::min(lowestAfterTheTop, y);
             if (vy > 0.0f)
                 rising = std::max(rising, gap);
             else if (vy < 0.0f)
                 falling = std::max(falling, gap);
             else if (y > LiftY + LiftRise / 2.0f)
                 stoppedAtTheTop = std::max(stoppedAtTheTop, gap);
             else
                 stoppedAtTheBottom = std::max(stoppedAtTheBottom, gap);
             farthestOffCentre = std::max(farthestOffCentre, std::abs(X() - lift->GetPosition().x));
             framesInTheAir += Controller()->Motion().inAir ? 1 : 0;
             framesOffThePlatform += Controller()->Motion().platformBody == lift ? 0 : 1;
         });
    ASSERT_GT(highest, LiftY + LiftRise - 0.1f) << c.name << ": the lift went all the way up";
    ASSERT_LT(lowestAfterTheTop, LiftY + 0.1f) << c.name << ": and all the way down again";
    ASSERT_LT(farthestOffCentre, 1.2f) << c.name << ": the character stayed over the lift";
    constexpr float Touching = 0.03f;
    EXPECT_LT(rising, Touching) << c.name << ": feet on the top while the lift rises";
    EXPECT_LT(stoppedAtTheTop, Touching) << c.name << ": and when it stops up there";
    EXPECT_LT(falling, Touching) << c.name << ": while it falls";
    EXPECT_LT(stoppedAtTheBottom, Touching) << c.name << ": and when it stops at the bottom";
    EXPECT_EQ(framesInTheAir, 0) << c.name << ": the character stood all the way";
    EXPECT_EQ(framesOffThePlatform, 0) << c.name << ": on the lift";
}

INSTANTIATE_TEST_SUITE_P(Riders, RidesALift,
                         ::testing::Values(LiftRide{"StandingStill", false, {}},
                                           LiftRide{"StandingStillCharacterFirstInTheFile", true, {}},
                                           // Short runs to and fro, across the start and both stops.
                                           LiftRide{"RunningToAndFro",
                                                    false,
                                                    {{KeyD, 55, 63},
                                                     {KeyA, 100, 112},
                                                     {KeyD, 140, 150},
                                                     {KeyA, 178, 186},
                                                     {KeyD, 240, 250},
                                                     {KeyA, 290, 300},
                                                     {KeyD, 330, 340},
                                                     {KeyA, 360, 366}}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LiftWay
{
    const char* name;
    /// The lift's way: up (+) or down (-).
    float rise;
};

class JumpsOffALift : public PlayerGame, public ::testing::WithParamInterface<LiftWay>
{
  protected:
    struct Jump
    {
        float peak = 0.0f;      // the feet's highest over the top of what the character jumped from
        float landedGap = 1e9f; // feet over that top when they touched it again
        bool landed = false;
        bool steadyUnder = true; // what it jumped from kept its speed all the while
    };

    /// Space held for a third of a second by the character standing still on a 3 x 0.5 box "Under": a
    /// lift on its way up or down (at constant speed for 10 frames already) for a rise, the ground for 0.
    Jump JumpOff(float rise)
    {
        const float startY = rise < 0.0f ? LiftY - rise : LiftY;
        Load((rise == 0.0f ? StaticBox("Under", 0, startY, 3, 0.5f)
                           : Lift("Under", 0, startY, 0, rise, LiftSeconds, LiftDelay)) +
             Player(0, startY + 0.7f));
        // The lift sets off about frame 62 and keeps its speed for two seconds.
        constexpr int JumpAt = 72;
        Hold(Key::Space, JumpAt, JumpAt + 20);
        Jump jump;
        bool leftIt = false;
        float speed = 0.0f;
        Play(JumpAt + 105,
             [&](int f)
             {
                 b2Body* under = BodyOf("Space_1/Under");
                 if (f == JumpAt)
                     speed = under->GetLinearVelocity().y;
                 if (f < JumpAt || jump.landed)
                     return;
                 jump.steadyUnder = jump.steadyUnder && under->GetLinearVelocity().y == speed;
                 const float gap = Y() + FeetBelowOrigin(Body()) - (under->GetPosition().y + 0.25f);
                 jump.peak = std::max(jump.peak, gap);
                 leftIt = leftIt || Controller()->Motion().inAir;
                 if (leftIt && !Controller()->Motion().inAir &&
                     Controller()->Motion().platformBody == (rise == 0.0f ? nullptr : under))
                 {
                     jump.landed = true;
                     jump.landedGap = gap;
                 }
             });
        return jump;
    }
};

TEST_P(JumpsOffALift, AsHighOverItAsFromTheGroundAndLandsBackOnIt)
{
    const LiftWay& c = GetParam();
    const Jump ground = JumpOff(0.0f);
    TearDown();
    Start(Graphics::Headless);
    const Jump lift = JumpOff(c.rise);
    ASSERT_TRUE(ground.landed);
    ASSERT_GT(ground.peak, 1.0f) << "a full jump from the ground";
    ASSERT_TRUE(lift.steadyUnder) << c.name << ": the lift kept its speed through the jump";
    EXPECT_NEAR(lift.peak, ground.peak, 0.05f) << c.name << ": the jump is as high over the lift";
    EXPECT_TRUE(lift.landed) << c.name << ": the character comes down on the lift again";
    EXPECT_LT(std::abs(lift.landedGap), 0.03f) << c.name << ": feet on its top";
}

INSTANTIATE_TEST_SUITE_P(Lifts, JumpsOffALift,
                         ::testing::Values(LiftWay{"Rising", LiftRise}, LiftWay{"Falling", -LiftRise}),
                         [](const auto& info) { return std::string(info.param.name); });

/// The lift drawn by a fixed camera at (0, CameraY) showing 9.6 x 5.4 units over the empty background.
class LiftOnScreen : public PlayerGame
{
  protected:
    static constexpr float CameraY = 2.0f;
    void SetUp() override { Start(Graphics::OpenGL); }

    /// The colour of the captured window pixel showing the world point.
    static std::array<int, 3> Shown(float x, float y)
    {
        const auto* g = Engine::GraphicsManager::Instance();
        const int px = static_cast<int>((x / 9.6f + 0.5f) * static_cast<float>(g->windowWidth));
        const int py = static_cast<int>(((y - CameraY) / 5.4f + 0.5f) * static_cast<float>(g->windowHeight));
        const size_t at =
            (static_cast<size_t>(py) * static_cast<size_t>(g->windowWidth) + static_cast<size_t>(px)) * 4;
        const auto& frame = g->CapturedFrame();
        return at + 3 < frame.size() ? std::array<int, 3>{frame[at], frame[at + 1], frame[at + 2]}
                                     : std::array<int, 3>{};
    }

    /// Window pixels in the band `from` to `to` units over the drawn top of the lift, across the
    /// character's feet, that show something other than the background.
    int DrawnOverTheLift(float from, float to) const
    {
        const Engine::Transform2D& lift = Find("Space_1/Lift")->GetComponent<Engine::TransformComp>()->local;
        const float top = lift.translateY + lift.scaleY / 2.0f;
        const float x = PlayerObject()->GetComponent<Engine::TransformComp>()->local.translateX;
        const std::array<int, 3> background = Shown(-4.0f, CameraY + 2.0f);
        int count = 0;
        for (float dy = from; dy <= to; dy += 0.01f)
            for (float dx = -0.15f; dx <= 0.15f; dx += 0.01f)
                count += Shown(x + dx, top + dy) != background ? 1 : 0;
        return count;
    }
};

TEST_F(LiftOnScreen, TheFeetAreDrawnOnTheTopOfTheLiftWhenItStopsUpThere)
{
    // Two metres up in a second: stopping from 2 m/s would throw a loose body 0.2 m over it.
    Load(Camera(0, CameraY) + Lift("Lift", 0, LiftY, 0, 2.0f, 1.0f, LiftDelay) + Player(0, 0.45f));
    Engine::GraphicsManager::Instance()->SetFrameCapture(true);
    int stoppedAt = -1;
    int feetRising = 0;
    int feetStopped = 0;
    Play(200,
         [&](int f)
         {
             b2Body* lift = BodyOf("Space_1/Lift");
             if (f == 92)
             {
                 Screenshot("lift_rising");
                 feetRising = DrawnOverTheLift(0.02f, 0.06f);
             }
             if (stoppedAt < 0 && f > 92 && lift->GetLinearVelocity().y == 0.0f)
                 stoppedAt = f;
             // About when a thrown character would be at its highest.
             if (stoppedAt > 0 && f == stoppedAt + 14)
             {
                 Screenshot("lift_stopped_at_the_top");
                 feetStopped = DrawnOverTheLift(0.02f, 0.06f);
             }
         });
    ASSERT_GT(stoppedAt, 0) << "the lift reached the top";
    EXPECT_GT(feetRising, 0) << "the feet are drawn on the rising lift";
    EXPECT_GT(feetStopped, 0) << "and on the lift stopped at the top, no gap between them";
}

} // namespace
} // namespace Testing
