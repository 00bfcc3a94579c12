#pragma once

namespace Engine
{

class Rigidbody;

/// What the physics manager needs of a zone where drawing is forbidden: the rigidbody whose fixtures
/// mark the zone (null while it has none). The zone component registers itself with
/// PhysicsManager::AddNoDrawZone at construction and removes itself at destruction.
class INoDrawZone
{
  public:
    virtual ~INoDrawZone() = default;
    virtual const Rigidbody* ZoneRigidbody() const = 0;
};

} // namespace Engine
