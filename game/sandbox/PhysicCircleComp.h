#pragma once
#include "engine/core/Vec2.h"
#include "game/sandbox/SketchedPiece.h"

#include <vector>

namespace Game
{

/// A sketched ellipse: one dynamic body filled by 15 quad bands between opposite arcs of a ring of
/// 31 rim points (the last closing the ring). Outlined every step (red while the mouse is inside the
/// ellipse), deleted with E. Owns its body; reads and writes no keys.
class PhysicCircleComp : public SketchedPiece
{
    ENGINE_TYPE(Game::PhysicCircleComp, Game::SketchedPiece)
  public:
    static constexpr int RingSteps = 30;
    static constexpr float AngleStep = 0.20943952f;

    PhysicCircleComp();

    /// A dynamic body at the centre and angle holding the ellipse of `ellipseSize` (width, height). A
    /// side that is zero, negative or not finite destroys the owner instead and returns false.
    bool Build(Engine::Vec2 centre, Engine::Vec2 ellipseSize, float angle);
    bool IsUnder(Engine::Vec2 world) const override;
    void FillQuads(std::vector<SketchFill::Quad>& out) const override;
    /// The RingSteps + 1 rim points relative to the centre, counted from an integer step.
    static std::vector<Engine::Vec2> Rim(Engine::Vec2 ellipseSize);

    Engine::Vec2 size;
};

} // namespace Game
