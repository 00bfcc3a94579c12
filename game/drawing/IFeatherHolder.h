#pragma once

namespace Game
{

/// What a brush pick-up rewards besides the brush: a feather for the component on the character's
/// object that counts them (the player controller). The brush manager finds it among its owner's
/// components, so drawing never needs to know the player's own classes.
class IFeatherHolder
{
  public:
    virtual ~IFeatherHolder() = default;
    virtual int FeatherCount() const = 0;
    virtual void GainFeather() = 0;
};

} // namespace Game
