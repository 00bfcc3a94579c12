#pragma once
#include "engine/core/Vec2.h"

#include <cstdint>
#include <vector>

struct b2FixtureDef;

namespace Engine
{
class GameObject;
class Rigidbody;
} // namespace Engine

namespace Game
{

/// The quads strokes are made of: each segment's band (Engine::SegmentQuad), every position taken
/// relative to `origin` (the stroke's first point).
namespace StrokeGeometry
{

/// Appends the visual quad a + hn, a - hn, b - hn, b + hn with texture coordinates (u0, 0), (u0, 1),
/// (u1, 1), (u1, 0) and its two triangles. False (nothing appended) for a segment without length.
bool AppendQuad(std::vector<float>& positions, std::vector<Engine::Vec2>& uvs, std::vector<uint32_t>& indices,
                Engine::Vec2 a, Engine::Vec2 b, float halfWidth, float u0, float u1, Engine::Vec2 origin);

/// The physical quad a + hn, a - hn, b + hn, b - hn relative to `origin`; false when Box2D could not take
/// it as a polygon (too short, too thin or out of range).
bool PhysicalQuad(Engine::Vec2 a, Engine::Vec2 b, float halfWidth, Engine::Vec2 origin,
                  std::vector<Engine::Vec2>& vertices);

/// The material of every drawn fixture: friction 0.2, density 1, restitution 0, solid.
b2FixtureDef StrokeMaterial();

/// Gives the rigidbody its body through the world's body list: dynamic, at `origin`, angle 0, never
/// sleeping unless RestingStrokesSleep, user data the stroke object. False without a world or a usable
/// origin.
bool MakeBody(Engine::GameObject* object, Engine::Rigidbody* rigidbody, Engine::Vec2 origin);

/// Whether strokes made from now on may sleep once at rest (off by default: every stroke is stepped
/// every step, as the recordings of play were made). A sleeping stroke costs the world's step nothing;
/// it wakes when a body touches it, when a joint pulls it, and when what it rests on is erased or
/// destroyed (the world wakes what touched a body it destroys).
bool RestingStrokesSleep();
void SetRestingStrokesSleep(bool on);

} // namespace StrokeGeometry

} // namespace Game
