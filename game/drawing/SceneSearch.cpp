/*
 * Walks the object tree by recursion, a parent before its children, with one shared result pointer
 * that doubles as the stop signal.
 */
#include "game/drawing/SceneSearch.h"

#include "engine/objects/GameObject.h"

namespace Game
{

namespace
{
void Search(const Engine::GameObject* node, const std::string& name, bool last, Engine::GameObject*& found)
{
    for (Engine::GameObject* child : node->children)
    {
        if (child->name == name)
        {
            found = child;
            // With `last`, a later match overwrites this one, even one nested under this child.
            if (!last)
                return;
        }
        Search(child, name, last, found);
        if (found && !last)
            return;
    }
}
} // namespace

Engine::GameObject* FindBelow(const Engine::GameObject* root, const std::string& name, bool last)
{
    Engine::GameObject* found = nullptr;
    if (root)
        Search(root, name, last, found);
    return found;
}

} // namespace Game
