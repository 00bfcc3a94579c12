#pragma once
#include "engine/graphics/Sprite.h"
#include "engine/resources/ComplexMesh.h"

#include <memory>

namespace Game
{

/// Draws a no-draw zone as a screen-space effect over its own polygon ("Complex_mesh", texture
/// coordinates from its bounding box, which is also the screen window the first two passes sample, so
/// each fragment reads the scene under itself) in three passes: its program reads the scene target
/// ("texture_sample", "texture_size") into the second target; "TextureToTextureProgram" copies that back into
/// the scene target; "Modulation" multiplies the scene by the sprite colour and texture with the levels
/// settings. Nothing is drawn without a polygon, a render target pair or any of the three programs.
class NoDrawZoneSprite : public Engine::Sprite
{
    ENGINE_TYPE(Game::NoDrawZoneSprite, Engine::Sprite)
  public:
    /// Pixels beyond the polygon's box that the blur of NoDrawZone.program reads (three taps, two apart).
    static constexpr int BlurReach = 8;

    void Initialize() override;
    void Render(const Engine::Matrix4& matrix) override;
    void Describe(Engine::PropertyVisitor& visitor) override;
    /// Reading and copying rebuild the polygon's buffers.
    void Deserialize(Engine::ISerializer& serializer) override;
    Engine::Component* CloneComponent() override;
    bool OnlyDraws() const override { return false; }
    bool ReadArea(Engine::Vec2& low, Engine::Vec2& high, int& margin) const override;

    Engine::ComplexMesh complexMesh;
    std::weak_ptr<Engine::ProgramShader> textureToTextureProgram;
    std::weak_ptr<Engine::ProgramShader> modulationProgram;
    /// Passes drawn by the last Render (3 when the zone was drawn, 0 when something was missing).
    int drawnPasses = 0;
};

} // namespace Game
