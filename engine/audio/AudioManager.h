#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"

namespace Engine
{

class TransformComp;

/// Plays the sound emitters, places the listener and applies the master and effects volumes.
class AudioManager : public ISystem, public ISingleton<AudioManager>
{
    ENGINE_TYPE(Engine::AudioManager, ISystem)
public:
    void Initialize() override;
    void Shutdown() override;
    void Update() override {}

    TransformComp* listener = nullptr; // not owned
    float masterVolume = 1.1f;
    float sfxVolume = 1.0f;
    bool volumesApplied = false;
};

} // namespace Engine
