#pragma once
#include "game/frontend/IButton.h"

#include <cstdint>
#include <string>

namespace Game
{

/// A horizontal volume slider: dragging its knob (the sibling "VarName") along the slider's width
/// ("ColliderSize" times its scale x) sets the audio manager's master volume ("ControllingType" 1)
/// or effects volume (0); within 0.001 of the left end gives 0, beyond 0.985 gives 1. "Volume"
/// keeps the knob's distance from the left end.
class PrecisionMasterAudioButton : public IButton
{
    ENGINE_TYPE(Game::PrecisionMasterAudioButton, Game::IButton)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Deserialize(Engine::ISerializer& serializer) override;
    static constexpr float SilentBelow = 0.001f;
    static constexpr float FullAbove = 0.985f;

    void Initialize() override;
    void Update() override;

    float LeftEdge() const;

    std::string varName;
    float colliderSize = 1.0f;
    float volume = 0.0f;
    uint32_t controllingType = 1;

    Engine::TransformComp* knob = nullptr; // not owned
    float width = 0.0f;
    bool reported = false;

  protected:
    bool UsesBody() const override { return false; }
    void ForgetDeleted(const Engine::IBase* object) override;
};

} // namespace Game
