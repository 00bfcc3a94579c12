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
    if (!owner)
        return;
    if (GameObject* top = owner->GetRoot())
        if (top->GetType()->DerivesFrom(&Space::typeRecord))
        {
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

void TransformComp::Deserialize(ISerializer& serializer)
{
    serializer.ReadTransform("Local", &local);
    bool isStill = still;
    serializer.ReadBool("Still", &isStill);
    SetStill(isStill);
}

void TransformComp::Serialize(ISerializer& serializer)
{
    serializer.WriteTransform("Local", &local);
    // Only when set: the files of everything else stay as they were.
    if (still)
        serializer.WriteBool("Still", &still);
}

Component* TransformComp::CloneComponent()
{
    auto* copy = static_cast<TransformComp*>(Component::CloneComponent());
    if (copy)
    {
        copy->local = local;
        copy->parent = parent;
        copy->still = still;
    }
    return copy;
}

Transform2D TransformComp::GetWorldTransform() const
{
    Transform2D w = local;
    // The chain is bounded by the object tree, which AddChild keeps acyclic.
    for (const TransformComp* p = parent; p; p = p->parent)
    {
        const Transform2D& l = p->local;
        const float c = std::cos(l.rotation);
        const float s = std::sin(l.rotation);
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

Matrix4 TransformComp::GetWorldMatrix() const
{
    const Transform2D w = GetWorldTransform();
    const float c = std::cos(w.rotation);
    const float s = std::sin(w.rotation);
    Matrix4 m;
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
