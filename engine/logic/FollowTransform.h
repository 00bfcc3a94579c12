#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

#include <string>

namespace Engine
{

class ObjectDeletedEvent;
class SetTransformEvent;
class TransformComp;

/// Copies a fraction of another object's movement and scaling every frame ("Translate_factor",
/// "Scale_factor": 1 moves exactly with the target, 0 keeps still): parallax layers that follow the
/// camera. The target, found by path at Initialize, is not owned; naming the own object turns
/// following off.
/// A follower written after it has found its target also writes the target placement it last saw
/// ("Last_seen_tr"). Read back (a checkpoint save), the follower keeps its saved place and resumes
/// from that placement, so the camera moving back to its start on load takes the layer back by the
/// same fraction: the layer stands where walking there would have put it. A follower that is a
/// camera itself is put back at its own start by every read, and starts afresh.
class FollowTransform : public LogicComp
{
    ENGINE_TYPE(Engine::FollowTransform, LogicComp)
  public:
    FollowTransform();
    ~FollowTransform() override;

    void Initialize() override;
    void Shutdown() override {}
    void Update() override;
    void SetTarget(const std::string& targetPath);
    void OnSetTransform(const SetTransformEvent& event);
    /// A deleted target is let go of (following stops).
    void OnObjectDeleted(const ObjectDeletedEvent& event);
    void Describe(PropertyVisitor& visitor) override;

    TransformComp* target = nullptr;
    TransformComp* transform = nullptr;
    bool selfTarget = false;
    Vec2 lastTranslation;
    Vec2 lastScale;
    Vec2 translateFactor;
    Vec2 scaleFactor;
    std::string targetName;

  private:
    void ReadLastSeen(ISerializer& serializer, const char* key);
    void WriteLastSeen(ISerializer& serializer, const char* key);

    /// A target was found: the last seen values are the target's, worth writing.
    bool seenTarget = false;
    /// The file gave the target placement last seen before it was written.
    bool resumeSeen = false;
    Vec2 savedTranslation;
    Vec2 savedScale;
};

} // namespace Engine
