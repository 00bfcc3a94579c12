#pragma once
#include "engine/core/Vec2.h"
#include "game/sandbox/SketchedPiece.h"

#include <box2d/box2d.h>

#include <vector>

namespace Game
{

/// A sketched box: one body with one box fixture. Outlined every step (red while the mouse is over
/// it) unless it is an invisible anchor, deleted with E. Owns its body; reads and writes no keys.
class PhysicBoxComp : public SketchedPiece
{
    ENGINE_TYPE(Game::PhysicBoxComp, Game::SketchedPiece)
  public:
    PhysicBoxComp();

    /// A body of the given type at the centre and angle with a box of `boxSize` (width, height). A
    /// side that is zero, negative or not finite destroys the owner instead and returns false.
    bool Build(Engine::Vec2 centre, Engine::Vec2 boxSize, float angle, b2BodyType type);
    bool IsUnder(Engine::Vec2 world) const override;
    void FillQuads(std::vector<SketchFill::Quad>& out) const override;

    Engine::Vec2 size;
};

} // namespace Game
