/*
 * Turns physics contacts into changes of the motion state that the controller's other parts read
 * each frame. Started looks at the object met first, then at the foot sensor, strokes, platforms,
 * slopes and finally the force of the impact. Ended takes back what the foot sensor counted, and
 * BodyDestroyed drops pointers to a body that is going away. The foot and platform counts go up in
 * Started and down in Ended, so a change to the conditions in one usually needs the same change in
 * the other.
 */
#include "game/player/PlayerContacts.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/CollisionEndedEvent.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "game/drawing/BouncyBehaviour.h"
#include "game/drawing/IFeatherHolder.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerEnding.h"
#include "game/player/PlayerFeathers.h"
#include "game/player/PlayerJump.h"
#include "game/player/PlayerLife.h"
#include "game/player/PlayerMath.h"
#include "game/player/PlayerMotion.h"
#include "game/player/PlayerSlope.h"
#include "game/player/PlayerStateNames.h"
#include "game/player/PlayerTuning.h"
#include "game/player/TouchedStrokes.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace Game
{

namespace
{
/// The name without its last "_" and what follows it.
std::string_view NameStem(const std::string& name)
{
    // "DeadZone_12" gives "DeadZone", but "DeadZone_1_2" gives "DeadZone_1", which matches no name
    // below. The view points into the caller's string, so that string must outlive it.
    const size_t cut = name.rfind('_');
    return cut == std::string::npos ? std::string_view(name) : std::string_view(name).substr(0, cut);
}
} // namespace

bool PlayerContacts::MeetObject(const Engine::CollisionStartedEvent& event)
{
    Engine::GameObject* object = event.otherObject;
    // A contact without an object still counts as ground, platform or impact, so the reading goes
    // on.
    if (!object)
        return true;
    const std::string_view stem = NameStem(object->name);
    if (stem == "DeadZone")
    {
        parts.life.Kill(Death::Instant);
        return false;
    }
    // Several of the character's fixtures can touch one feather. Take marks it before it is
    // counted, so the next contact finds it taken.
    if (stem == "FeatherPower" && !parts.feathers.Taken(*object))
    {
        parts.feathers.Take(*object);
        parts.holder.GainFeather();
    }
    if (object->GetComponent<BouncyBehaviour>())
    {
        // PlayerGravity::Hold damps the velocity each frame while this is set. It stays set after
        // the contact ends, until an object without the behaviour is met; a contact with no object
        // leaves it as it was.
        parts.motion.bounceDamping = true;
        parts.animator.Request(PlayerStateNames::Jump(), &PlayerStateNames::DanceJump());
    }
    else
        parts.motion.bounceDamping = false;
    return true;
}

void PlayerContacts::MeetByFoot(b2Body* otherBody, bool otherIsSensor)
{
    PlayerMotion& motion = parts.motion;
    if (otherBody->GetType() == b2_staticBody && !otherIsSensor)
    {
        parts.body.SetGravityScale(static_cast<float>(motion.gravitySign));
        parts.jump.Land();
        motion.slopeAngle = 0.0f;
        // Landing asks for no idle animation while the character is dead or scripted, so a death
        // or a cutscene keeps its own.
        if (!parts.life.Dead() && !motion.scripted)
            parts.animator.Request(PlayerStateNames::Idle(), &PlayerStateNames::DanceIdle());
    }
    if (!otherIsSensor)
    {
        // Solid bodies of every type count here, not just static ones. A count is kept because the
        // feet can rest on two fixtures at once: leaving one takes it from 2 to 1 and the
        // character stays grounded.
        ++motion.footContacts;
        if (motion.footContacts > 0)
            motion.inAir = false;
    }
}

// A dynamic body is judged by relative speed, a static one by the character's own speed, and a
// kinematic one never kills. With a dying velocity of 10, falling at 6 onto a static body is
// survived, while meeting a dynamic body that rises at 5 gives 11 and kills. A speed equal to the
// limit does not kill.
void PlayerContacts::CheckImpact(const Engine::CollisionStartedEvent& event)
{
    const b2Body* otherBody = event.otherFixture->GetBody();
    // The speeds when the contact began: the step has since resolved the impact.
    const Engine::Vec2 seen =
        event.ownFixture->GetBody() == parts.body.Body() ? event.ownVelocity : event.otherVelocity;
    const b2Vec2 ownVelocity(seen.x, seen.y);
    const b2Vec2 otherVelocity(event.otherVelocity.x, event.otherVelocity.y);
    const float dyingVelocity = parts.tuning.dyingVelocity;
    bool killed = false;
    if (otherBody->GetType() == b2_dynamicBody)
        killed = PlayerMath::Length(otherVelocity - ownVelocity) > dyingVelocity;
    else if (otherBody->GetType() == b2_staticBody)
        killed = PlayerMath::Length(ownVelocity) > dyingVelocity;
    if (killed)
        parts.life.Kill(Death::Animated);
}

void PlayerContacts::Started(const Engine::CollisionStartedEvent& event)
{
    b2Body* body = parts.body.Body();
    b2Fixture* own = event.ownFixture;
    b2Fixture* other = event.otherFixture;
    if (!body || !own || !other || (own->GetBody() != body && other->GetBody() != body))
        return;
    b2Body* otherBody = other->GetBody();
    // A dead zone has already killed the character, so the contact is not also counted as ground
    // or judged as an impact.
    if (!MeetObject(event))
        return;
    const b2Fixture* footSensor = parts.body.FootSensor();
    const bool byFoot = footSensor && own == footSensor;
    if (byFoot)
        MeetByFoot(otherBody, other->IsSensor());
    // Only a sensor of the character tracks strokes, and only bodies whose object is in the stroke
    // list; other dynamic objects are left out.
    if (otherBody->GetType() == b2_dynamicBody && own->IsSensor() && event.otherObject)
        if (const auto* strokes = parts.body.Strokes(); strokes && strokes->Contains(event.otherObject))
            parts.strokes.Track(otherBody, byFoot);
    PlayerMotion& motion = parts.motion;
    if (byFoot && otherBody->GetType() == b2_kinematicBody)
    {
        // The platform met last becomes the one that carries the character.
        ++motion.platformContacts;
        if (motion.platformContacts > 0)
            motion.platformBody = otherBody;
    }
    if (own->GetType() == b2Shape::e_circle && own->GetBody() == body && !other->IsSensor() &&
        event.manifold && PlayerSlope::MeetsASide(other, event.manifold->localNormal))
    {
        // The manifold's normal is in local coordinates, so the other object's rotation goes along
        // with it; it counts as 0 without a transform.
        float otherRotation = 0.0f;
        if (event.otherObject)
            if (const auto* t = event.otherObject->GetComponent<Engine::TransformComp>())
                otherRotation = t->local.rotation;
        PlayerSlope::ReadNormal(motion, event.manifold->localNormal, otherRotation);
    }
    // No impact can kill once the level's ending plays.
    if (!other->IsSensor() && !PlayerEnding::LevelEnding())
        CheckImpact(event);
}

void PlayerContacts::Ended(const Engine::CollisionEndedEvent& event)
{
    b2Body* body = parts.body.Body();
    b2Fixture* own = event.ownFixture;
    b2Fixture* other = event.otherFixture;
    if (!body || !own || !other || own->GetBody() != body)
        return;
    b2Body* otherBody = other->GetBody();
    PlayerMotion& motion = parts.motion;
    const b2Fixture* footSensor = parts.body.FootSensor();
    const bool byFoot = footSensor && own == footSensor;
    if (byFoot && !other->IsSensor())
    {
        --motion.footContacts;
        // The count is held at zero, since Initialize may have reset it or a start may have gone
        // uncounted. Left at -1, the next landing would only bring it to 0 and the character would
        // stay in the air.
        if (motion.footContacts <= 0)
        {
            motion.footContacts = 0;
            motion.inAir = true;
            motion.slopeAngle = 0.0f;
        }
    }
    if (byFoot && otherBody->GetType() == b2_kinematicBody)
    {
        // The platform is kept until the last platform contact ends; after that Update no longer
        // carries the character along.
        --motion.platformContacts;
        if (motion.platformContacts <= 0)
        {
            motion.platformContacts = 0;
            motion.platformVelocity = {};
            motion.platformBody = nullptr;
        }
    }
    if (otherBody->GetType() == b2_dynamicBody)
        parts.strokes.EndContact(otherBody);
}

void PlayerContacts::BodyDestroyed(b2Body* destroyed)
{
    if (!destroyed)
        return;
    parts.strokes.Forget(destroyed);
    PlayerMotion& motion = parts.motion;
    // The count is reset by hand along with the pointer, so nothing reads the velocity of a
    // destroyed body on the next frame.
    if (motion.platformBody == destroyed)
    {
        motion.platformBody = nullptr;
        motion.platformContacts = 0;
        motion.platformVelocity = {};
    }
    if (parts.body.Body() == destroyed)
    {
        // The character's own body: its fixtures go with it.
        parts.body.ForgetFixtures();
        parts.strokes.Clear();
    }
}

} // namespace Game
