#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine
{
class GameObject;
class Rigidbody;
} // namespace Engine

namespace Game
{

/// The look of a line stroke's ribbon.
struct LineLook
{
    const char* program;
    const char* texture;
    Engine::Color color;
    /// Half the width of the visual quads (the physical ones are always 0.05).
    float halfWidth;
    /// True: the texture runs along the line, 0.05 per segment, repeating every 20 segments. False: each
    /// segment shows the whole texture.
    bool textureRuns;
};

/// Builds the line strokes of the rigid and bouncy brushes: one dynamic body at the first point with a
/// thin quad fixture per segment and a textured ribbon over them.
class LineStroke
{
  public:
    static constexpr float PhysicalHalfWidth = 0.05f;
    static constexpr int RenderLayer = 100;

    /// The ribbon of the points, relative to the first point (outputs cleared first); returns the
    /// number of quads. Segments without length give none.
    /// With `cursor` set, it is taken as one more point after the last (the preview's end).
    static size_t BuildRibbon(const std::vector<Engine::Vec2>& points, const LineLook& look,
                              std::vector<float>& positions, std::vector<Engine::Vec2>& uvs,
                              std::vector<uint32_t>& indices, const Engine::Vec2* cursor = nullptr);

    /// The stroke object (not initialised, not attached), or null with a console line when fewer than
    /// two points or no segment Box2D could take remain. `extra` runs after the body exists and
    /// before the collider is added.
    static Engine::GameObject*
    Build(const std::vector<Engine::Vec2>& points, const LineLook& look,
          const std::function<void(Engine::GameObject&, Engine::Rigidbody&)>& extra);
};

} // namespace Game
