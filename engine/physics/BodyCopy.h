#pragma once
#include <box2d/box2d.h>

namespace Engine
{

/// What makes a second Box2D body like a first one, its fixtures aside.
class BodyCopy
{
  public:
    /// The definition of a body like `body`: its type, pose, velocities, damping, gravity scale, and
    /// whether it may sleep, is awake, keeps its rotation, is a bullet and is enabled.
    static b2BodyDef DefinitionOf(const b2Body& body);
};

} // namespace Engine
