#pragma once
#include <string>

namespace Engine
{
class GameObject;
}

namespace Game
{

/// Searches the whole tree below `root` (not `root` itself), depth first in child order, for an object
/// of that name: the first one found, or with `last` the last one. Null when none.
Engine::GameObject* FindBelow(const Engine::GameObject* root, const std::string& name, bool last = false);

} // namespace Game
