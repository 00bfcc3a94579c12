#pragma once
#include "game/drawing/IBrush.h"

namespace Game
{

/// Turns a stroke into a swinging chain of short links joined by revolute joints, pinned at its first
/// point to the body the stroke began on and at its last point to the body it ended on (either may be
/// null). The stroke is trimmed so that exactly one point lies inside each anchor body.
class ChainBrush : public IBrush
{
    ENGINE_TYPE(Game::ChainBrush, Game::IBrush)
  public:
    static constexpr Sampling DragSampling{0.2f, 0.3f, 0.2f};
    static constexpr Sampling FinishSampling{0.2f, 0.35f, 0.0f};
    static constexpr const char* ChainProgram = "./data/Shaders/ChainInstanced.program";
    static constexpr const char* ChainTexture = "./data/Textures/UI/FX_ChainLine.png";
    static constexpr const char* PreviewTexture = "./data/Textures/UI/FX_ChainLineActivated.png";
    static constexpr const char* ContourTexture = "./data/Textures/UI/FX_ChainLine_ContourAdd.png";
    static constexpr const char* GlowProgram = "./data/Shaders/MultiMeshGlow.program";
    /// Half width of the preview quads (0.2 x 0.25) and the drawn width of a link.
    static constexpr float PreviewHalfWidth = 0.05f;
    static constexpr float LinkWidth = 0.2f;

    ChainBrush() : IBrush(ChainKind) {}

    void BeginStroke(Engine::Vec2 cursor, b2Body* start) override;
    bool AddPoint(Engine::Vec2 cursor) override;
    bool AcceptsStartBody(const b2Body*) const override { return true; }
    PreviewLook StartLook() const override;
    void BuildStrokeMesh(std::vector<float>& positions, std::vector<Engine::Vec2>& uvs,
                         std::vector<uint32_t>& indices, Engine::Vec2 cursor) override;
    Engine::GameObject* BuildObject() override;

    /// Alpha of a preview of that many segments: 0.2 + 0.05 s up to 20 segments, 1.2 beyond.
    static float PreviewAlpha(size_t segments);
    /// Drops the leading points while the second one still lies inside `start`, and the trailing
    /// points while the one before the last still lies inside `end` (bodies that no longer exist are
    /// ignored), so that one point lies inside each anchor.
    static void Trim(std::vector<Engine::Vec2>& points, const b2Body* start, const b2Body* end);

  protected:
    void AddLastPoint(Engine::Vec2 cursor) override;
};

} // namespace Game
