#pragma once
#include "game/drawing/IBrush.h"

namespace Game
{

/// Turns a stroke into one solid dynamic body: a thin line of one quad fixture per segment, or, with
/// Shift held when the stroke begins, a disc centred on the first point reaching the cursor.
class RigidBrush : public IBrush
{
    ENGINE_TYPE(Game::RigidBrush, Game::IBrush)
  public:
    static constexpr Sampling DragSampling{0.1f, 0.15f, 0.1f};
    static constexpr Sampling FinishSampling{0.1f, 0.15f, 0.0f};
    static constexpr const char* LineProgram = "./data/Shaders/MultiMesh.program";
    static constexpr const char* LineTexture = "./data/Textures/UI/FX_RigidLine.png";
    static constexpr const char* PreviewTexture = "./data/Textures/UI/FX_RigidLineActivated.png";
    static constexpr const char* ContourTexture = "./data/Textures/UI/FX_RigidLineContourADD.png";
    static constexpr const char* GlowProgram = "./data/Shaders/MultiMeshGlow.program";
    static constexpr const char* DiscProgram = "./data/Shaders/Texture_modulation.program";
    static constexpr const char* DiscTexture = "./data/Textures/UI/CircleTextureRigid.png";
    /// Half width of the visual ribbon (0.05 x 2.5).
    static constexpr float RibbonHalfWidth = 0.125f;

    RigidBrush() : IBrush(RigidKind) {}

    void BeginStroke(Engine::Vec2 cursor, b2Body* start) override;
    bool AddPoint(Engine::Vec2 cursor) override;
    bool AcceptsStartBody(const b2Body* body) const override { return body == nullptr; }
    PreviewLook StartLook() const override;
    void BuildStrokeMesh(std::vector<float>& positions, std::vector<Engine::Vec2>& uvs,
                         std::vector<uint32_t>& indices, Engine::Vec2 cursor) override;
    Engine::GameObject* BuildObject() override;

    /// Alpha of a free line of that many segments: 0.2 + s / 100 up to 80 segments, 1.2 beyond.
    static float LineAlpha(size_t segments);

    bool freehand = true;

  protected:
    void AddLastPoint(Engine::Vec2 cursor) override;

  private:
    Engine::GameObject* BuildDisc();
    /// Alpha of the last preview (the line copies it).
    float previewAlpha = 0.2f;
};

} // namespace Game
