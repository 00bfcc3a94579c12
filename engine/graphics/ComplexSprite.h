#pragma once
#include "engine/graphics/Sprite.h"

namespace Engine
{

/// A sprite that combines with what is already drawn under it. Its program reads the scene (render
/// target A, unit 1 as "render_texture", made to hold the scene over the object's screen window) and
/// writes the combination into render target B; the blend program then copies that window of B back
/// into the scene. A sprite of the usual look (Texture_modulation, alpha-blended) reads nothing of the
/// scene: it is drawn in one pass that gives what the two would, over only its image's visible texels.
/// Draws nothing
/// unless its program, mesh, texture and blend program are all present.
class ComplexSprite : public Sprite
{
    ENGINE_TYPE(Engine::ComplexSprite, Sprite)
  public:
    static constexpr const char* BlendProgramPath = "./data/Shaders/TextureToTexture.program";

    void Initialize() override;
    void Render(const Matrix4& matrix) override;
    void Describe(PropertyVisitor& visitor) override;
    bool UnseenWith(const Matrix4& matrix) const override;
    bool OnlyDraws() const override { return false; }
    bool ReadArea(Vec2& low, Vec2& high, int& margin) const override;

    std::weak_ptr<Engine::ProgramShader> blendProgram;
    int32_t AdvancedBlendMode = 0;

  private:
    /// True for a program whose look reads nothing of the scene.
    static bool ReadsNothing(const Engine::ProgramShader& program);
    /// The one-pass draw; false when it cannot be made (the two passes are drawn then).
    bool RenderAlone(const Matrix4& matrix, Engine::Texture& texture, Vec2 start, Vec2 end);
};

} // namespace Engine
