#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/physics/PhysicComp.h"
#include "game/sandbox/SketchFill.h"

#include <box2d/box2d.h>

#include <vector>

namespace Game
{

/// What a sketched line, box and ellipse are alike in: one body they own, painted every step with
/// their fill and outlined in their colour (in the hover colour while the mouse is over them) unless
/// invisible, and deleted with E while hovered. Reads and writes no keys. The shapes say what is under the mouse.
class SketchedPiece : public Engine::PhysicComp
{
    ENGINE_TYPE(Game::SketchedPiece, Engine::PhysicComp)
  public:
    ~SketchedPiece() override;
    void Initialize() override {}
    void Shutdown() override {}
    void DebugDraw(const Engine::Color& color) override;
    void PostStep() override;
    void BodyGone(b2Body* gone) override;

    /// True when the world point is over the shape.
    virtual bool IsUnder(Engine::Vec2 world) const = 0;
    /// The quads that paint the shape, in the body's frame (asked once, when the fill is made).
    virtual void FillQuads(std::vector<SketchFill::Quad>& out) const = 0;

    b2Body* body = nullptr;
    Engine::Color colour{0, 1, 0, 1};
    bool visible = true;
    SketchFill fill;

  protected:
    explicit SketchedPiece(const Engine::Color& hoverColour) : hover(hoverColour) {}
    /// Whether a shape of `size` (both sides above zero and finite) can stand at the centre and
    /// angle. When it cannot, says so (unless a side is exactly zero: a click without a drag) as
    /// "<type>: size (x, y) or pose is not usable: no <shape>" and destroys the owner.
    bool UsablePose(const char* type, const char* shape, Engine::Vec2 centre, Engine::Vec2 size, float angle);
    /// Destroys the body, if any, and the owner; returns false, for a build that failed.
    bool Refuse();

  private:
    Engine::Color hover;
};

} // namespace Game
