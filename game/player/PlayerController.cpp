#include "game/player/PlayerController.h"

#include "engine/window/FrameRateController.h"
#include "engine/app/Application.h"
#include "engine/app/MenuSystem.h"
#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/logic/LogicManager.h"
#include "engine/logic/StateMachine.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/BodyDestroyedEvent.h"
#include "engine/physics/CollisionEndedEvent.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/InputManager.h"
#include "game/drawing/BouncyBehaviour.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/EndedDrawing.h"
#include "game/drawing/StartedDrawing.h"
#include "game/player/PlayerStateNames.h"
#include "game/player/StrokeFooting.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::PlayerController, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::PlayerController, Engine::Rigidbody);

using Engine::InputManager;
namespace Key = Engine::Key;

namespace
{
constexpr float DegreesPerRadian = 57.2957763671875f;
// Far beyond anything a level needs; keeps a file's absurd numbers from ever overflowing the body.
constexpr float MaxVelocity = 10000.0f;

/// a / b, or 0 when the divisor is zero or the quotient is not a number the body can take.
float Quotient(float a, float b)
{
    if (b == 0.0f)
        return 0.0f;
    const float q = a / b;
    return std::isfinite(q) ? q : 0.0f;
}

float Length(b2Vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

/// Whether a contact's local normal is the normal of one of the polygon's sides. Where the character's
/// circle meets a polygon's corner (the lip of a low step, the end of a drawn link) Box2D reports the
/// direction from the corner to the circle's centre instead: that is no slope of the ground.
bool MeetsASide(const b2Fixture* fixture, b2Vec2 localNormal)
{
    if (fixture->GetType() != b2Shape::e_polygon)
        return true;
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    for (int32 i = 0; i < polygon->m_count; ++i)
        if (b2Dot(polygon->m_normals[i], localNormal) > 0.999f)
            return true;
    return false;
}

/// The name without its last "_" and what follows it.
std::string_view NameStem(const std::string& name)
{
    const size_t cut = name.rfind('_');
    return cut == std::string::npos ? std::string_view(name) : std::string_view(name).substr(0, cut);
}

b2Vec2 PolygonCentroid(const b2Fixture* fixture)
{
    return static_cast<const b2PolygonShape*>(fixture->GetShape())->m_centroid;
}

} // namespace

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
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

b2Body* PlayerController::Body() const
{
    return rigidbody ? rigidbody->body : nullptr;
}

const std::vector<Engine::GameObject*>* PlayerController::Strokes() const
{
    return brushManager ? &brushManager->strokes : nullptr;
}

void PlayerController::Initialize()
{
    if (!owner)
        return;
    rigidbody = owner->GetComponent<Engine::Rigidbody>();
    stateMachine = owner->GetComponent<Engine::StateMachine>();
    transform = owner->GetComponent<Engine::TransformComp>();
    brushManager = owner->GetComponent<BrushManager>();
    camera = Engine::Scene::Instance()->mainCamera;
    footSensor = nullptr;
    slopeAngle = 0.0f;
    footContacts = 0;
    b2Body* body = Body();
    if (!body)
    {
        Engine::Console::Out() << "PlayerController on " << owner->name << " has no body to drive\n";
        return;
    }
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    {
        if (!f->IsSensor() || f->GetType() != b2Shape::e_polygon)
            continue;
        const float x = std::abs(PolygonCentroid(f).x);
        if (x > FootSensorMinX && x < FootSensorMaxX)
        {
            footSensor = f;
            break;
        }
    }
    body->SetFixedRotation(true);
    body->SetBullet(true);
    // A character read from a file stands upright: its shapes are built upright from its colliders,
    // and a gravity zone it stands in turns it over again as its body touches the zone. A save made
    // while it was turned over elsewhere (the checkpoint a respawn saves, before the zone it died in
    // has let it go) must not bring it back drawn upside down under ordinary gravity.
    if (!gravityInverted && transform)
        transform->local.scaleY = std::abs(transform->local.scaleY);
    const b2Vec2 p = body->GetPosition();
    respawnPoint = startPoint = {p.x, p.y};
}

bool PlayerController::KeyNotUp(uint32_t key) const
{
    return InputManager::Instance()->GetKey(key) != InputManager::Up;
}

bool PlayerController::KeyPressed(uint32_t key) const
{
    return InputManager::Instance()->GetKey(key) == InputManager::Triggered;
}

bool PlayerController::LevelEnding() const
{
    return Engine::Application::Instance()->levelEnding;
}

bool PlayerController::OnTitleMenu() const
{
    // The title's character belongs to the menu: it stands on its ledge whatever keys are down (one
    // still held from a level's ending walk among them) until a menu button makes it leap.
    const Engine::MenuSystem* menu = Engine::Application::Instance()->GetMenuSystem();
    return menu && menu->HasMainMenu();
}

void PlayerController::SetLevelEnding(bool value) const
{
    Engine::Application::Instance()->levelEnding = value;
}

void PlayerController::Request(const std::string& plainName, const std::string* danceName)
{
    if (!stateMachine)
        return;
    stateMachine->ChangeState(drawing && danceName ? *danceName : plainName);
}

void PlayerController::SetVelocity(float x, float y)
{
    b2Body* body = Body();
    if (!body || body->GetType() == b2_staticBody || !std::isfinite(x) || !std::isfinite(y))
        return;
    x = std::clamp(x, -MaxVelocity, MaxVelocity);
    y = std::clamp(y, -MaxVelocity, MaxVelocity);
    const b2Vec2 v(x, y);
    if (v.x != 0.0f || v.y != 0.0f)
        body->SetAwake(true);
    body->SetLinearVelocity(v);
}

void PlayerController::SetGravityScale(float scale)
{
    if (b2Body* body = Body(); body && std::isfinite(scale))
        body->SetGravityScale(scale);
}

void PlayerController::Update()
{
    if (owner)
    {
        // Looked up afresh: a companion removed since Initialize is never used.
        rigidbody = owner->GetComponent<Engine::Rigidbody>();
        stateMachine = owner->GetComponent<Engine::StateMachine>();
        transform = owner->GetComponent<Engine::TransformComp>();
        brushManager = owner->GetComponent<BrushManager>();
    }
    InputManager* input = InputManager::Instance();
    if (KeyPressed(Key::Letter('U')))
        Request(PlayerStateNames::Celebration());
    if (endZoneReached && scripted && LevelEnding())
        RunEnding();
    if (stateMachine)
    {
        const InputManager::State right = input->GetButton(InputManager::Right);
        if (right == InputManager::Triggered)
            drawing = true;
        else if (right == InputManager::Released)
            drawing = false;
    }
    gravitySign = gravityInverted ? -1 : 1;
    b2Body* body = Body();
    if (!body)
        return;

    if (slopeAngle == 0.0f && !(inAir && jumping))
        SetGravityScale(static_cast<float>(gravitySign) * GroundGravityScale);
    else if (!moving && !inAir && body->GetLinearVelocity().x < maximumSpeed / 5.0f)
    {
        if ((slopeAngle >= SlopeStickAngle && gravitySign == 1) ||
            (slopeAngle <= -SlopeStickAngle && gravitySign == -1))
            SetGravityScale(static_cast<float>(gravitySign) * SlopeStandGravityScale);
        const b2Vec2 v = body->GetLinearVelocity();
        if (std::abs(v.y) < VerticalRest)
            SetVelocity(v.x, 0.0f);
    }

    if (bounceDamping)
    {
        const b2Vec2 v = body->GetLinearVelocity();
        SetVelocity(v.x * BounceDampingFactor, v.y * BounceDampingFactor);
    }

    if (dead)
    {
        if (!dying)
            Respawn();
    }
    else if (!scripted && !OnTitleMenu())
    {
        if (platformBody)
        {
            const b2Vec2 pv = platformBody->GetLinearVelocity();
            platformVelocity = {pv.x, pv.y};
        }
        else
            platformVelocity = {};
        if (KeyNotUp(Key::Letter('D')))
        {
            Move(1);
            moving = true;
        }
        else if (KeyNotUp(Key::Letter('A')))
        {
            moving = true;
            Move(-1);
        }
        else if (!jumping)
        {
            Stop();
            moving = false;
        }
        if (KeyPressed(Key::Space))
        {
            if (jumping)
                ContinueJump();
            else if (!inAir || RestsOnStroke())
            {
                const double now = Engine::FrameRateController::Instance()->SimulationSeconds();
                jumpWindow = static_cast<double>(maxJumpTime) * 0.1;
                jumping = true;
                moving = true;
                jumpClock = now;
                jumpEnd = now + static_cast<double>(maxJumpTime);
                SetGravityScale(GroundGravityScale);
                Request(PlayerStateNames::Jump(), &PlayerStateNames::DanceJump());
            }
        }
        else if (jumping)
            ContinueJump();
        if (moving && !jumping && !inAir)
            ClimbStrokeLip();
        else
            steppingUp = false;
    }

    if (transform)
    {
        const float x = transform->local.translateX;
        const float y = transform->local.translateY;
        if (x >= EndZoneMinX && x <= EndZoneMaxX && y >= EndZoneMinY && y <= EndZoneMaxY)
        {
            scripted = true;
            endZoneReached = true;
            SetLevelEnding(true);
        }
    }

    if (KeyNotUp(Key::Control) && KeyPressed(Key::Letter('R')) && !OnTitleMenu())
        Respawn();

    body = Body();
    if (!body)
        return;
    const b2Vec2 own = body->GetLinearVelocity();
    for (auto it = touchedStrokes.begin(); it != touchedStrokes.end(); ++it)
    {
        if (!it->body)
        {
            if (it->released)
            {
                // Released records go one per frame.
                touchedStrokes.erase(it);
                break;
            }
            continue;
        }
        b2Body* stroke = it->body;
        if (it->byFoot)
        {
            if (stroke->GetType() != b2_staticBody)
            {
                stroke->SetAwake(true);
                stroke->SetLinearVelocity(b2Vec2(StrokeSinkVelocity, StrokeSinkVelocity));
            }
        }
        else if (Length(own) / SpeedComparisonDivisor > stroke->GetLinearVelocity().x && !inAir)
        {
            const float push = Quotient(own.x, slopeAngle == 0.0f ? xNoAngle : xAngle);
            if (stroke->GetType() != b2_staticBody)
            {
                stroke->SetAwake(true);
                stroke->SetLinearVelocity(b2Vec2(push, 0.0f));
            }
        }
    }

    if (platformBody && !moving)
    {
        const b2Vec2 pv = platformBody->GetLinearVelocity();
        if (Length(pv) > Length(body->GetLinearVelocity()))
            SetVelocity(pv.x, pv.y);
    }
}

void PlayerController::Move(int direction)
{
    b2Body* body = Body();
    if (!jumping)
        Request(PlayerStateNames::Run(), &PlayerStateNames::DanceRun());
    if (direction != lastDirection)
    {
        slopeAngle = -slopeAngle;
        if (transform)
            transform->local.scaleX = -transform->local.scaleX;
        MirrorShapes();
    }
    lastDirection = direction;
    if (!body)
        return;
    b2Vec2 v = body->GetLinearVelocity();
    const float d = std::abs(v.x) - std::abs(platformVelocity.x);
    if (!(d < maximumSpeed || (v.x < 0.0f && direction == 1) || (v.x > 0.0f && direction == -1)))
        return;
    const float dir = static_cast<float>(direction);
    const float sign = static_cast<float>(gravitySign);
    if (inAir)
        v.x = Quotient(acceleration.x, fallingControl + speed.x) * dir + v.x;
    else
    {
        const float k = anglePercentage / 100.0f * acceleration.x * slopeAngle;
        const float s = std::sin(slopeAngle / DegreesPerRadian);
        const bool downhillMove = (direction == 1 && downhill) || (direction == -1 && !downhill);
        if (maximumSpeed - minVelImpulse < d && d < maximumSpeed + minVelImpulse)
        {
            if (downhillMove)
            {
                const float m = slopeSlow / 100.0f * k;
                v = b2Vec2(m * 0.001f * dir + v.x, s * sign * m + v.y);
            }
            else
                v.x = k * 0.001f * dir + v.x;
        }
        else
        {
            if (downhillMove)
                v.x = Quotient(acceleration.x + k, speed.x) * dir + v.x;
            else
                v.x = Quotient(dir * acceleration.x + k, speed.x) + v.x;
            v.y = s * sign * k + v.y;
        }
    }
    SetVelocity(v.x, v.y);
}

void PlayerController::ClimbStrokeLip()
{
    b2Body* body = Body();
    const auto* strokes = Strokes();
    const Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    if (!body || !strokes || !world || !(world->timeStep > 0.0f))
        return;
    const float sign = static_cast<float>(gravitySign);
    const b2Vec2 v = body->GetLinearVelocity();
    if (steppingUp)
    {
        // Last frame's lift has raised the feet over the lip: no more rising, the stroke's top is ground.
        // The contacts are those found before that step, so they are not read again until the next.
        steppingUp = false;
        if (v.y * sign > 0.0f)
            SetVelocity(v.x, 0.0f);
        return;
    }
    const float lip = StrokeFooting::LipAhead(*body, *strokes, gravitySign, lastDirection);
    if (lip < 0.0f)
        return;
    // Up by the lip's height in one step, then (next frame) no further: a step, not a hop.
    SetVelocity(v.x, sign * std::max(sign * v.y, (lip + StrokeFooting::LipClearance) / world->timeStep));
    steppingUp = true;
}

bool PlayerController::RestsOnStroke() const
{
    const b2Body* body = Body();
    const auto* strokes = Strokes();
    return body && strokes && StrokeFooting::HoldsUp(*body, *strokes, gravitySign);
}

void PlayerController::Stop()
{
    if (b2Body* body = Body(); body && std::abs(speed.x) > 0.0f)
    {
        const b2Vec2 v = body->GetLinearVelocity();
        SetVelocity(brake * v.x, v.y);
    }
    Request(PlayerStateNames::Idle(), &PlayerStateNames::DanceIdle());
}

void PlayerController::ContinueJump()
{
    b2Body* body = Body();
    if (!body)
        return;
    const double now = Engine::FrameRateController::Instance()->SimulationSeconds();
    const float sign = static_cast<float>(gravitySign);
    if (jumpEnd >= jumpClock && jumping && (KeyNotUp(Key::Space) || scripted))
    {
        jumpClock = now;
        const double left = jumpEnd - now;
        b2Vec2 v = body->GetLinearVelocity();
        const InputManager* input = InputManager::Instance();
        if (input->IsDown(Key::Letter('A')) || input->IsDown(Key::Letter('D')))
        {
            if (!jumpLaunched)
            {
                if (std::abs(v.x) < minVelImpulse)
                    jumpImpulseX = impulse / 100.0f * impulseBreak * static_cast<float>(lastDirection);
                else
                {
                    jumpImpulseX = impulse / 100.0f * v.x;
                    if (std::abs(v.x) > extraJumpVel + maximumSpeed)
                        jumpImpulseX = Quotient(jumpImpulseX, impulseReductor);
                }
            }
        }
        else
            jumpImpulseX = 0.0f;
        const double maxTime = static_cast<double>(maxJumpTime);
        if (maxTime - jumpWindow < left && left <= maxTime + jumpWindow && !jumpLaunched)
        {
            // The take-off speed is over what the feet push against: from a lift on its way up or
            // down the character jumps as high over it as from the ground.
            v = b2Vec2(v.x + jumpImpulseX, sign * speed.y + platformVelocity.y);
            jumpLaunched = true;
        }
        else
            v.y += sign * Quotient(static_cast<float>(left), jumpRegulator);
        SetVelocity(v.x, v.y);
    }
    else if (jumpClock > jumpEnd && jumping)
    {
        if (!inAir || RestsOnStroke())
        {
            jumping = false;
            jumpLaunched = false;
        }
        SetGravityScale(sign * acceleration.y);
    }
    else
    {
        SetGravityScale(sign * acceleration.y);
        jumpClock += 100.0;
    }
}

bool PlayerController::FeatherTaken(const Engine::GameObject& feather) const
{
    if (std::find(takenFeathers.begin(), takenFeathers.end(), feather.id) != takenFeathers.end())
        return true;
    const auto loadedEnd = takenFeatherNames.begin() + static_cast<std::ptrdiff_t>(loadedFeatherNames);
    return std::find(takenFeatherNames.begin(), loadedEnd, feather.name) != loadedEnd;
}

void PlayerController::GainFeather()
{
    feathers = std::min(feathers + 1, maxFeathers);
    Request(PlayerStateNames::Celebration());
}

void PlayerController::Respawn()
{
    dead = false;
    ++respawns;
    if (b2Body* body = Body())
    {
        if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
            world->SetBodyTransform(body, respawnPoint, 0.0f);
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        body->SetAngularVelocity(0.0f);
    }
    // The transform follows at once: a checkpoint the body is moved onto saves the scene during this
    // frame's step, before the body's position reaches the transform.
    if (transform)
    {
        transform->local.translateX = respawnPoint.x;
        transform->local.translateY = respawnPoint.y;
    }
    Engine::Application::Instance()->state = Engine::Application::Reload;
    Engine::Scene* scene = Engine::Scene::Instance();
    const std::string path = respawnPoint == startPoint ? scene->currentPath : std::string(CheckpointScene);
    // The scene reads only a path other than its current one, and after a checkpoint save the current
    // path is the checkpoint file: forgotten here, the file is read again and the respawn really happens.
    if (path == scene->currentPath)
        scene->currentPath.clear();
    scene->RequestScene(path);
}

void PlayerController::RunEnding()
{
    SetLevelEnding(true);
    scripted = true;
    if (endZoneReached && transform)
    {
        if (transform->local.translateX < EndWalkTargetX)
            Move(1);
        else
        {
            Stop();
            endReached = true;
            camera = Engine::Scene::Instance()->mainCamera;
            if (camera && camera->transform)
            {
                Engine::Transform2D& view = camera->transform->local;
                view.translateX += EndingCameraPan;
                view.translateY += EndingCameraPan;
                view.scaleX += EndingCameraZoom;
                view.scaleY += EndingCameraZoom;
            }
        }
    }
    if (fadeSprite)
    {
        fadeSprite->Color = Engine::Color{1.0f, 1.0f, 1.0f, fadeAlpha};
        fadeAlpha -= FadeStep;
    }
}

void PlayerController::ClassifySlope()
{
    float a = slopeAngle;
    if (gravitySign == 1)
    {
        if ((a > 150.0f && a < 180.0f) || (a > 80.0f && a < 90.0f) || (a >= 90.0f && a < 100.0f) ||
            (a >= 0.0f && a < 30.0f) || a <= 0.0f || a >= 180.0f)
            a = 0.0f;
        else if (a > 30.0f && a < 80.0f)
        {
            a = std::abs(a - 90.0f);
            downhill = true;
        }
        else if (a > 100.0f && a < 150.0f)
        {
            a = std::abs(a - 90.0f);
            downhill = false;
        }
    }
    else
    {
        if ((a >= -90.0f && a < -80.0f) || (a > -30.0f && a <= 0.0f) || (a > -100.0f && a <= -90.0f) ||
            (a > -180.0f && a < -150.0f) || a >= 0.0f || a <= -180.0f)
            a = 0.0f;
        else if (a > -80.0f && a < -30.0f)
        {
            a = std::abs(a + 90.0f);
            downhill = true;
        }
        else if (a > -150.0f && a < -100.0f)
        {
            a = std::abs(a + 90.0f);
            downhill = false;
        }
    }
    slopeAngle = lastDirection == -1 ? -a : a;
}

void PlayerController::MirrorShapes()
{
    b2Body* body = Body();
    if (!body || !transform)
        return;
    float mainX = 0.0f;
    float lastDX = 0.0f;
    float solidX = 0.0f;
    const float bodyX = body->GetPosition().x;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    {
        if (f->GetType() == b2Shape::e_polygon)
        {
            auto* polygon = static_cast<b2PolygonShape*>(f->GetShape());
            // Only boxes are mirrored: any other polygon is left as it is.
            if (polygon->m_count != 4)
                continue;
            float shift;
            if (!f->IsSensor())
            {
                mainX = polygon->m_centroid.x;
                lastDX = transform->local.translateX - (bodyX + polygon->m_centroid.x);
                shift = 2.0f * lastDX;
                solidX = polygon->m_centroid.x + shift;
            }
            else
            {
                lastDX = solidX - polygon->m_centroid.x;
                shift = 2.0f * lastDX + 2.0f * mainX;
            }
            if (!std::isfinite(shift))
                continue;
            polygon->m_centroid.x += shift;
            for (int32_t i = 0; i < polygon->m_count; ++i)
                polygon->m_vertices[i].x += shift;
        }
        else if (f->GetType() == b2Shape::e_circle)
        {
            auto* circle = static_cast<b2CircleShape*>(f->GetShape());
            const float shift = 2.4f * lastDX + 2.0f * mainX;
            if (std::isfinite(shift))
                circle->m_p.x += shift;
        }
    }
}

void PlayerController::TrackTouchedStroke(b2Body* strokeBody, bool touchedByFoot)
{
    for (TouchedStroke& record : touchedStrokes)
        if (record.body == strokeBody)
        {
            if (touchedByFoot && !record.byFoot)
                record.byFoot = true;
            ++record.contacts;
            record.released = false;
            return;
        }
    TouchedStroke record;
    record.body = strokeBody;
    record.byFoot = touchedByFoot;
    record.contacts = 1;
    touchedStrokes.push_back(record);
}

void PlayerController::ReleaseTouchedStroke(b2Body* strokeBody)
{
    for (TouchedStroke& record : touchedStrokes)
        if (record.body == strokeBody)
        {
            record.released = true;
            record.body = nullptr;
            return;
        }
}

void PlayerController::OnStartedDrawing(const StartedDrawing&)
{
    drawing = true;
}

void PlayerController::OnEndedDrawing(const EndedDrawing&)
{
    drawing = false;
}

void PlayerController::OnCollisionStarted(const Engine::CollisionStartedEvent& event)
{
    b2Body* body = Body();
    b2Fixture* own = event.ownFixture;
    b2Fixture* other = event.otherFixture;
    if (!body || !own || !other || (own->GetBody() != body && other->GetBody() != body))
        return;
    b2Body* otherBody = other->GetBody();
    if (Engine::GameObject* object = event.otherObject)
    {
        const std::string_view stem = NameStem(object->name);
        if (stem == "DeadZone")
        {
            dead = true;
            return;
        }
        if (stem == "FeatherPower" && !FeatherTaken(*object))
        {
            takenFeathers.push_back(object->id);
            takenFeatherNames.push_back(object->name);
            GainFeather();
        }
        if (object->GetComponent<BouncyBehaviour>())
        {
            bounceDamping = true;
            Request(PlayerStateNames::Jump(), &PlayerStateNames::DanceJump());
        }
        else
            bounceDamping = false;
    }
    const bool byFoot = footSensor && own == footSensor;
    if (byFoot && otherBody->GetType() == b2_staticBody && !other->IsSensor())
    {
        SetGravityScale(static_cast<float>(gravitySign));
        jumpClock = 0.0;
        jumping = false;
        jumpLaunched = false;
        slopeAngle = 0.0f;
        if (!dead && !scripted)
            Request(PlayerStateNames::Idle(), &PlayerStateNames::DanceIdle());
    }
    if (byFoot && !other->IsSensor())
    {
        ++footContacts;
        if (footContacts > 0)
            inAir = false;
    }
    if (otherBody->GetType() == b2_dynamicBody && own->IsSensor() && event.otherObject)
        if (const auto* strokes = Strokes();
            strokes && std::find(strokes->begin(), strokes->end(), event.otherObject) != strokes->end())
            TrackTouchedStroke(otherBody, byFoot);
    if (byFoot && otherBody->GetType() == b2_kinematicBody)
    {
        ++platformContacts;
        if (platformContacts > 0)
            platformBody = otherBody;
    }
    if (own->GetType() == b2Shape::e_circle && own->GetBody() == body && !other->IsSensor() && event.contact &&
        MeetsASide(other, event.contact->GetManifold()->localNormal))
    {
        const b2Vec2 normal = event.contact->GetManifold()->localNormal;
        float otherRotation = 0.0f;
        if (event.otherObject)
            if (const auto* t = event.otherObject->GetComponent<Engine::TransformComp>())
                otherRotation = t->local.rotation;
        float a = (std::atan2(normal.y, normal.x) + otherRotation) * DegreesPerRadian;
        if (a < -180.0f && gravitySign == 1)
            a += 360.0f;
        else if (a > 180.0f && gravitySign == -1)
            a -= 360.0f;
        slopeAngle = a;
        ClassifySlope();
    }
    if (!other->IsSensor() && !LevelEnding())
    {
        const b2Vec2 ownVelocity = body->GetLinearVelocity();
        bool killed = false;
        if (otherBody->GetType() == b2_dynamicBody)
            killed = Length(otherBody->GetLinearVelocity() - ownVelocity) > dyingVelocity;
        else if (otherBody->GetType() == b2_staticBody)
            killed = Length(ownVelocity) > dyingVelocity;
        if (killed)
        {
            dead = true;
            dying = true;
            Request(PlayerStateNames::Die());
        }
    }
}

void PlayerController::OnCollisionEnded(const Engine::CollisionEndedEvent& event)
{
    b2Body* body = Body();
    b2Fixture* own = event.ownFixture;
    b2Fixture* other = event.otherFixture;
    if (!body || !own || !other || own->GetBody() != body)
        return;
    b2Body* otherBody = other->GetBody();
    const bool byFoot = footSensor && own == footSensor;
    if (byFoot && !other->IsSensor())
    {
        --footContacts;
        if (footContacts <= 0)
        {
            footContacts = 0;
            inAir = true;
            slopeAngle = 0.0f;
        }
    }
    if (byFoot && otherBody->GetType() == b2_kinematicBody)
    {
        --platformContacts;
        if (platformContacts <= 0)
        {
            platformContacts = 0;
            platformVelocity = {};
            platformBody = nullptr;
        }
    }
    if (otherBody->GetType() == b2_dynamicBody)
        for (TouchedStroke& record : touchedStrokes)
            if (!record.released && record.body == otherBody)
            {
                if (--record.contacts <= 0)
                    ReleaseTouchedStroke(otherBody);
                break;
            }
}

void PlayerController::OnBodyDestroyed(const Engine::BodyDestroyedEvent& event)
{
    if (!event.body)
        return;
    for (TouchedStroke& record : touchedStrokes)
        if (record.body == event.body)
        {
            record.body = nullptr;
            record.released = true;
            record.contacts = 0;
        }
    if (platformBody == event.body)
    {
        platformBody = nullptr;
        platformContacts = 0;
        platformVelocity = {};
    }
    if (b2Body* body = Body(); body == event.body)
    {
        // The character's own body: its fixtures go with it.
        footSensor = nullptr;
        touchedStrokes.clear();
    }
}

void PlayerController::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    if (event.object && event.object == fadeSprite)
        fadeSprite = nullptr;
    if (event.object && event.object == camera)
        camera = nullptr;
}

void PlayerController::Deserialize(Engine::ISerializer& s)
{
    s.ReadVec2("Speed", &speed);
    s.ReadFloat("MaximumSpeed", &maximumSpeed);
    s.ReadVec2("Acceleration", &acceleration);
    s.ReadFloat("Break", &brake);
    s.ReadFloat("MaxJumpTime", &maxJumpTime);
    s.ReadFloat("MaxHeight", &maxHeight);
    s.ReadFloat("JumpRegulator", &jumpRegulator);
    s.ReadFloat("Impulse", &impulse);
    s.ReadFloat("FallingControl", &fallingControl);
    s.ReadFloat("ImpulseBreak", &impulseBreak);
    s.ReadFloat("ImpulseReductor", &impulseReductor);
    s.ReadFloat("MinVelImpulse", &minVelImpulse);
    s.ReadFloat("ExtraJumpVel", &extraJumpVel);
    s.ReadFloat("AnglePercentage", &anglePercentage);
    s.ReadFloat("DyingVelocity", &dyingVelocity);
    s.ReadFloat("SlopeSlow", &slopeSlow);
    s.ReadFloat("X_NOANGLE", &xNoAngle);
    s.ReadFloat("y_NOANGLE", &yNoAngle);
    s.ReadFloat("X_ANGLE", &xAngle);
    s.ReadFloat("y_ANGLE", &yAngle);
    // What the character had gathered when a checkpoint saved it; a level's own file has neither key.
    s.ReadUnsigned("Feathers", &feathers);
    if (feathers > maxFeathers)
    {
        Engine::Console::Out() << "PlayerController Feathers " << feathers << " is above " << maxFeathers
                               << ": " << maxFeathers << " used\n";
        feathers = maxFeathers;
    }
    s.ReadStringList("Taken_feathers", &takenFeatherNames);
    loadedFeatherNames = takenFeatherNames.size();
    if (maxJumpTime < 0.0f)
    {
        Engine::Console::Out() << "PlayerController MaxJumpTime " << maxJumpTime << " is negative: 0 used\n";
        maxJumpTime = 0.0f;
    }
}

void PlayerController::Serialize(Engine::ISerializer& s)
{
    s.WriteVec2("Speed", &speed);
    s.WriteFloat("MaximumSpeed", &maximumSpeed);
    s.WriteVec2("Acceleration", &acceleration);
    s.WriteFloat("Break", &brake);
    s.WriteFloat("MaxJumpTime", &maxJumpTime);
    s.WriteFloat("MaxHeight", &maxHeight);
    s.WriteFloat("JumpRegulator", &jumpRegulator);
    s.WriteFloat("Impulse", &impulse);
    s.WriteFloat("FallingControl", &fallingControl);
    s.WriteFloat("ImpulseBreak", &impulseBreak);
    s.WriteFloat("ImpulseReductor", &impulseReductor);
    s.WriteFloat("MinVelImpulse", &minVelImpulse);
    s.WriteFloat("ExtraJumpVel", &extraJumpVel);
    s.WriteFloat("AnglePercentage", &anglePercentage);
    s.WriteFloat("DyingVelocity", &dyingVelocity);
    s.WriteFloat("SlopeSlow", &slopeSlow);
    s.WriteFloat("X_NOANGLE", &xNoAngle);
    s.WriteFloat("y_NOANGLE", &yNoAngle);
    s.WriteFloat("X_ANGLE", &xAngle);
    s.WriteFloat("y_ANGLE", &yAngle);
    // Written only once there is something to keep, so a level file saved before play stays as it was.
    if (feathers > 0)
        s.WriteUnsigned("Feathers", &feathers);
    if (!takenFeatherNames.empty())
        s.WriteStringList("Taken_feathers", takenFeatherNames);
}

Engine::Component* PlayerController::CloneComponent()
{
    auto* copy = dynamic_cast<PlayerController*>(Component::CloneComponent());
    if (!copy)
        return nullptr;
    copy->speed = speed;
    copy->maximumSpeed = maximumSpeed;
    copy->acceleration = acceleration;
    copy->brake = brake;
    copy->maxJumpTime = maxJumpTime;
    copy->maxHeight = maxHeight;
    copy->jumpRegulator = jumpRegulator;
    copy->impulse = impulse;
    copy->fallingControl = fallingControl;
    copy->impulseBreak = impulseBreak;
    copy->impulseReductor = impulseReductor;
    copy->minVelImpulse = minVelImpulse;
    copy->extraJumpVel = extraJumpVel;
    copy->anglePercentage = anglePercentage;
    copy->dyingVelocity = dyingVelocity;
    copy->slopeSlow = slopeSlow;
    copy->xNoAngle = xNoAngle;
    copy->yNoAngle = yNoAngle;
    copy->xAngle = xAngle;
    copy->yAngle = yAngle;
    return copy;
}

} // namespace Game
