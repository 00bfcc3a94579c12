#pragma once
#include "engine/core/Vec2.h"

#include <box2d/box2d.h>

namespace Engine
{
class Component;
class PhysicComp;
} // namespace Engine

namespace Game
{

/// What the sandbox's drawn shapes share: their body in the physical world, the mouse they hover
/// under, the E key that deletes them, and taking their own object away.
class SketchedBody
{
  public:
    static constexpr float Friction = 0.2f;
    static constexpr float Density = 1.0f;

    /// A body through the world's body list (awake, active, sleep allowed, gravity scale 1) whose user
    /// data is the component's object; null without a world or for a non-finite pose.
    static b2Body* Create(Engine::PhysicComp& owner, b2BodyType type, Engine::Vec2 position, float angle);
    static b2Fixture* AddPolygon(b2Body* body, const b2PolygonShape& shape, float density = Density);
    /// Destroys the body (with its fixtures and joints) and clears the pointer.
    static void Destroy(b2Body*& body);
    /// Queues the component's object (or the component alone, when it has none) for deletion.
    static void DestroyOwner(Engine::Component& component);
    /// The mouse in world units through the scene's main camera.
    static Engine::Vec2 Mouse();
    /// True in the frame the key went down.
    static bool Pressed(char letter);
    /// When E was pressed this frame: announces the body's deletion, destroys it and the object.
    static bool DeleteOnKey(Engine::Component& component, b2Body*& body);
};

} // namespace Game
