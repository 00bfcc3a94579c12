/*
 * Holds an object's placement relative to its parent and derives world and drawing placements from
 * it. Initialize registers the transform with the space at the root of its tree and links it to
 * the transform of the owner's parent; Shutdown undoes the registration. Both world and draw
 * queries go through Compose, which climbs the parent links. KeepStepPose stores the placement at
 * the start of a step, and GetDrawLocal blends from there to the current one by drawAlpha.
 */
#include "engine/objects/TransformComp.h"

#include "engine/objects/CreatorTable.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Space.h"
#include "engine/serialization/ISerializer.h"

#include <cmath>

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::TransformComp, Engine::Factory);

void TransformComp::Initialize()
{
    // Drawing uses the plain local placement until KeepStepPose runs again, so no blend starts
    // from a pose kept before this initialisation.
    hasStepPose = false;
    if (!owner)
        return;
    if (GameObject* top = owner->GetRoot())
        if (top->GetType()->DerivesFrom(&Space::typeRecord))
        {
            // The type check just above makes this cast valid; under any other root the transform
            // is not registered.
            space = static_cast<Space*>(top);
            space->transforms.insert(this);
        }
    if (owner->owner)
        if (auto* t = owner->owner->GetComponent<TransformComp>())
            parent = t;
}

void TransformComp::Shutdown()
{
    if (space)
    {
        space->transforms.erase(this);
        space = nullptr;
    }
}

void TransformComp::SetOwner(GameObject* newOwner)
{
    GameObject* before = owner;
    Component::SetOwner(newOwner);
    // The owner is compared after the base call, so the parent is looked up only when the owner
    // really changed.
    if (owner != before && owner && owner->owner)
        if (auto* t = owner->owner->GetComponent<TransformComp>())
            parent = t;
}

void TransformComp::SetStill(bool on)
{
    if (on == still)
        return;
    // Whatever watched it before must learn of the change either way.
    still = true;
    Moved();
    still = on;
}

void TransformComp::Describe(PropertyVisitor& visitor)
{
    static const MemberProperty<TransformComp> stillFlag(
        &TransformComp::ReadStill, &TransformComp::WriteStill, &TransformComp::CopyStill);
    visitor.Value("Local", local);
    visitor.Custom("Still", *this, stillFlag);
    // A copy sits under the same parent until it is placed under another.
    visitor.Copied(parent);
}

void TransformComp::ReadStill(ISerializer& serializer, const char* key)
{
    bool isStill = still;
    serializer.ReadBool(key, &isStill);
    SetStill(isStill);
}

void TransformComp::WriteStill(ISerializer& serializer, const char* key)
{
    // Only when set: the files of everything else stay as they were.
    if (still)
        serializer.WriteBool(key, &still);
}

void TransformComp::CopyStill(const TransformComp& from)
{
    // Sets the flag directly, without the Moved call that SetStill makes.
    still = from.still;
}

Transform2D TransformComp::Compose(Transform2D w, bool drawn) const
{
    // The chain is bounded by the object tree, which AddChild keeps acyclic.
    for (const TransformComp* p = parent; p; p = p->parent)
    {
        // When drawing, each ancestor is blended too, so a child stays attached to a moving parent
        // between steps.
        const Transform2D l = drawn ? p->GetDrawLocal() : p->local;
        const float c = std::cos(l.rotation);
        const float s = std::sin(l.rotation);
        // Scales, rotates, then translates by the ancestor. A point (1, 0) under scale 2, a
        // quarter turn and translation (5, 0) becomes (5, 2). Both results need the old
        // translation, so it is overwritten only after x and y are known.
        const float x = c * l.scaleX * w.translateX - s * l.scaleY * w.translateY + l.translateX;
        const float y = s * l.scaleX * w.translateX + c * l.scaleY * w.translateY + l.translateY;
        w.scaleX *= l.scaleX;
        w.scaleY *= l.scaleY;
        w.rotation += l.rotation;
        w.translateX = x;
        w.translateY = y;
    }
    return w;
}

Transform2D TransformComp::GetWorldTransform() const
{
    return Compose(local, false);
}

Matrix4 TransformComp::GetWorldMatrix() const
{
    return MatrixOf(GetWorldTransform());
}

void TransformComp::KeepStepPose()
{
    stepPose = local;
    hasStepPose = true;
}

Transform2D TransformComp::GetDrawLocal() const
{
    const float t = drawAlpha;
    // Written as a negated comparison so that a NaN alpha also ends here, with the current
    // placement.
    if (!hasStepPose || !(t < 1.0f) || stepPose == local)
        return local;
    const float dx = local.translateX - stepPose.translateX;
    const float dy = local.translateY - stepPose.translateY;
    // A move longer than JumpDistance is shown at its end point at once instead of sweeping across
    // the gap; a NaN distance takes the same way out.
    if (!(dx * dx + dy * dy <= JumpDistance * JumpDistance))
        return local;
    const float u = t > 0.0f ? t : 0.0f;
    constexpr float Turn = 6.283185307179586f;
    // The shorter way round, whatever whole turns lie between the two angles.
    const float turned = std::remainder(local.rotation - stepPose.rotation, Turn);
    Transform2D drawn;
    drawn.translateX = stepPose.translateX + dx * u;
    drawn.translateY = stepPose.translateY + dy * u;
    drawn.scaleX = stepPose.scaleX + (local.scaleX - stepPose.scaleX) * u;
    drawn.scaleY = stepPose.scaleY + (local.scaleY - stepPose.scaleY) * u;
    // From 3.0 to -3.0 the difference of -6.0 becomes about +0.283, so halfway is about 3.142 and
    // not a swing back through 0.
    drawn.rotation = stepPose.rotation + turned * u;
    return drawn;
}

Transform2D TransformComp::GetDrawTransform() const
{
    return Compose(GetDrawLocal(), true);
}

Matrix4 TransformComp::GetDrawMatrix() const
{
    return MatrixOf(GetDrawTransform());
}

Matrix4 TransformComp::MatrixOf(const Transform2D& w)
{
    const float c = std::cos(w.rotation);
    const float s = std::sin(w.rotation);
    Matrix4 m;
    // Listed row by row with the translation last in the first two rows; x and y follow the same
    // formula as in Compose, and z passes through unchanged.
    m.m = {c * w.scaleX,
           -s * w.scaleY,
           0,
           w.translateX,
           s * w.scaleX,
           c * w.scaleY,
           0,
           w.translateY,
           0,
           0,
           1,
           0,
           0,
           0,
           0,
           1};
    return m;
}

} // namespace Engine
