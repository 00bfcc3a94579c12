#pragma once
#include "engine/audio/Channel.h"
#include "engine/logic/LogicComp.h"

#include <string>

namespace Engine
{

class TransformComp;

/// Plays one track at its object's position, attenuated between `Minimum_Distance` (full volume)
/// and `Maximum_Distance` (where attenuation stops). Listed with the audio manager from construction
/// to shutdown or destruction. `transform` is the owner's, not owned.
class SoundEmitter : public LogicComp
{
    ENGINE_TYPE(Engine::SoundEmitter, LogicComp)
  public:
    SoundEmitter();
    ~SoundEmitter() override;

    void Initialize() override;
    /// Restarts the track when `Track` changed since the last update, then follows the transform.
    void Update() override;
    void Shutdown() override;
    void Deserialize(ISerializer& serializer) override;
    void Describe(PropertyVisitor& visitor) override;

    /// Game code may drive it directly (pause, loop count, playing state).
    Channel channel;
    float Volume = 1.0f;
    bool Looping = false;
    bool Paused = true;
    TransformComp* transform = nullptr;
    /// Path of the track to play; empty plays nothing.
    std::string Track;
    std::string lastTrack;
    float Minimum_Distance = 1.0f;
    float Maximum_Distance = 4.0f;
    /// Volume category: 0 effects, 1 master, anything else neither.
    int Type = 0;
};

} // namespace Engine
