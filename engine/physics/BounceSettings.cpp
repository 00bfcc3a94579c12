/*
 * Holds the shared bounce limits and derives two vertical speeds from the configured heights. Set
 * and Reset both finish with Recompute, so the speeds match the heights.
 */
#include "engine/physics/BounceSettings.h"

#include "engine/core/Console.h"

#include <cmath>

namespace Engine
{

namespace
{
float SpeedForHeight(float height)
{
    // Speed gained falling from the height under gravity 9.8: fall time sqrt(h / 4.9) times 9.8. A
    // height of 19.6 takes 2 seconds and gives 19.6.
    return std::sqrt(height / 4.9f) * 9.8f;
}
} // namespace

BounceSettings::Values BounceSettings::values = []
{
    Values v;
    v.maxUpSpeed = SpeedForHeight(v.maxHeight);
    v.minDownSpeed = -SpeedForHeight(v.minHeight);
    return v;
}();

void BounceSettings::Set(float bounciness, float maxHeight, float minHeight)
{
    auto take = [](float& field, float value, bool positive, const char* key)
    {
        // Each value is judged alone, so one rejected value does not block the others. NaN and
        // infinity fail, and zero passes except for MaxHeight.
        const bool ok = std::isfinite(value) && (positive ? value > 0.0f : value >= 0.0f);
        if (ok)
            field = value;
        else
            Console::Out() << "Bounce setting " << key << " = " << value << " is out of range: kept " << field
                           << '\n';
    };
    take(values.bounciness, bounciness, false, "Bounciness");
    take(values.maxHeight, maxHeight, true, "MaxHeight");
    take(values.minHeight, minHeight, false, "MinHeight");
    Recompute();
}

void BounceSettings::Reset()
{
    values = Values{};
    Recompute();
}

void BounceSettings::Recompute()
{
    values.maxUpSpeed = SpeedForHeight(values.maxHeight);
    values.minDownSpeed = -SpeedForHeight(values.minHeight);
}

} // namespace Engine
