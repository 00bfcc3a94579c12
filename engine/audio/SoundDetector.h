#pragma once
#include "engine/logic/LogicComp.h"

#include <string>

namespace Engine
{

class CollisionStartedEvent;
class SoundEmitter;

/// Makes its object's emitter play once when the object named `StargetPath` starts touching it,
/// sensor against sensor: the emitter's own track when `SSpecified` is empty, that track otherwise.
/// Changing `SSpecified` arms it again. `emitter` is the owner's, not owned, null without one.
class SoundDetector : public LogicComp
{
    ENGINE_TYPE(Engine::SoundDetector, LogicComp)
  public:
    ~SoundDetector() override;

    void Initialize() override;
    void Update() override;
    void Shutdown() override;
    void Describe(PropertyVisitor& visitor) override;

    void OnCollisionStarted(const CollisionStartedEvent& event);

    SoundEmitter* emitter = nullptr;
    std::string StargetPath;
    std::string SSpecified;
    std::string armedTrack;
    bool played = false;

  private:
    void Arm();
};

} // namespace Engine
