#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"
#include "game/drawing/IFeatherHolder.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerContacts.h"
#include "game/player/PlayerEnding.h"
#include "game/player/PlayerFeathers.h"
#include "game/player/PlayerGravity.h"
#include "game/player/PlayerJump.h"
#include "game/player/PlayerLife.h"
#include "game/player/PlayerMotion.h"
#include "game/player/PlayerRun.h"
#include "game/player/PlayerTuning.h"
#include "game/player/TouchedStrokes.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;

namespace Engine
{
class BodyDestroyedEvent;
class CollisionEndedEvent;
class CollisionStartedEvent;
class GameObject;
class ObjectDeletedEvent;
class Sprite;
} // namespace Engine

namespace Game
{

class EndedDrawing;
class StartedDrawing;

/// The character's controller: reads the keyboard every frame and drives the Box2D body of the
/// object's Rigidbody by setting its velocity and gravity scale (never forces); tracks ground, slopes,
/// moving platforms and the drawn strokes it touches; dies, respawns (by reloading the level or the
/// checkpoint scene) and runs the scripted ending walk. Animation requests go to the object's
/// StateMachine by state type name and are skipped without one. Level pieces, menus and cutscenes
/// use the methods below; the parts that do the work are owned here, one job each.
class PlayerController : public Engine::LogicComp, public IFeatherHolder
{
    ENGINE_TYPE(Game::PlayerController, Engine::LogicComp)
  public:
    static constexpr float GroundGravityScale = PlayerGravity::GroundGravityScale;
    static constexpr const char* CheckpointScene = PlayerLife::CheckpointScene;

    PlayerController();
    ~PlayerController() override;
    PlayerController(const PlayerController&) = delete;
    PlayerController& operator=(const PlayerController&) = delete;

    void Initialize() override;
    void Shutdown() override {}
    void Update() override;
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Deserialize(Engine::ISerializer& serializer) override;

    /// Feathers gathered, at most PlayerFeathers::MaxFeathers.
    int FeatherCount() const override { return static_cast<int>(feathers.Count()); }
    /// One more feather, and the celebration.
    void GainFeather() override;

    /// Every hazard's kill (see Death for what each kind does).
    void Kill(Death death) { life.Kill(death); }
    /// The death animation without a death (the opening drop forms the character with it).
    void PlayDieAnimation() { life.PlayDieAnimation(); }
    /// The death state has played out.
    void FinishDying() { life.FinishDying(); }
    /// Marks the character dying or not, animation aside (how a test stands in for a death).
    void SetDying(bool value) { life.SetDying(value); }
    /// Back to the respawn point now; the scene reloads after the frame.
    void Respawn() { life.Respawn(); }
    bool Dead() const { return life.Dead(); }
    bool Dying() const { return life.Dying(); }
    /// Respawns asked for since the scene loaded.
    uint32_t Respawns() const { return life.Respawns(); }
    Engine::Vec2 RespawnPoint() const { return life.RespawnPoint(); }
    /// A checkpoint reached: respawns come back here (from the checkpoint save).
    void SetRespawnPoint(Engine::Vec2 point) { life.SetRespawnPoint(point); }

    /// A gravity zone turned the character over, or let it go.
    void FlipGravity(bool inverted) { gravity.Flip(inverted); }
    bool GravityInverted() const { return motion.gravityInverted; }

    /// Cutscenes take the keyboard away from the character and give it back.
    void BlockInput() { motion.scripted = true; }
    void UnblockInput() { motion.scripted = false; }
    bool InputBlocked() const { return motion.scripted; }

    /// A menu button's leap to the right: started once, then kept going every frame (the first too).
    void StartScriptedJump() { jump.StartScripted(); }
    void KeepScriptedJump() { jump.KeepScripted(); }

    /// One frame of the level's ending walk (also started by the drop's cutscene).
    void RunEnding() { ending.Run(); }
    bool EndZoneReached() const { return ending.ZoneReached(); }
    /// Sets where the ending stands without walking there (a scene a test starts at its ending).
    void SetEndZoneReached(bool value) { ending.SetZoneReached(value); }
    /// The ending walk has reached its mark.
    bool EndReached() const { return ending.Reached(); }
    void SetEndReached(bool value) { ending.SetReached(value); }
    /// The drop's cutscene has played: the character's forming animation goes on.
    bool EndingResumed() const { return ending.Resumed(); }
    void ResumeEnding() { ending.Resume(); }
    /// The sprite that fades out during the ending walk (not owned; let go of when deleted).
    Engine::Sprite* FadeSprite() const { return ending.FadeSprite(); }
    void SetFadeSprite(Engine::Sprite* sprite) { ending.SetFadeSprite(sprite); }

    /// The body of the Rigidbody, or null when there is none (yet).
    b2Body* Body() const { return body.Body(); }
    /// The sensor under the feet, or null.
    b2Fixture* FootSensor() const { return body.FootSensor(); }
    /// The stroke objects of the object's brush manager, or null without one.
    const StrokeList* Strokes() const { return body.Strokes(); }
    /// What the character is doing this frame (in the air, jumping, on a platform, drawing ...).
    const PlayerMotion& Motion() const { return motion; }
    /// The sideways push of the last take-off.
    float JumpImpulseX() const { return jump.ImpulseX(); }
    /// The feathers gathered and the feather objects that gave them.
    PlayerFeathers& Feathers() { return feathers; }
    const PlayerFeathers& Feathers() const { return feathers; }
    /// The values read from the object file.
    PlayerTuning& Tuning() { return tuning; }
    const PlayerTuning& Tuning() const { return tuning; }
    /// The drawn strokes it touches.
    TouchedStrokes& Touched() { return strokes; }

  private:
    void FindCompanions();
    /// A frame under the keyboard: run, stop, jump, step onto a stroke's lip.
    void Drive();
    void OnStartedDrawing(const StartedDrawing& event);
    void OnEndedDrawing(const EndedDrawing& event);
    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    void OnCollisionEnded(const Engine::CollisionEndedEvent& event);
    void OnBodyDestroyed(const Engine::BodyDestroyedEvent& event);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    PlayerTuning tuning;
    PlayerMotion motion;
    PlayerBody body;
    PlayerAnimator animator{motion.drawing};
    PlayerFeathers feathers;
    PlayerLife life{body, animator};
    TouchedStrokes strokes;
    PlayerRun run{body, motion, tuning, animator};
    PlayerJump jump{body, motion, tuning, animator, run};
    PlayerGravity gravity{body, motion, tuning};
    PlayerEnding ending{body, motion, run};
    PlayerContacts contacts{{body, motion, tuning, animator, feathers, *this, life, jump, strokes}};
};

} // namespace Game
