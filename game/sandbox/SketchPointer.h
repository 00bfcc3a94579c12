#pragma once
#include "engine/logic/LogicComp.h"

#include <array>

namespace Engine
{
class ObjectDeletedEvent;
class Sprite;
} // namespace Engine

namespace Game
{

/// The sandbox's pointer: a ring on the mouse, and, while a tool key is held, a plate beside it
/// saying what that key makes. Both are sprites on unsaved objects under the root of the
/// component's object, placed in world units every frame and sized as fractions of the main
/// camera's view (so zooming keeps them the same on screen). Hidden while the game is paused (the
/// menus show their own pointer; the sandbox's would stand still where the mouse last was): the
/// menus reach the live one through Live(). Reads and writes no keys.
class SketchPointer : public Engine::LogicComp
{
    ENGINE_TYPE(Game::SketchPointer, Engine::LogicComp)
  public:
    static constexpr int PointerLayer = 168;
    static constexpr const char* PointerTexture = "./data/Textures/Sandbox/Pointer.png";
    /// The pointer's side and the plate's height, as fractions of the view's height; the plate is
    /// eight times as wide as it is high and hangs right of the pointer.
    static constexpr float PointerSize = 0.045f;
    static constexpr float HintHeight = 0.05f;

    enum Piece : size_t
    {
        Pointer,
        Hint,
        PieceCount
    };

    SketchPointer();
    ~SketchPointer() override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    /// The hint texture of the first tool key held, in the order of the sandbox's legend; null when
    /// no tool key is held.
    static const char* HeldHint();
    /// The pointer of the sandbox now running (the last initialised), or null.
    static SketchPointer* Live();
    /// Shows or hides both pieces; hidden, Update leaves them hidden.
    void SetShown(bool shown);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    std::array<Engine::Sprite*, PieceCount> sprites{};
    const char* shownHint = nullptr;
    bool shown = true;

  private:
    void MakePieces();
};

} // namespace Game
