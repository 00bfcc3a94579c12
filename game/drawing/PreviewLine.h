#pragma once
#include <string>

namespace Engine
{
class GameObject;
class MultiMeshSprite;
class ObjectDeletedEvent;
class TransformComp;
} // namespace Engine

namespace Game
{

/// The one preview line ("Dummy_line") that every brush manager shares to show the stroke being drawn:
/// a TransformComp and a MultiMeshSprite on an unsaved object under the root of a manager's object.
/// It is never used after it is gone: destroying it through Destroy, or its deletion by anyone else (its
/// space going), clears it at once, and the next Ensure makes a new one.
class PreviewLine
{
  public:
    static constexpr const char* Name = "Dummy_line";
    static constexpr const char* ProgramPath = "./data/Shaders/MultiMeshGlow.program";
    static constexpr int RenderLayer = 100;

    /// The line, created under `root` and initialised when there is none; null without a root or factory.
    static Engine::GameObject* Ensure(Engine::GameObject* root);
    static Engine::GameObject* Object() { return object; }
    static Engine::MultiMeshSprite* Sprite() { return sprite; }
    static Engine::TransformComp* Transform() { return transform; }
    /// Destroys the line; a later Ensure makes a new one.
    static void Destroy();

  private:
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);
    static void Forget();

    static PreviewLine watcher;
    static bool watching;
    static Engine::GameObject* object;
    static Engine::MultiMeshSprite* sprite;
    static Engine::TransformComp* transform;
};

} // namespace Game
