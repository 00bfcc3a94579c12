#pragma once
#include "engine/core/Transform2D.h"
#include "engine/logic/LogicComp.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class Rigidbody;
class TransformComp;

/// Plays a list of keyframes (translation, scale, rotation) in a loop or back and forth ("PingPong"),
/// once when "PlayOnce" is set with "PingPong". Without a Rigidbody it writes the transform; with one
/// it makes the body kinematic and drives it by velocity, so that what stands on it is carried.
class InterpolationTransform : public LogicComp
{
    ENGINE_TYPE(Engine::InterpolationTransform, LogicComp)
  public:
    struct Keyframe
    {
        Transform2D transform;
        int32_t lerpMode = 1;
        float delay = 0.0f;
        float maxTime = 1.0f;
        float startTime = 0.0f;
    };
    /// Longest list of keyframes a file may hold.
    static constexpr size_t MaxFrames = 4096;

    void Initialize() override;
    void Shutdown() override {}
    void Update() override;
    void Describe(PropertyVisitor& visitor) override;

    std::vector<Keyframe> frames;
    float time = 0.0f;
    int32_t current = 0;
    int32_t next = 1;
    bool reversing = false;
    float delay = 0.0f;
    float delayTimer = 0.0f;
    bool restartDelay = false;
    Rigidbody* rigidbody = nullptr;
    TransformComp* transform = nullptr;
    bool pingPong = true;
    bool playOnce = false;

  private:
    void StopBody();
    /// The keys of one keyframe node, in file order.
    static void DescribeFrame(PropertyVisitor& visitor, Keyframe& frame);
    void ReadFrames(ISerializer& serializer, const char* key);
    void WriteFrames(ISerializer& serializer, const char* key);
    void CopyFrames(const InterpolationTransform& from);
};

} // namespace Engine
