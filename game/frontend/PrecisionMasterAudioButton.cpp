/*
 * Keeps a knob's position and one of the audio manager's two volumes in step. Initialize places
 * the knob from the stored volume; each Update may move it with the mouse, then turns its distance
 * from the left edge into a fraction of the width. The volume field holds that distance, not the
 * fraction, and serves to detect movement.
 */
#include "game/frontend/PrecisionMasterAudioButton.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Console.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/InputManager.h"
#include "game/frontend/MenuManager.h"

#include <algorithm>
#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PrecisionMasterAudioButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::PrecisionMasterAudioButton, Engine::TransformComp);

namespace
{
// Above this the stored volume is taken for the knob's own position instead of a fraction.
constexpr float UnsetVolume = 1.1f;
} // namespace

float PrecisionMasterAudioButton::LeftEdge() const
{
    // The transform marks the slider's centre: a centre of 10 and a width of 4 put the left edge
    // at 8. The width must be set before this is called.
    return (transform ? transform->local.translateX : 0.0f) - width / 2.0f;
}

void PrecisionMasterAudioButton::Initialize()
{
    IButton::Initialize();
    Engine::GameObject* knobObject = FindSibling(varName);
    knob = knobObject ? knobObject->GetComponent<Engine::TransformComp>() : nullptr;
    // Measured once here, so a later change of scale or collider size is not followed.
    width = transform ? transform->local.scaleX * colliderSize : 0.0f;
    reported = false;
    if (!knob || !(width > 0.0f) || !std::isfinite(width))
        return;
    const Engine::AudioManager* audio = Engine::AudioManager::Instance();
    const float v = controllingType == 1 ? audio->masterVolume : audio->sfxVolume;
    if (v > UnsetVolume)
        knob->local.translateX = volume;
    else
        // The knob stays on the slider: the default master volume of 1.1 plays as full volume.
        knob->local.translateX = LeftEdge() + std::clamp(v, 0.0f, 1.0f) * width;
}

// Once the knob is dropped, Update takes its early return and no longer touches the volumes.
void PrecisionMasterAudioButton::ForgetDeleted(const Engine::IBase* object)
{
    IButton::ForgetDeleted(object);
    if (OwnedBy(knob, object))
        knob = nullptr;
}

void PrecisionMasterAudioButton::Update()
{
    Hover();
    // The negated comparison also catches a NaN width, and a zero width must not reach the
    // division below.
    if (!knob || !(width > 0.0f) || !std::isfinite(width))
    {
        // Said once: a slider without its knob would otherwise repeat itself every frame.
        if (!reported)
            Engine::Console::Out() << "Baaaaaka! You forgot setting a var\n";
        reported = true;
        return;
    }
    const float left = LeftEdge();
    const Engine::InputManager* input = Engine::InputManager::Instance();
    if (hover.armed && hover.grown &&
        input->GetButton(Engine::InputManager::Left) != Engine::InputManager::Up)
    {
        // A mouse position beyond either end is ignored rather than clamped, so the knob stays
        // where it last was.
        const float x = MouseWorld().x;
        if (x >= left && x <= left + width)
            knob->local.translateX = x;
    }
    const float d = knob->local.translateX - left;
    // The comparison is with the distance last written, not last frame's, so a slow drag adds up
    // until it passes 0.01.
    if (std::fabs(d - volume) <= 0.01f)
        return;
    float fraction = d / width;
    // Both ends snap, because the exact edge is hard to hit: with a width of 4, a distance of 3.95
    // gives 0.9875 and becomes 1.
    if (fraction < SilentBelow)
        fraction = 0.0f;
    if (fraction > FullAbove)
        fraction = 1.0f;
    Engine::AudioManager* audio = Engine::AudioManager::Instance();
    if (controllingType == 1)
        audio->masterVolume = fraction;
    else
        audio->sfxVolume = fraction;
    volume = d;
    // Marks the changed volume as not yet applied.
    audio->volumesApplied = false;
}

void PrecisionMasterAudioButton::Describe(Engine::PropertyVisitor& visitor)
{
    IButton::Describe(visitor);
    visitor.Value("VarName", varName);
    visitor.Value("ColliderSize", colliderSize);
    visitor.Value("Volume", volume);
    visitor.Value("ControllingType", controllingType);
}

void PrecisionMasterAudioButton::Deserialize(Engine::ISerializer& serializer)
{
    IButton::Deserialize(serializer);
    // Zero or negative sizes pass here and are stopped by the width checks instead.
    if (!std::isfinite(colliderSize))
        colliderSize = 1.0f;
    if (!std::isfinite(volume))
        volume = 0.0f;
}

} // namespace Game
