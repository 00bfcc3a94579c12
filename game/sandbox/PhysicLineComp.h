#pragma once
#include "engine/core/Vec2.h"
#include "game/sandbox/SketchedPiece.h"

#include <vector>

namespace Game
{

/// A sketched polyline made solid: one dynamic body at the first point with a thin quad fixture per
/// segment. Outlined every step (blue while the mouse is over it), deleted with E. Owns its body.
/// Reads and writes no keys: it exists only at run time.
class PhysicLineComp : public SketchedPiece
{
    ENGINE_TYPE(Game::PhysicLineComp, Game::SketchedPiece)
  public:
    static constexpr float HalfWidth = 0.05f;
    /// The mouse is over the line within twice its physical half width.
    static constexpr float HoverHalfWidth = 0.1f;

    PhysicLineComp();

    /// Builds the body from world points. When there are fewer than two points, the first two are
    /// equal or a point is not finite, the owner is destroyed instead and false is returned.
    bool Build(const std::vector<Engine::Vec2>& worldPoints);
    /// True when the world point is over the line.
    bool IsUnder(Engine::Vec2 world) const override;
    void FillQuads(std::vector<SketchFill::Quad>& out) const override;

    std::vector<Engine::Vec2> points;
};

} // namespace Game
