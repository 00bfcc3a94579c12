#include "engine/graphics/LightSpriteComp.h"

#include "engine/core/Console.h"
#include "engine/core/RandomGenerator.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/resources/Mesh.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/FrameRateController.h"

#include <algorithm>

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::LightSpriteComp, Engine::GraphicsManager);

void LightSpriteComp::Flicker(float seconds)
{
    accumulatedTime += seconds;
    if (Frequency <= 0.0f || accumulatedTime < 1.0f / Frequency)
        return;
    accumulatedTime = 0.0f;
    previousIntensity = intensity;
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

void LightSpriteComp::Deserialize(ISerializer& serializer)
{
    float frequency = Frequency;
    serializer.ReadFloat("Frequency", &frequency);
    if (frequency >= 0.0f)
        Frequency = frequency;
    else
        Console::Out() << "Frequency " << frequency << " is negative: kept " << Frequency << '\n';
    serializer.ReadFloat("Magnitude", &Magnitude);
    Sprite::Deserialize(serializer);
}

void LightSpriteComp::Serialize(ISerializer& serializer)
{
    serializer.WriteFloat("Frequency", &Frequency);
    serializer.WriteFloat("Magnitude", &Magnitude);
    Sprite::Serialize(serializer);
}

Component* LightSpriteComp::CloneComponent()
{
    auto* copy = dynamic_cast<LightSpriteComp*>(Component::CloneComponent());
    if (!copy)
        return nullptr;
    CopySpriteStateTo(*copy);
    copy->accumulatedTime = accumulatedTime;
    copy->Frequency = Frequency;
    copy->Magnitude = Magnitude;
    copy->intensity = intensity;
    copy->previousIntensity = previousIntensity;
    return copy;
}

} // namespace Engine
