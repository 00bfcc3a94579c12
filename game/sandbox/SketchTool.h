#pragma once
#include "engine/core/Vec2.h"
#include "engine/window/InputManager.h"

#include <vector>

namespace Engine
{
class Component;
class GameObject;
class TypeRecord;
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
    /// A new object (as NewObject) holding a new component of `type`, which it returns (its owner is
    /// the object); null, with the object deleted again, when either cannot be made.
    static Engine::Component* NewPiece(const Engine::TypeRecord& type);
    template <class Piece> static Piece* NewPiece() { return static_cast<Piece*>(NewPiece(Piece::typeRecord)); }
    /// One frame of a drag from a corner: the press marks the corner at the mouse. True while a drag
    /// this tool saw start goes on (the frame of the release included); a release without a press seen
    /// (the tool started mid-stroke) is no drag.
    static bool Drag(Engine::InputManager::State key, Engine::Vec2 mouse, Engine::Vec2& startCorner, bool& started);
    /// One frame of a sketched path: the mouse joins `points` once it is more than `minDistance` from
    /// the last one (and finite), the path is outlined in green and the piece to the mouse in blue.
    static void SamplePath(std::vector<Engine::Vec2>& points, Engine::Vec2 mouse, float minDistance,
                           float outlineHalfWidth);
    /// Adds the object to the root of the tool's object tree (the tool's own object when it has no
    /// parent); an object without a root to go to is deleted.
    static void AddToRoot(const Engine::Component& tool, Engine::GameObject* object);
};

} // namespace Game
