#pragma once
#include "engine/core/Matrix4.h"
#include "engine/objects/Component.h"
#include "engine/core/Transform2D.h"

#include <vector>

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

    /// A still transform promises that its pose changes only where Moved() is called after the change
    /// (a level's scenery): what keeps track of poses (the graphics' sprite index) then stops looking
    /// at it every frame. Off by default; read from the optional "Still" flag of its data.
    void SetStill(bool on);
    bool IsStill() const { return still; }
    /// Says that a still transform's pose (or its object's mesh) has just changed; nothing for others.
    void Moved()
    {
        if (still)
            movedStill.push_back(this);
    }
    /// The still transforms said to have moved since ForgetStillMoves (possibly gone since: to be
    /// compared, never followed).
    static const std::vector<const TransformComp*>& StillMoves() { return movedStill; }
    static void ForgetStillMoves() { movedStill.clear(); }

    Space* space = nullptr;
    Transform2D local;
    TransformComp* parent = nullptr; // not owned

  private:
    bool still = false;
    inline static std::vector<const TransformComp*> movedStill;
};

} // namespace Engine
