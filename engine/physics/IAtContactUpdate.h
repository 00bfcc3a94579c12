#pragma once

namespace Engine
{

/// A change to fixtures' shapes that Box2D must see where it brings the contacts up to date, just after
/// the contact whose beginning or end asked for it (World::AtContactUpdate): contacts updated before
/// keep their manifolds, those after see the new shapes. The work only touches shapes (and may wake
/// bodies); whoever asked and goes before the step says so (World::ForgetAtContactUpdate).
class IAtContactUpdate
{
  public:
    virtual ~IAtContactUpdate() = default;
    virtual void AtContactUpdate() = 0;
};

} // namespace Engine
