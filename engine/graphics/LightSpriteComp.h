#pragma once
#include "engine/graphics/Sprite.h"

namespace Engine
{

/// A sprite whose alpha flickers: Frequency times a second its intensity moves by a random amount of
/// at most Magnitude, staying within [0, 1], and becomes the alpha of Color. Frequency 0 never flickers.
class LightSpriteComp : public Sprite
{
    ENGINE_TYPE(Engine::LightSpriteComp, Sprite)
  public:
    void Render(const Matrix4& matrix) override;
    void Describe(PropertyVisitor& visitor) override;

    /// One flicker step after `seconds` have passed.
    void Flicker(float seconds);

    float accumulatedTime = 0.0f;
    float Frequency = 0.0f;
    float Magnitude = 0.0f;
    float intensity = 1.0f;
    float previousIntensity = 1.0f;
};

} // namespace Engine
