#pragma once
#include "engine/core/Matrix4.h"
#include "engine/objects/Component.h"
#include "engine/core/Transform2D.h"

namespace Engine
{

class Space;

/// A game object's placement relative to its parent object's transform. World placement composes the
/// local transform with every ancestor's. Registers with the space at the root of its object tree.
class TransformComp : public Component
{
    ENGINE_TYPE(Engine::TransformComp, Component)
  public:
    void Initialize() override;
    void Shutdown() override;
    void SetOwner(GameObject* newOwner) override;
    void Deserialize(ISerializer& serializer) override;
    void Serialize(ISerializer& serializer) override;
    Component* CloneComponent() override;

    Transform2D GetWorldTransform() const;
    Matrix4 GetWorldMatrix() const;

    Space* space = nullptr;
    Transform2D local;
    TransformComp* parent = nullptr; // not owned
};

} // namespace Engine
