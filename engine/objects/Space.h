#pragma once
#include "engine/objects/GameObject.h"

#include <cstdint>
#include <set>

namespace Engine
{

class TransformComp;
class RenderComp;
class Camera;

/// Orders render components for drawing; defined with the render components.
struct RenderOrder
{
    bool operator()(const RenderComp* a, const RenderComp* b) const;
};

/// A layer of the scene: a named game object whose children are the layer's top-level objects.
/// Transforms, render components and cameras of its object tree register here when they initialise.
/// Its type record names IBase as base, so a space is never accepted as a component.
class Space : public GameObject
{
    ENGINE_TYPE(Engine::Space, IBase)
  public:
    ~Space() override;
    void Describe(PropertyVisitor& visitor) override;
    /// Announces the space with SpaceLoadedEvent once it is read.
    void Deserialize(ISerializer& serializer) override;
    void Serialize(ISerializer& serializer) override { Component::Serialize(serializer); }
    Component* CloneComponent() override;
    void Destroy() override;

    uint32_t layer = 0;
    bool inScene = false;
    std::set<TransformComp*> transforms;
    std::set<RenderComp*, RenderOrder> renderComponents;
    std::set<Camera*> cameras;
};

} // namespace Engine
