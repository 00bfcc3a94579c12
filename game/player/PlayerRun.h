#pragma once

namespace Game
{

class PlayerAnimator;
class PlayerBody;
struct PlayerMotion;
struct PlayerTuning;

/// The character's run: speeding up along the ground or the slope under it, steering in the air,
/// braking, turning round, and stepping onto the low lip of a drawn stroke.
class PlayerRun
{
  public:
    PlayerRun(PlayerBody& body, PlayerMotion& motion, const PlayerTuning& tuning,
              const PlayerAnimator& animator)
        : body(body), motion(motion), tuning(tuning), animator(animator)
    {
    }

    /// Direction +1 right, -1 left.
    void Move(int direction);
    void Stop();
    /// On the ground and running into the low lip of a drawn stroke (StrokeFooting::LipAhead: the end
    /// of a line lying on the ground), the character is lifted by the lip's height in one physics step
    /// and stopped rising on the next frame, so it steps onto the stroke instead of pushing it along.
    /// Static ground and taller strokes stay in the way.
    void ClimbStrokeLip();
    /// Whether a drawn stroke holds the character up through its solid shapes (StrokeFooting::HoldsUp),
    /// as when it is wedged between a disc and a wall with the foot sensor over the gap: a jump can
    /// start, and a jump ends, there as on the ground.
    bool RestsOnStroke() const;

  private:
    PlayerBody& body;
    PlayerMotion& motion;
    const PlayerTuning& tuning;
    const PlayerAnimator& animator;
};

} // namespace Game
