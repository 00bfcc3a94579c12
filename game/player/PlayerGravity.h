#pragma once

namespace Game
{

class PlayerBody;
struct PlayerMotion;
struct PlayerTuning;

/// Which way the character falls and how strongly: flipped by gravity zones, held to the ground and to
/// slopes it stands still on, damped after a bounce.
class PlayerGravity
{
  public:
    static constexpr float GroundGravityScale = 0.9f;
    static constexpr float SlopeStandGravityScale = 0.03f;
    static constexpr float BounceDampingFactor = 0.978f;
    static constexpr float VerticalRest = 0.01f;

    PlayerGravity(PlayerBody& body, PlayerMotion& motion, const PlayerTuning& tuning)
        : body(body), motion(motion), tuning(tuning)
    {
    }

    /// Gravity turned over (a zone's) or upright again; the sign follows at the next frame's start.
    void Flip(bool inverted);
    /// The frame's sign of gravity, +1 down, -1 up.
    void ReadSign();
    /// The frame's gravity scale: ordinary on flat ground and in the air, almost none standing still on
    /// a steep slope (where a vertical drift at rest is stopped), and the damping after a bounce.
    void Hold();

  private:
    PlayerBody& body;
    PlayerMotion& motion;
    const PlayerTuning& tuning;
};

} // namespace Game
