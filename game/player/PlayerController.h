#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"
#include "game/drawing/IFeatherHolder.h"
#include "game/drawing/StrokeList.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class b2Body;
class b2Fixture;

namespace Engine
{
class Camera;
class GameObject;
class CollisionEndedEvent;
class CollisionStartedEvent;
class ObjectDeletedEvent;
class Rigidbody;
class Sprite;
class StateMachine;
class TransformComp;
class BodyDestroyedEvent;
} // namespace Engine

namespace Game
{

class BrushManager;
class EndedDrawing;
class StartedDrawing;

/// The character's controller: reads the keyboard every frame and drives the Box2D body of the
/// object's Rigidbody by setting its velocity and gravity scale (never forces); tracks ground, slopes,
/// moving platforms and the drawn strokes it touches; dies, respawns (by reloading the level or the
/// checkpoint scene) and runs the scripted ending walk. Animation requests go to the object's
/// StateMachine by state type name and are skipped without one. Level pieces write and read the public
/// flags below. Velocities stay finite whatever the object file holds.
class PlayerController : public Engine::LogicComp, public IFeatherHolder
{
    ENGINE_TYPE(Game::PlayerController, Engine::LogicComp)
  public:
    /// One drawn stroke the character touches with a sensor, owned by `touchedStrokes`.
    struct TouchedStroke
    {
        b2Body* body = nullptr; // null once released or destroyed
        bool touching = true;
        bool byFoot = false;
        bool released = false;
        int32_t contacts = 0;
    };

    static constexpr float GroundGravityScale = 0.9f;
    static constexpr float SlopeStandGravityScale = 0.03f;
    static constexpr float BounceDampingFactor = 0.978f;
    static constexpr float StrokeSinkVelocity = -0.05f;
    static constexpr float SlopeStickAngle = 10.0f;
    static constexpr float VerticalRest = 0.01f;
    static constexpr float SpeedComparisonDivisor = 1.1f;
    static constexpr float EndZoneMinX = 53.0f;
    static constexpr float EndZoneMaxX = 65.0f;
    static constexpr float EndZoneMinY = 0.0f;
    static constexpr float EndZoneMaxY = 7.0f;
    static constexpr float EndWalkTargetX = 61.8f;
    static constexpr float EndingCameraPan = 0.5f;
    static constexpr float EndingCameraZoom = 2.5f;
    static constexpr float FadeStep = 0.01f;
    static constexpr float FootSensorMinX = 0.04f;
    static constexpr float FootSensorMaxX = 0.045f;
    static constexpr const char* CheckpointScene = "./data/Scenes/checkpoint_save.xml";

    PlayerController();
    ~PlayerController() override;

    void Initialize() override;
    void Shutdown() override {}
    void Update() override;
    void Deserialize(Engine::ISerializer& serializer) override;
    void Serialize(Engine::ISerializer& serializer) override;
    Engine::Component* CloneComponent() override;

    int FeatherCount() const override { return static_cast<int>(feathers); }
    void GainFeather() override;

    /// Direction +1 right, -1 left.
    void Move(int direction);
    void Stop();
    void Respawn();
    void RunEnding();
    void ContinueJump();
    void ClassifySlope();
    /// On the ground and running into the low lip of a drawn stroke (StrokeFooting::LipAhead: the end
    /// of a line lying on the ground), the character is lifted by the lip's height in one physics step
    /// and stopped rising on the next frame, so it steps onto the stroke instead of pushing it along.
    /// Static ground and taller strokes stay in the way.
    void ClimbStrokeLip();
    /// Whether a drawn stroke holds the character up through its solid shapes (StrokeFooting::HoldsUp),
    /// as when it is wedged between a disc and a wall with the foot sensor over the gap: a jump can
    /// start, and a jump ends, there as on the ground.
    bool RestsOnStroke() const;
    void MirrorShapes();
    void TrackTouchedStroke(b2Body* strokeBody, bool touchedByFoot);
    /// The feather object was taken in this run, or (by its name) before the save this scene came from.
    bool FeatherTaken(const Engine::GameObject& feather) const;
    void ReleaseTouchedStroke(b2Body* strokeBody);

    void OnStartedDrawing(const StartedDrawing& event);
    void OnEndedDrawing(const EndedDrawing& event);
    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    void OnCollisionEnded(const Engine::CollisionEndedEvent& event);
    /// A body left the physics world: nothing of this controller may point at it any more.
    void OnBodyDestroyed(const Engine::BodyDestroyedEvent& event);
    /// A deleted fade sprite or camera is let go of.
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    /// The body of the Rigidbody, or null when there is none (yet).
    b2Body* Body() const;
    /// The stroke objects of the object's brush manager, or null without one.
    const StrokeList* Strokes() const;

    // Configuration (object file keys in brackets).
    Engine::Vec2 speed;           // "Speed"
    float maximumSpeed = 0.0f;    // "MaximumSpeed"
    Engine::Vec2 acceleration;    // "Acceleration"
    float brake = 0.0f;           // "Break"
    float maxJumpTime = 0.0f;     // "MaxJumpTime"
    float maxHeight = 1.0f;       // "MaxHeight"
    float jumpRegulator = 0.0f;   // "JumpRegulator"
    float impulse = 0.0f;         // "Impulse"
    float fallingControl = 0.0f;  // "FallingControl"
    float impulseBreak = 0.0f;    // "ImpulseBreak"
    float impulseReductor = 0.0f; // "ImpulseReductor"
    float minVelImpulse = 0.0f;   // "MinVelImpulse"
    float extraJumpVel = 0.0f;    // "ExtraJumpVel"
    float anglePercentage = 0.0f; // "AnglePercentage"
    float dyingVelocity = 3.0f;   // "DyingVelocity"
    float slopeSlow = 0.0f;       // "SlopeSlow"
    float xNoAngle = 1.0f;        // "X_NOANGLE"
    float yNoAngle = 3.0f;        // "y_NOANGLE"
    float xAngle = 1.7f;          // "X_ANGLE"
    float yAngle = 1.3f;          // "y_ANGLE"

    // Companions found at Initialize (not owned).
    Engine::StateMachine* stateMachine = nullptr;
    Engine::Rigidbody* rigidbody = nullptr;
    Engine::TransformComp* transform = nullptr;
    BrushManager* brushManager = nullptr;
    Engine::Camera* camera = nullptr;
    b2Fixture* footSensor = nullptr;

    bool drawing = false;
    bool moving = false;
    bool gravityInverted = false;
    bool dead = false;
    bool dying = false;
    bool scripted = true;
    bool inAir = false;
    bool endZoneReached = false;
    bool endReached = false;
    bool jumping = false;
    bool jumpLaunched = false;
    bool downhill = false;
    bool bounceDamping = false;
    bool resumeEnding = false;
    /// The last frame lifted the character onto a drawn stroke's lip (ClimbStrokeLip).
    bool steppingUp = false;

    int32_t gravitySign = 1;
    int32_t lastDirection = 1;
    uint32_t feathers = 0;
    /// Respawns asked for since the scene loaded (the scene reloads after the frame).
    uint32_t respawns = 0;
    uint32_t maxFeathers = 3;
    /// The feather objects already taken: one feather each, however many of the character's fixtures
    /// touch it and however often (ids of live objects).
    std::vector<uint32_t> takenFeathers;
    /// Names of the feather objects taken, this run's after those of the file the scene was read
    /// from ("Taken_feathers"): a checkpoint save carries them, and a feather named there was taken
    /// before the save and gives nothing when touched again after the reload.
    std::vector<std::string> takenFeatherNames;
    size_t loadedFeatherNames = 0;

    // Clock values in seconds of the platform clock (kept in double: the clock counts from boot).
    double jumpClock = 0.0;
    double jumpEnd = 15.0;
    double jumpWindow = 0.0;
    float jumpImpulseX = 0.0f;

    float slopeAngle = 0.0f; // signed degrees
    b2Body* platformBody = nullptr;
    /// The velocity of the kinematic platform under the feet, read each frame the character is free:
    /// runs are limited over it and jumps take off from it.
    Engine::Vec2 platformVelocity;
    int32_t platformContacts = 0;
    int32_t footContacts = 0;

    Engine::Vec2 respawnPoint;
    Engine::Vec2 startPoint;
    Engine::Sprite* fadeSprite = nullptr; // not owned
    float fadeAlpha = 1.0f;

    std::list<TouchedStroke> touchedStrokes;

  private:
    /// Requests the state by type name; the dance variant while drawing when `danceName` is given.
    void Request(const std::string& plainName, const std::string* danceName = nullptr);
    void SetVelocity(float x, float y);
    void SetGravityScale(float scale);
    bool KeyNotUp(uint32_t key) const;
    bool KeyPressed(uint32_t key) const;
    bool LevelEnding() const;
    void SetLevelEnding(bool value) const;
    /// The scene is the title menu (a main menu is registered): the keyboard does not drive the character.
    bool OnTitleMenu() const;
};

} // namespace Game
