/*
 * Turns key presses, timed frame waits and pen strokes on a shared Playthrough into whole moves
 * for level tests. Each move runs the game itself and returns once its condition holds or its
 * frames run out. The moves release the keys they pressed before returning, so one can follow
 * another.
 */
#include "LevelMoves.h"

#include <cmath>

using Engine::Vec2;

namespace Testing
{

bool LevelMoves::Standing() const
{
    // Looks at vertical speed only, so the top of a jump can pass for a moment; Settle therefore
    // counts consecutive frames.
    return std::abs(play.Velocity().y) < 0.3f && !play.Scripted();
}

bool LevelMoves::Settle(int frames, int still)
{
    int count = 0;
    return play.RunUntil(
        [&]
        {
            count = Standing() && std::abs(play.Velocity().x) < 0.05f ? count + 1 : 0;
            return count >= still;
        },
        frames);
}

bool LevelMoves::RunTo(float x, int frames)
{
    const bool right = play.Position().x < x;
    return play.HoldUntil(
        right ? Playthrough::Right : Playthrough::Left,
        [&] { return right ? play.Position().x >= x : play.Position().x <= x; }, frames);
}

bool LevelMoves::JumpOver(float takeOff, float land, int hold)
{
    play.Press(Playthrough::Right);
    play.Frames(1);
    bool ok = play.RunUntil([&] { return play.Position().x >= takeOff; }, 600);
    play.Press(Playthrough::Jump);
    play.Frames(hold);
    play.Release(Playthrough::Jump);
    // The wait stands left of `&& ok` so that it runs even when the take-off was missed.
    ok = play.RunUntil([&] { return play.Position().x >= land; }, 300) && ok;
    play.Release(Playthrough::Right);
    const bool stood = play.RunUntil([&] { return Standing(); }, 120);
    return stood && ok;
}

bool LevelMoves::ClimbRight(float land, int delay, int hold)
{
    play.Press(Playthrough::Jump);
    play.Frames(delay);
    play.Press(Playthrough::Right);
    // `hold` counts from the jump press, so it must not be below `delay`: 25 and 8 leave 17
    // frames.
    play.Frames(hold - delay);
    play.Release(Playthrough::Jump);
    bool ok = play.RunUntil([&] { return play.Position().x >= land; }, 300);
    play.Release(Playthrough::Right);
    return play.RunUntil([&] { return Standing(); }, 120) && ok;
}

void LevelMoves::Disc(Vec2 centre, float radius)
{
    play.Press(Playthrough::Shift);
    play.Frames(2);
    play.Stroke({centre, {centre.x, centre.y + radius}}, 0.05f);
    play.Release(Playthrough::Shift);
    play.Frames(40);
}

bool LevelMoves::WalkUntil(const std::function<bool()>& arrived, int frames)
{
    play.Press(Playthrough::Right);
    int stuck = 0;
    for (int frame = 0; frame < frames && !arrived(); ++frame)
    {
        play.Frames(1);
        stuck = std::abs(play.Velocity().x) < 0.5f && Standing() ? stuck + 1 : 0;
        // The seventh still frame in a row triggers the jump.
        if (stuck > 6)
        {
            play.Press(Playthrough::Jump);
            play.Frames(20);
            play.Release(Playthrough::Jump);
            stuck = 0;
        }
    }
    play.Release(Playthrough::Right);
    return arrived();
}

} // namespace Testing
