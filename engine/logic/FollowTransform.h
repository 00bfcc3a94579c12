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
    void Deserialize(ISerializer& serializer) override;
    void Serialize(ISerializer& serializer) override;
    Component* CloneComponent() override;

    TransformComp* target = nullptr;
    TransformComp* transform = nullptr;
    bool selfTarget = false;
    Vec2 lastTranslation;
    Vec2 lastScale;
    Vec2 translateFactor;
    Vec2 scaleFactor;
    std::string targetName;
};

} // namespace Engine
