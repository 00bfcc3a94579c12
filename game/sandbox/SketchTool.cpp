#include "game/sandbox/SketchTool.h"

#include "engine/core/KeyCodes.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"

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

void SketchTool::AddToRoot(const Component& tool, GameObject* object)
{
    if (!object)
        return;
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
