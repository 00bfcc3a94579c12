/*
 * Runs the character's frame and hands each event to the part that deals with it. The parts share
 * one motion state: contacts and drawing events write it between frames, and Update reads and
 * changes it in a fixed order of gravity, driving or respawning, end zone, strokes and platform.
 * Initialize prepares the body once, while companions are looked up again on every Update.
 */
#include "game/player/PlayerController.h"

#include "engine/core/Console.h"
#include "engine/core/TypeRegistry.h"
#include "engine/events/EventHandler.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/BodyDestroyedEvent.h"
#include "engine/physics/CollisionEndedEvent.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/Rigidbody.h"
#include "game/drawing/EndedDrawing.h"
#include "game/drawing/StartedDrawing.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerKeys.h"
#include "game/player/PlayerMath.h"
#include "game/player/PlayerStateNames.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PlayerController, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::PlayerController, Engine::Rigidbody);

// Events can arrive from here on, before Initialize has run; the contact handlers return early
// while there is no body.
PlayerController::PlayerController()
{
    Engine::EventHandler* events = Engine::EventHandler::Instance();
    events->Register(this, &PlayerController::OnStartedDrawing);
    events->Register(this, &PlayerController::OnEndedDrawing);
    events->Register(this, &PlayerController::OnCollisionStarted);
    events->Register(this, &PlayerController::OnCollisionEnded);
    events->Register(this, &PlayerController::OnBodyDestroyed);
    events->Register(this, &PlayerController::OnObjectDeleted);
}

PlayerController::~PlayerController()
{
    // The registrations point at this object, so they must go before it does.
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void PlayerController::FindCompanions()
{
    body.FindCompanions(owner);
    animator.FindMachine(owner);
}

void PlayerController::Initialize()
{
    if (!owner)
        return;
    FindCompanions();
    motion.slopeAngle = 0.0f;
    motion.footContacts = 0;
    if (!body.Prepare())
    {
        // The respawn point stays unset in this case, and Update stops early for as long as no
        // body is found.
        Engine::Console::Out() << "PlayerController on " << owner->name << " has no body to drive\n";
        return;
    }
    // A character read from a file stands upright: its shapes are built upright from its colliders,
    // and a gravity zone it stands in turns it over again as its body touches the zone. A save made
    // while it was turned over elsewhere (the checkpoint a respawn saves, before the zone it died in
    // has let it go) must not bring it back drawn upside down under ordinary gravity.
    if (Engine::TransformComp* transform = body.Transform(); !motion.gravityInverted && transform)
        transform->local.scaleY = std::abs(transform->local.scaleY);
    // The respawn point starts where the body stands, until a checkpoint moves it.
    const b2Vec2 p = body.Body()->GetPosition();
    life.StartAt({p.x, p.y});
}

void PlayerController::Update()
{
    // Looked up afresh: a companion removed since Initialize is never used.
    if (owner)
        FindCompanions();
    if (PlayerInput::CelebratePressed())
        animator.Request(PlayerStateNames::Celebration());
    // The walk needs a frame of its own each time. CheckZone runs later in Update, so the frame
    // that enters the zone only sets the flags and the walk starts on the next one.
    if (ending.ZoneReached() && motion.scripted && PlayerEnding::LevelEnding())
        ending.Run();
    if (animator.Machine())
        PlayerInput::ReadDrawingButton(motion.drawing);
    // Hold multiplies by this sign, so it must be read first; a flip made since the last frame
    // takes effect here.
    gravity.ReadSign();
    if (!body.Body())
        return;
    gravity.Hold();
    // A dead character only waits for its respawn; a scripted one, or one on the title menu,
    // ignores the run and jump keys.
    if (life.Dead())
        life.RespawnWhenDead();
    else if (!motion.scripted && !PlayerInput::OnTitleMenu())
        Drive();
    ending.CheckZone();
    if (PlayerInput::RespawnPressed() && !PlayerInput::OnTitleMenu())
        life.Respawn();

    b2Body* b = body.Body();
    if (!b)
        return;
    strokes.Push(b->GetLinearVelocity(), motion, tuning);
    // A standing character is carried only by a platform faster than itself: at platform speed 3
    // and own speed 1 it takes the platform's velocity, at equal speeds it keeps its own.
    if (motion.platformBody && !motion.moving)
    {
        const b2Vec2 pv = motion.platformBody->GetLinearVelocity();
        if (PlayerMath::Length(pv) > PlayerMath::Length(b->GetLinearVelocity()))
            body.SetVelocity(pv.x, pv.y);
    }
}

void PlayerController::Drive()
{
    if (motion.platformBody)
    {
        const b2Vec2 pv = motion.platformBody->GetLinearVelocity();
        motion.platformVelocity = {pv.x, pv.y};
    }
    else
        motion.platformVelocity = {};
    // Right wins when both keys are held. With neither held during a jump, the run is not stopped
    // and moving keeps its value, so the leap keeps its sideways speed.
    if (PlayerInput::RunRight())
    {
        run.Move(1);
        motion.moving = true;
    }
    else if (PlayerInput::RunLeft())
    {
        motion.moving = true;
        run.Move(-1);
    }
    else if (!motion.jumping)
    {
        run.Stop();
        motion.moving = false;
    }
    // A jump under way goes on whether or not the key is held. A new one needs ground or a stroke
    // to rest on, so pressing the key after walking off an edge does nothing.
    if (PlayerInput::JumpPressed())
    {
        if (motion.jumping)
            jump.Continue();
        else if (!motion.inAir || run.RestsOnStroke())
            jump.Start();
    }
    else if (motion.jumping)
        jump.Continue();
    // The lip is climbed only while running on the ground; in any other case an unfinished step is
    // dropped.
    if (motion.moving && !motion.jumping && !motion.inAir)
        run.ClimbStrokeLip();
    else
        motion.steppingUp = false;
}

// PlayerContacts calls this through IFeatherHolder after marking the feather taken. The
// celebration plays even when the count is already full.
void PlayerController::GainFeather()
{
    feathers.Gain();
    animator.Request(PlayerStateNames::Celebration());
}

void PlayerController::OnStartedDrawing(const StartedDrawing&)
{
    motion.drawing = true;
}

void PlayerController::OnEndedDrawing(const EndedDrawing&)
{
    motion.drawing = false;
}

void PlayerController::OnCollisionStarted(const Engine::CollisionStartedEvent& event)
{
    contacts.Started(event);
}

void PlayerController::OnCollisionEnded(const Engine::CollisionEndedEvent& event)
{
    contacts.Ended(event);
}

void PlayerController::OnBodyDestroyed(const Engine::BodyDestroyedEvent& event)
{
    contacts.BodyDestroyed(event.body);
}

// The ending holds plain pointers to the camera and the fading sprite, and must drop them before
// its next Run uses them.
void PlayerController::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    ending.Forget(event.object);
}

void PlayerController::Describe(Engine::PropertyVisitor& visitor)
{
    PlayerKeys::Describe(visitor, tuning, feathers);
}

void PlayerController::Deserialize(Engine::ISerializer& serializer)
{
    // The base class reads the values first, since CheckRead looks at what was read.
    Component::Deserialize(serializer);
    PlayerKeys::CheckRead(tuning);
}

} // namespace Game
