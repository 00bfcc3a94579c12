/*
 * Moves and scales a transform by a share of what its target did since the previous update,
 * measured from a stored baseline: the target's last seen placement. Initialize finds the target
 * through SetTarget, which sets the baseline, and may then replace that with one read from a file,
 * so reading has to come first. Update applies the difference and moves the baseline on. Both
 * event handlers are live from construction to destruction, so they may run before Initialize.
 */
#include "engine/logic/FollowTransform.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SetTransformEvent.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::FollowTransform, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Engine::FollowTransform, Engine::TransformComp);

namespace
{
constexpr const char* LastSeenKey = "Last_seen_tr";
}

FollowTransform::FollowTransform()
{
    EventHandler::Instance()->Register(this, &FollowTransform::OnSetTransform);
    EventHandler::Instance()->Register(this, &FollowTransform::OnObjectDeleted);
}

FollowTransform::~FollowTransform()
{
    EventHandler::Instance()->UnregisterAll(this);
}

void FollowTransform::Initialize()
{
    transform = owner ? owner->GetComponent<TransformComp>() : nullptr;
    SetTarget(targetName);
    if (!target)
        Console::Out() << "FollowTransform needs a target to follow!\n";
    else if (resumeSeen && !owner->GetComponent<Camera>())
    {
        // Replaces the baseline SetTarget has just taken, so the first Update also applies the
        // target's way from its saved place to its present one: saved at x 100, now at 0, a factor
        // of 0.5 moves this object by -50.
        lastTranslation = savedTranslation;
        lastScale = savedScale;
    }
    // Cleared even when unused, so a later Initialize does not go back to the same saved
    // placement.
    resumeSeen = false;
}

void FollowTransform::SetTarget(const std::string& targetPath)
{
    if (!transform && owner)
        transform = owner->GetComponent<TransformComp>();
    // Dropped before the lookup, so an empty or unknown path, or an object without a transform,
    // ends the following.
    target = nullptr;
    if (targetPath.empty())
        return;
    GameObject* object = Scene::Instance()->FindObject(targetPath);
    TransformComp* t = object ? object->GetComponent<TransformComp>() : nullptr;
    if (!t)
        return;
    if (t == transform)
    {
        // The target stays null as well; SetTarget clears this flag only when it finds a different
        // transform.
        selfTarget = true;
        return;
    }
    target = t;
    selfTarget = false;
    seenTarget = true;
    if (const Camera* camera = object->GetComponent<Camera>())
    {
        // A camera is measured from its start placement, not its present one, so the first Update
        // catches up with what it has moved since: started at 0, now at 30, a factor of 0.5 adds
        // 15.
        lastTranslation = {camera->gameStartTransform.translateX, camera->gameStartTransform.translateY};
        lastScale = {camera->gameStartTransform.scaleX, camera->gameStartTransform.scaleY};
    }
    else
    {
        lastTranslation = {t->local.translateX, t->local.translateY};
        lastScale = {t->local.scaleX, t->local.scaleY};
    }
}

void FollowTransform::Update()
{
    if (selfTarget || !target || !transform)
        return;
    const Transform2D& t = target->local;
    Transform2D& own = transform->local;
    // Adds a difference instead of setting a position, so the object's own offset is kept: a
    // target going from 10 to 14 with a factor of 0.25 adds 1.
    own.translateX += translateFactor.x * (t.translateX - lastTranslation.x);
    own.translateY += translateFactor.y * (t.translateY - lastTranslation.y);
    own.scaleX += scaleFactor.x * (t.scaleX - lastScale.x);
    own.scaleY += scaleFactor.y * (t.scaleY - lastScale.y);
    // Moved on whatever the factors are, so a factor raised from 0 later causes no jump.
    lastTranslation = {t.translateX, t.translateY};
    lastScale = {t.scaleX, t.scaleY};
}

// Takes over place and scale but leaves rotation alone. The baseline is untouched, so the next
// Update still adds the target's latest movement on top.
void FollowTransform::OnSetTransform(const SetTransformEvent& event)
{
    if (!transform && owner)
        transform = owner->GetComponent<TransformComp>();
    if (!transform)
        return;
    transform->local.translateX = event.transform.translateX;
    transform->local.translateY = event.transform.translateY;
    transform->local.scaleX = event.transform.scaleX;
    transform->local.scaleY = event.transform.scaleY;
}

void FollowTransform::OnObjectDeleted(const ObjectDeletedEvent& event)
{
    if (target && event.object == target)
        target = nullptr;
}

void FollowTransform::Describe(PropertyVisitor& visitor)
{
    // What a copy's target was last seen doing is its own to find.
    static const MemberProperty<FollowTransform> lastSeen(&FollowTransform::ReadLastSeen,
                                                          &FollowTransform::WriteLastSeen);
    DescribeEnabled(visitor);
    visitor.Value("Target_name", targetName);
    visitor.Value("Translate_factor", translateFactor);
    visitor.Value("Scale_factor", scaleFactor);
    visitor.Custom(LastSeenKey, *this, lastSeen);
}

void FollowTransform::ReadLastSeen(ISerializer& serializer, const char* key)
{
    // Without the key resumeSeen stays as it was, and Initialize keeps the baseline from
    // SetTarget.
    if (serializer.GetChild(key))
    {
        Transform2D seen;
        serializer.ReadTransform(key, &seen);
        savedTranslation = {seen.translateX, seen.translateY};
        savedScale = {seen.scaleX, seen.scaleY};
        resumeSeen = true;
    }
}

void FollowTransform::WriteLastSeen(ISerializer& serializer, const char* key)
{
    // Not before the target was found: the values would be no placement of it.
    if (seenTarget && target)
    {
        Transform2D seen;
        seen.translateX = lastTranslation.x;
        seen.translateY = lastTranslation.y;
        seen.scaleX = lastScale.x;
        seen.scaleY = lastScale.y;
        serializer.WriteTransform(key, &seen);
    }
}

} // namespace Engine
