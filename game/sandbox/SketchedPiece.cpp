/*
 * Carries a drawn shape through its steps: the mouse is tested against it, its fill and outline
 * are drawn while it is visible, and a key press deletes it while hovered. The body pointer links
 * these parts, and null means that a step has nothing to do.
 */
#include "game/sandbox/SketchedPiece.h"

#include "engine/core/Console.h"
#include "engine/physics/ShapeCheck.h"
#include "game/sandbox/SketchOutline.h"
#include "game/sandbox/SketchedBody.h"

#include <cmath>

namespace Game
{

SketchedPiece::~SketchedPiece()
{
    SketchedBody::Destroy(body);
}

void SketchedPiece::BodyGone(b2Body* gone)
{
    // Forgetting the matching body keeps PostStep and the destructor from using it afterwards.
    if (gone == body)
        body = nullptr;
}

void SketchedPiece::DebugDraw(const Engine::Color& color)
{
    SketchOutline::Body(body, color);
}

void SketchedPiece::PostStep()
{
    if (!body)
        return;
    const bool hovered = IsUnder(SketchedBody::Mouse());
    if (visible)
    {
        // As long as the fill has no sprites the quads are asked for; later steps pass an empty
        // list.
        if (fill.sprites.empty())
        {
            std::vector<SketchFill::Quad> quads;
            FillQuads(quads);
            fill.Follow(owner, body, quads, hovered);
        }
        else
            fill.Follow(owner, body, {}, hovered);
        DebugDraw(hovered ? hover : colour);
    }
    fill.Show(visible);
    // Comes last because a deletion nulls the body that the drawing above uses.
    if (hovered)
        SketchedBody::DeleteOnKey(*this, body);
}

bool SketchedPiece::UsablePose(const char* type, const char* shape, Engine::Vec2 centre, Engine::Vec2 size,
                               float angle)
{
    const bool sized = size.x > 0.0f && size.y > 0.0f && Engine::ShapeCheck::IsUsable(size);
    if (sized && Engine::ShapeCheck::IsUsable(centre) && std::isfinite(angle))
        return true;
    // Size (0, 5) is refused silently, while (-1, 5) prints the message; both destroy the owner.
    if (!(size.x == 0.0f || size.y == 0.0f))
        Engine::Console::Out() << type << ": size (" << size.x << ", " << size.y << ") or pose is not usable: no "
                               << shape << '\n';
    SketchedBody::DestroyOwner(*this);
    return false;
}

bool SketchedPiece::Refuse()
{
    SketchedBody::Destroy(body);
    SketchedBody::DestroyOwner(*this);
    return false;
}

} // namespace Game
