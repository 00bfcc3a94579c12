#pragma once
#include "game/drawing/IBrush.h"

namespace Game
{

/// Builds a bouncy polyline clicked corner by corner and ended by a double-click: a dynamic body of thin
/// quad fixtures under a wide ribbon, carrying a BouncyBehaviour that makes its contacts bounce.
class BouncyBrush : public IBrush
{
    ENGINE_TYPE(Game::BouncyBrush, Game::IBrush)
  public:
    static constexpr const char* LineProgram = "./data/Shaders/MultiMesh.program";
    static constexpr const char* LineTexture = "./data/Textures/UI/FX_BouncyLine.png";
    static constexpr const char* PreviewTexture = "./data/Textures/UI/FX_BouncyLineActivated.png";
    static constexpr const char* ContourTexture = "./data/Textures/UI/FX_BouncyLineContourADD.png";
    static constexpr const char* GlowProgram = "./data/Shaders/MultiMeshGlow.program";
    /// Half width of the visual ribbon: the physical 0.05 plus three times 0.05.
    static constexpr float RibbonHalfWidth = 0.2f;

    BouncyBrush() : IBrush(BouncyKind) {}

    void BeginStroke(Engine::Vec2 cursor, b2Body* start) override;
    bool AddPoint(Engine::Vec2 cursor) override;
    bool AcceptsStartBody(const b2Body* body) const override { return body == nullptr; }
    PreviewLook StartLook() const override;
    void BuildStrokeMesh(std::vector<float>& positions, std::vector<Engine::Vec2>& uvs,
                         std::vector<uint32_t>& indices, Engine::Vec2 cursor) override;
    Engine::GameObject* BuildObject() override;

  protected:
    void AddLastPoint(Engine::Vec2 cursor) override;
};

} // namespace Game
