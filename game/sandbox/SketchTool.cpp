/*
 * Gives the drawing tools their shared steps: reading a key, tracking a drag, sampling a path, and
 * creating an object and hanging it in the tree. The drag and path state belongs to the calling
 * tool and is passed in by reference. New objects start outside the tree, so a tool can build the
 * piece first and call AddToRoot only on success.
 */
#include "game/sandbox/SketchTool.h"

#include "engine/core/KeyCodes.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "game/sandbox/SketchOutline.h"

#include <cmath>

namespace Game
{

using namespace Engine;

InputManager::State SketchTool::Key(char letter)
{
    return InputManager::Instance()->GetKey(Key::Letter(letter));
}

GameObject* SketchTool::NewObject()
{
    GameObject* object = Factory::Instance()->CreateGameObject("");
    if (object)
        object->saveEnabled = false;
    return object;
}

Component* SketchTool::NewPiece(const TypeRecord& type)
{
    GameObject* object = NewObject();
    if (!object)
        return nullptr;
    Component* piece = object->AddComponentByType(&type);
    // Without its piece the new object is of no use, and the caller gets only null, so it is
    // destroyed here.
    if (!piece)
        object->Destroy();
    return piece;
}

bool SketchTool::Drag(InputManager::State key, Vec2 mouse, Vec2& startCorner, bool& started)
{
    if (key == InputManager::Triggered)
    {
        startCorner = mouse;
        started = true;
    }
    // The release frame still returns true so the caller can finish its shape. A key already held
    // when the tool starts does nothing, because started is set only on the press.
    return key != InputManager::Up && started;
}

void SketchTool::SamplePath(std::vector<Vec2>& points, Vec2 mouse, float minDistance, float outlineHalfWidth)
{
    if (points.empty())
        return;
    const Vec2 d = mouse - points.back();
    // With a minimum of 0.1 and the last point at (0, 0), a mouse at (0.05, 0) adds nothing and
    // one at (0.12, 0) is appended. An infinite position passes the distance test, hence the
    // finite check.
    if (std::sqrt(d.x * d.x + d.y * d.y) > minDistance && SketchOutline::IsFinite(mouse))
        points.push_back(mouse);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        SketchOutline::Band(points[i], points[i + 1], outlineHalfWidth, SketchOutline::Green);
    SketchOutline::Band(points.back(), mouse, outlineHalfWidth, SketchOutline::Blue);
}

void SketchTool::AddToRoot(const Component& tool, GameObject* object)
{
    if (!object)
        return;
    // If GetRoot gives nothing, the tool's own object serves as parent. A tool without an owner
    // has nowhere to put the object, so it is destroyed.
    GameObject* root = tool.owner ? tool.owner->GetRoot() : nullptr;
    if (!root)
        root = tool.owner;
    if (!root)
    {
        object->Destroy();
        return;
    }
    root->AddChild(object);
}

} // namespace Game
