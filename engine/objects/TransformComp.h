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
///
/// Drawing places the object between its last two step poses: each simulation step begins by keeping
/// every transform's local placement (KeepStepPose), and the Draw accessors blend from that to the
/// placement now by drawAlpha. Everything that moves during steps (bodies, the camera, followers,
/// interpolated transforms) is blended alike, so nothing shifts against anything else. At drawAlpha 1
/// the Draw accessors give exactly what the World ones do.
class TransformComp : public Component
{
    ENGINE_TYPE(Engine::TransformComp, Component)
  public:
    void Initialize() override;
    void Shutdown() override;
    void SetOwner(GameObject* newOwner) override;
    void Describe(PropertyVisitor& visitor) override;

    Transform2D GetWorldTransform() const;
    Matrix4 GetWorldMatrix() const;

    /// Keeps the local placement as the pose the step beginning now starts from.
    void KeepStepPose();
    /// The local placement drawn now: between the step pose kept and the placement now. One created
    /// during the step, or one that jumped further than JumpDistance in it (a respawn, a teleporter),
    /// is drawn where it is.
    Transform2D GetDrawLocal() const;
    /// The world placement drawn now: GetDrawLocal composed with every ancestor's.
    Transform2D GetDrawTransform() const;
    Matrix4 GetDrawMatrix() const;
    static Matrix4 MatrixOf(const Transform2D& world);

    /// Where drawing stands between the last two steps: 0 at the kept step pose, 1 at the placement
    /// now. The frame loop sets it before drawing.
    inline static float drawAlpha = 1.0f;
    /// A move within one step further than this (in world units) is a jump, never blended.
    static constexpr float JumpDistance = 2.0f;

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
    /// The local placement when the last step began (valid once a step has begun since Initialize).
    Transform2D stepPose;
    bool hasStepPose = false;

  private:
    void ReadStill(ISerializer& serializer, const char* key);
    void WriteStill(ISerializer& serializer, const char* key);
    void CopyStill(const TransformComp& from);
    Transform2D Compose(Transform2D w, bool drawn) const;
    bool still = false;
    inline static std::vector<const TransformComp*> movedStill;
};

} // namespace Engine
