/*
 * Turns mouse corners into ropes, with `drawing` as the state that Update steps through. The first
 * frame with B down stores a corner, later frames draw the preview, and the closing frame adds the
 * last corner, builds one chain per pair of neighbouring points and resets. The two point lists
 * are filled together by Append and cleared together. Outlining finished ropes runs first, so it
 * happens whether or not a rope is being drawn.
 */
#include "game/sandbox/DrawingChainComp.h"

#include "engine/graphics/Camera.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/physics/Chain.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/sandbox/SketchOutline.h"
#include "game/sandbox/SketchTool.h"
#include "game/sandbox/SketchedBody.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::DrawingChainComp, Engine::LogicManager);

using Engine::InputManager;
using Engine::Vec2;

Vec2 DrawingChainComp::Mouse()
{
    const Engine::GameObject* object = Engine::Scene::Instance()->FindObject(CameraPath);
    const Engine::Camera* camera = object ? object->GetComponent<Engine::Camera>() : nullptr;
    if (!camera)
        return SketchedBody::Mouse();
    return camera->ScreenToWorld(InputManager::Instance()->mousePosition);
}

void DrawingChainComp::Append(Vec2 mouse)
{
    previewPoints.push_back(mouse);
    points.push_back(mouse);
}

void DrawingChainComp::OutlineRopes() const
{
    const Engine::GameObject* root = owner ? owner->GetRoot() : nullptr;
    if (!root)
        root = owner;
    if (!root)
        return;
    const Engine::PhysicsManager* physics = Engine::PhysicsManager::Instance();
    for (const Engine::GameObject* child : root->children)
    {
        const auto* chain = child->IsEnabled() ? child->GetComponent<Engine::Chain>() : nullptr;
        if (!chain)
            continue;
        // The links live in their own objects and may have gone: only live ones are followed.
        for (const Engine::Rigidbody* link : chain->links)
            if (physics->IsLive(link) && link->IsEnabled())
                SketchOutline::Body(link->body, RopeColour);
    }
}

void DrawingChainComp::Update()
{
    OutlineRopes();
    const InputManager::State b = SketchTool::Key('B');
    const Vec2 mouse = Mouse();
    if (!SketchOutline::IsFinite(mouse))
        return;
    // Held counts as well as Triggered, so a press whose first frame was dropped by the finite
    // check above still starts a rope.
    if (!drawing && (b == InputManager::Triggered || b == InputManager::Held))
    {
        Append(mouse);
        drawing = true;
        return;
    }
    if (!drawing)
        return;
    if (SketchTool::Key('V') == InputManager::Triggered)
        Append(mouse);
    for (size_t i = 0; i + 1 < previewPoints.size(); ++i)
        SketchOutline::Band(previewPoints[i], previewPoints[i + 1], 0.05f, SketchOutline::Green);
    SketchOutline::Band(previewPoints.back(), mouse, 0.05f, SketchOutline::Blue);
    // Up ends the rope too: if the Released frame had no finite mouse position and returned early,
    // the next usable frame finishes it.
    if (b != InputManager::Released && b != InputManager::Up)
        return;
    Append(mouse);
    if (points.size() >= 2)
    {
        // Three corners P, Q, R give two chains, P to Q and Q to R, which share the point Q.
        for (size_t i = 0; i + 1 < points.size(); ++i)
        {
            // Pressing V without moving the mouse stores the same point twice. That zero-length
            // piece is skipped, and the pieces around it still meet at the shared point.
            if (points[i] == points[i + 1])
                continue;
            Engine::GameObject* object = SketchTool::NewObject();
            if (!object)
                continue;
            auto* chain = static_cast<Engine::Chain*>(object->AddComponentByType(&Engine::Chain::typeRecord));
            if (!chain)
            {
                // The object has not been put under the root yet, so it is destroyed here instead
                // of being left behind empty.
                object->Destroy();
                continue;
            }
            SketchTool::AddToRoot(*this, object);
            chain->Build(points[i], points[i + 1], true, true);
        }
    }
    previewPoints.clear();
    points.clear();
    drawing = false;
}

} // namespace Game
