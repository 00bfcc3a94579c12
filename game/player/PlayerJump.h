#pragma once

namespace Game
{

class PlayerAnimator;
class PlayerBody;
class PlayerRun;
struct PlayerMotion;
struct PlayerTuning;

/// The character's jump: the take-off at the start of the jump window, the rise while Space is held
/// (or a script holds it) until the jump time runs out, and the landing. Times in seconds of the
/// simulation clock (kept in double).
class PlayerJump
{
  public:
    PlayerJump(PlayerBody& body, PlayerMotion& motion, const PlayerTuning& tuning,
               const PlayerAnimator& animator, PlayerRun& run)
        : body(body), motion(motion), tuning(tuning), animator(animator), run(run)
    {
    }

    /// Space went down on the ground (or a stroke holding the character up): the jump begins.
    void Start();
    /// One frame of a jump under way: the take-off, the rise, or the fall once it has run out.
    void Continue();
    /// The feet met static ground: the jump is over.
    void Land();
    /// A scripted leap to the right (a menu button's): the first frame turns the character and starts
    /// the jump's clock...
    void StartScripted();
    /// ...and every frame of it, the first included, keeps it jumping as if Space were held.
    void KeepScripted();
    /// The sideways push the take-off adds (from the run's speed, or the standing jump's).
    float ImpulseX() const { return jumpImpulseX; }

  private:
    PlayerBody& body;
    PlayerMotion& motion;
    const PlayerTuning& tuning;
    const PlayerAnimator& animator;
    PlayerRun& run;

    double jumpClock = 0.0;
    double jumpEnd = 15.0;
    double jumpWindow = 0.0;
    float jumpImpulseX = 0.0f;
};

} // namespace Game
