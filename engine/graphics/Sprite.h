#pragma once
#include "engine/core/Vec2.h"
#include "engine/graphics/RenderComp.h"

#include <memory>

namespace Engine
{

class ProgramShader;
class Texture;

/// Draws its mesh with a texture (unit 0) and a program, tinted by Color and adjusted by the levels
/// parameters "white", "black" and "ganma". Texture and program are held weakly: a sprite whose
/// program is gone draws nothing, one whose texture is gone draws untextured.
class Sprite : public RenderComp
{
    ENGINE_TYPE(Engine::Sprite, RenderComp)
  public:
    static constexpr const char* DefaultTexturePath = "./data/Textures/Basic.png";
    static constexpr const char* DefaultFileProgramPath = "./data/Shaders/Basic.program";

    void Initialize() override;
    bool OnlyDraws() const override { return true; }
    void Render(const Matrix4& matrix) override;
    void Describe(PropertyVisitor& visitor) override;

    void SetTexture(std::shared_ptr<Engine::Texture> value) { Texture = value; }
    void SetProgram(std::shared_ptr<Engine::ProgramShader> value) { ProgramShader = value; }
    /// The screen rectangle the object covers, in render-target texture coordinates (v up): start is
    /// the top-left corner, end the bottom-right, as seen through the first camera of its space.
    void GetScreenUVWindow(Vec2& start, Vec2& end) const;
    /// The same for a rectangle of the object's own space from `low` to `high` (before its scale; the
    /// quad above is (-0.5, -0.5) to (0.5, 0.5)), for a component that draws a mesh other than the quad.
    /// Like the quad's window it follows the object's translation and scale, not its rotation.
    void GetScreenUVWindow(Vec2& start, Vec2& end, Vec2 low, Vec2 high) const;

    std::weak_ptr<Engine::Texture> Texture;
    std::weak_ptr<Engine::ProgramShader> ProgramShader;
    Vec2 Whites{1.0f, 1.0f};
    Vec2 Blacks{0.0f, 0.0f};
    float Ganma = 1.0f;

  protected:
    /// Sets "obj_color", "white", "ganma" and "black" on the program in use.
    void SetToneUniforms(const Engine::ProgramShader& program) const;
};

} // namespace Engine
