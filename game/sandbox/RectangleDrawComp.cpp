/*
 * Follows a drag of the R key from its first corner to the mouse and makes a box on release.
 * SketchTool::Drag keeps startCorner and started between frames, and Update draws the outline from
 * them. The release frame still passes Drag, so it draws once more and then builds.
 */
#include "game/sandbox/RectangleDrawComp.h"

#include "engine/graphics/DebugLines.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "game/sandbox/PhysicBoxComp.h"
#include "game/sandbox/SketchOutline.h"
#include "game/sandbox/SketchTool.h"
#include "game/sandbox/SketchedBody.h"

#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::RectangleDrawComp, Engine::LogicManager);

using Engine::InputManager;
using Engine::Vec2;

void RectangleDrawComp::Update()
{
    const InputManager::State key = SketchTool::Key('R');
    const Vec2 mouse = SketchedBody::Mouse();
    if (!SketchTool::Drag(key, mouse, startCorner, started))
        return;
    const Vec2 a = startCorner;
    const Vec2 corners[4] = {a, {mouse.x, a.y}, mouse, {a.x, mouse.y}};
    for (int k = 0; k < 4; ++k)
        Engine::DebugLines::Add(corners[k], corners[(k + 1) % 4], SketchOutline::Green);
    if (key != InputManager::Released)
        return;
    // Drag never clears this flag, so the tool has to end the drag itself.
    started = false;
    const Vec2 centre = (a + mouse) * 0.5f;
    // The absolute values let the drag go in any direction: (4, 3) to (1, 1) gives centre (2.5, 2)
    // and size (3, 2).
    const Vec2 size{std::fabs(mouse.x - a.x), std::fabs(mouse.y - a.y)};
    auto* box = SketchTool::NewPiece<PhysicBoxComp>();
    // A box without area has queued its own object for deletion: it is not added anywhere.
    if (box && box->Build(centre, size, 0.0f, b2_dynamicBody))
        SketchTool::AddToRoot(*this, box->owner);
}

} // namespace Game
