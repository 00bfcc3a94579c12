#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

#include <vector>

class b2Body;

namespace Engine
{
class GameObject;
class Sprite;
} // namespace Engine

namespace Game
{

/// The painted face of a sketched shape: one sprite per quad of the shape, on unsaved objects under
/// the shape's own object (so they go with it), moved every step onto the body's pose. The sprites
/// are made once, the first time the shape is drawn; following the body allocates nothing.
class SketchFill
{
  public:
    static constexpr int FillLayer = 6;
    static constexpr const char* BoxTexture = "./data/Textures/Sandbox/Fill_Box.png";
    static constexpr const char* EllipseTexture = "./data/Textures/Sandbox/Fill_Ellipse.png";
    static constexpr const char* LineTexture = "./data/Textures/Sandbox/Fill_Line.png";
    /// The tint of a hovered shape (a shape to be deleted with E shows which one it is).
    static constexpr Engine::Color HoverTint{1.0f, 0.72f, 0.78f, 1.0f};

    /// A textured rectangle in the body's frame: its centre, its sides and its turn.
    struct Quad
    {
        Engine::Vec2 centre;
        Engine::Vec2 size;
        float angle = 0.0f;
        const char* texture = BoxTexture;
    };

    /// Makes the sprites for `quads` under `holder` when there are none yet (nothing without a holder
    /// or a body), then puts each on the body's pose, tinted while hovered.
    void Follow(Engine::GameObject* holder, const b2Body* body, const std::vector<Quad>& quads, bool hovered);
    /// Whether the sprites show (an invisible shape hides them).
    void Show(bool shown);

    std::vector<Engine::Sprite*> sprites;

  private:
    void Make(Engine::GameObject* holder, const std::vector<Quad>& quads);
    std::vector<Quad> made;
};

} // namespace Game
