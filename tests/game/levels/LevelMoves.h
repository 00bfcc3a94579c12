#pragma once
#include "support/Playthrough.h"

#include <functional>

namespace Testing
{

/// A scripted player's moves through a shipped level: runs, jumps and draws where the layout asks.
class LevelMoves
{
  public:
    explicit LevelMoves(Playthrough& game) : play(game) {}

    bool Standing() const;
    /// Waits until the character has stood still for `still` frames (or `frames` passed).
    bool Settle(int frames = 240, int still = 20);
    /// Runs right (or left) until the character's x passes `x`.
    bool RunTo(float x, int frames = 600);
    /// Runs right and jumps when the character passes `takeOff`, holding the jump key `hold` frames;
    /// keeps running until its x passes `land` and waits until it stands.
    bool JumpOver(float takeOff, float land, int hold = 20);
    /// Jumps up and, `delay` frames into the jump, steers right until its x passes `land`; waits until it
    /// stands (onto a ledge from a standing start close to its wall).
    bool ClimbRight(float land, int delay = 8, int hold = 25);
    /// A disc centred at `centre` reaching `radius` (Shift held from before the press).
    void Disc(Engine::Vec2 centre, float radius);
    /// Runs right until `arrived` holds, jumping whenever a step stops the run (at most `frames`).
    bool WalkUntil(const std::function<bool()>& arrived, int frames);

  private:
    Playthrough& play;
};

} // namespace Testing
