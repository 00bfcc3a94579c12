#pragma once
#include "engine/window/InputManager.h"

namespace Engine
{
class Component;
class GameObject;
} // namespace Engine

namespace Game
{

/// What the sandbox's sketching tools share: their keys and the objects they make.
class SketchTool
{
  public:
    static Engine::InputManager::State Key(char letter);
    /// A new unnamed object that never reaches a saved scene.
    static Engine::GameObject* NewObject();
    /// Adds the object to the root of the tool's object tree (the tool's own object when it has no
    /// parent); an object without a root to go to is deleted.
    static void AddToRoot(const Engine::Component& tool, Engine::GameObject* object);
};

} // namespace Game
