/*
 * Varies a sprite's alpha as a bounded random walk: Render feeds the frame's step time to Flicker,
 * which may change Color.a, and then Sprite::Render draws with the result.
 */
#include "engine/graphics/LightSpriteComp.h"

#include "engine/core/Console.h"
#include "engine/core/RandomGenerator.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/resources/Mesh.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/FrameRateController.h"

#include "engine/serialization/CheckedKind.h"
#include <algorithm>

namespace Engine
{

namespace
{
// Zero passes and turns flickering off; NaN fails the comparison and so is refused.
const CheckedKind<float> NonNegativeFrequency([](float frequency) { return frequency >= 0.0f; }, "Light",
                                              "a frequency (none below 0)");
} // namespace

ENGINE_REGISTER_CREATOR(Engine::LightSpriteComp, Engine::GraphicsManager);

void LightSpriteComp::Flicker(float seconds)
{
    accumulatedTime += seconds;
    // The zero test must come first, as it guards the division. A Frequency of 4 gives a step once
    // 0.25 seconds have gathered.
    if (Frequency <= 0.0f || accumulatedTime < 1.0f / Frequency)
        return;
    accumulatedTime = 0.0f;
    previousIntensity = intensity;
    // A random unit of 0.75 with Magnitude 0.2 adds 0.1, so an intensity of 0.95 reaches 1.05 and
    // is clamped to 1.
    intensity += Magnitude * (2.0f * RandomGenerator::Instance()->RandomUnit() - 1.0f);
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    Color.a = intensity;
}

void LightSpriteComp::Render(const Matrix4& matrix)
{
    if (ProgramShader.expired() || !mesh)
        return;
    Flicker(static_cast<float>(FrameRateController::Instance()->stepTime));
    Sprite::Render(matrix);
}

void LightSpriteComp::Describe(PropertyVisitor& visitor)
{
    visitor.Value("Frequency", Frequency, NonNegativeFrequency);
    visitor.Value("Magnitude", Magnitude);
    Sprite::Describe(visitor);
    visitor.Copied(accumulatedTime);
    visitor.Copied(intensity);
    visitor.Copied(previousIntensity);
}

} // namespace Engine
