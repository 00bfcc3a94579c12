#pragma once

class b2Body;

namespace Game
{

class StrokeList;

/// What the drawn strokes the character's body touches are to its feet, read from the body's Box2D
/// contacts: the low lip of a stroke it runs into, and a stroke that holds it up where the foot sensor
/// sees nothing. `strokes` are the brush manager's stroke objects; a contact with any other body is
/// ignored. `gravitySign` is +1 with normal gravity, -1 inverted; `direction` +1 right, -1 left.
class StrokeFooting
{
  public:
    /// Height above the feet below which a drawn stroke met at a run is a lip to step onto (a line
    /// lying on the ground is 0.1 thick).
    static constexpr float LipHeight = 0.15f;
    /// How far above a lip the feet are lifted to step onto it. Points this far above LipHeight,
    /// LipProbeSpacing apart ahead of the contact, find a stroke that rises on past its lip (a wall or
    /// a steep slope of drawn quads): no lip then.
    static constexpr float LipClearance = 0.02f;
    static constexpr float LipProbeSpacing = 0.1f;
    static constexpr int LipProbes = 4;
    /// A stroke holds the body up when a solid shape touches it with a contact normal rising at least
    /// this much (about 3 degrees above the horizontal) and the body moves along the gravity slower
    /// than RestSpeed.
    static constexpr float RestNormal = 0.05f;
    static constexpr float RestSpeed = 0.5f;

    /// The height above the feet (the lowest point of the body's solid shapes along the gravity) of a
    /// stroke's lip met from the side by a solid shape of the body moving in `direction`; negative when
    /// there is none.
    static float LipAhead(const b2Body& body, const StrokeList& strokes, int gravitySign, int direction);
    static bool HoldsUp(const b2Body& body, const StrokeList& strokes, int gravitySign);
};

} // namespace Game
