#pragma once

namespace Engine
{

/// The program-wide bounce settings of drawn bouncy lines and the two speeds derived from them:
/// maximum up speed = sqrt(MaxHeight / 4.9) * 9.8 and minimum down speed = -sqrt(MinHeight / 4.9) * 9.8.
/// Speeds are in world units per second, heights in world units.
class BounceSettings
{
  public:
    /// Takes the three settings; a value that is not finite, a negative one, or a MaxHeight that is
    /// not positive keeps the current value (with a console line). Recomputes the derived speeds.
    static void Set(float bounciness, float maxHeight, float minHeight);
    static void Reset();
    static void Recompute();

    static float Bounciness() { return values.bounciness; }
    static float MaxHeight() { return values.maxHeight; }
    static float MinHeight() { return values.minHeight; }
    static float MaxUpSpeed() { return values.maxUpSpeed; }
    static float MinDownSpeed() { return values.minDownSpeed; }

  private:
    struct Values
    {
        float bounciness = 3.0f;
        float maxHeight = 15.0f;
        float minHeight = 1.0f;
        float maxUpSpeed = 0.0f;
        float minDownSpeed = 0.0f;
    };
    static Values values;
};

} // namespace Engine
