/*
 * Turns a mouse drag into an ellipse, with a live outline until the key is released. The outline
 * and the finished body are made from the same centre and size, so the piece appears where it was
 * drawn.
 */
#include "game/sandbox/CircleDrawComp.h"

#include "engine/graphics/DebugLines.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "game/sandbox/PhysicCircleComp.h"
#include "game/sandbox/SketchOutline.h"
#include "game/sandbox/SketchTool.h"
#include "game/sandbox/SketchedBody.h"

#include <cmath>
#include <vector>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::CircleDrawComp, Engine::LogicManager);

using Engine::InputManager;
using Engine::Vec2;

void CircleDrawComp::Update()
{
    const InputManager::State key = SketchTool::Key('C');
    const Vec2 mouse = SketchedBody::Mouse();
    if (!SketchTool::Drag(key, mouse, startCorner, started))
        return;
    const Vec2 centre = (startCorner + mouse) * 0.5f;
    // Absolute values allow a drag in any direction: from (3, 1) to (1, 4) the centre is (2, 2.5)
    // and the size 2 by 3.
    const Vec2 size{std::fabs(mouse.x - startCorner.x), std::fabs(mouse.y - startCorner.y)};
    const std::vector<Vec2> rim = PhysicCircleComp::Rim(size);
    // Writing the bound as k + 1 avoids the unsigned wrap of size() - 1 on an empty rim.
    for (size_t k = 0; k + 1 < rim.size(); ++k)
        Engine::DebugLines::Add(centre + rim[k], centre + rim[k + 1], SketchOutline::Green);
    if (key != InputManager::Released)
        return;
    // Reset before building, so the drag is over even if no piece comes of it.
    started = false;
    auto* ellipse = SketchTool::NewPiece<PhysicCircleComp>();
    if (!ellipse || !ellipse->Build(centre, size, 0.0f))
        return;
    Engine::GameObject* object = ellipse->owner;
    object->Initialize();
    SketchTool::AddToRoot(*this, object);
}

} // namespace Game
