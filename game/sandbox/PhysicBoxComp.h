#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/physics/PhysicComp.h"

#include <box2d/box2d.h>

namespace Game
{

/// A sketched box: one body with one box fixture. Outlined every step (red while the mouse is over
/// it) unless it is an invisible anchor, deleted with E. Owns its body; reads and writes no keys.
class PhysicBoxComp : public Engine::PhysicComp
{
    ENGINE_TYPE(Game::PhysicBoxComp, Engine::PhysicComp)
  public:
    ~PhysicBoxComp() override;
    void Initialize() override {}
    void Shutdown() override {}
    void DebugDraw(const Engine::Color& color) override;
    void PostStep() override;
    void BodyGone(b2Body* gone) override;

    /// A body of the given type at the centre and angle with a box of `boxSize` (width, height). A
    /// side that is zero, negative or not finite destroys the owner instead and returns false.
    bool Build(Engine::Vec2 centre, Engine::Vec2 boxSize, float angle, b2BodyType type);
    bool IsUnder(Engine::Vec2 world) const;

    b2Body* body = nullptr;
    Engine::Vec2 size;
    Engine::Color colour{0, 1, 0, 1};
    bool visible = true;
};

} // namespace Game
