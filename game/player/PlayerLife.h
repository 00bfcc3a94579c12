#pragma once
#include "engine/core/Vec2.h"

#include <cstdint>

namespace Game
{

class PlayerAnimator;
class PlayerBody;

/// How the character dies: what a hazard asks for when it kills.
enum class Death
{
    /// Back at the respawn point on the next frame, without the death animation (spikes, dead zones).
    Instant,
    /// The death animation plays (fire, a hard impact); the death state clears the death when it ends.
    Animated,
};

/// The character's deaths and respawns. A respawn puts the body on the respawn point and reloads the
/// level's own scene, or the checkpoint save once a checkpoint has moved the respawn point.
class PlayerLife
{
  public:
    static constexpr const char* CheckpointScene = "./data/Scenes/checkpoint_save.xml";

    PlayerLife(PlayerBody& body, const PlayerAnimator& animator) : body(body), animator(animator) {}

    /// Where the scene put the character: the respawn point until a checkpoint moves it.
    void StartAt(Engine::Vec2 point) { respawnPoint = startPoint = point; }
    void Kill(Death death);
    /// The death animation without a death: the level's opening drop plays it backwards to form the
    /// character.
    void PlayDieAnimation();
    /// The death state has played out: neither dead nor dying any more.
    void FinishDying() { dead = dying = false; }
    void SetDying(bool value) { dying = value; }
    /// Asks for the respawn at once: body and transform move to the respawn point, the scene reloads
    /// after the frame.
    void Respawn();
    /// Respawns a character killed without the animation, or once its animation has ended.
    void RespawnWhenDead();

    bool Dead() const { return dead; }
    bool Dying() const { return dying; }
    /// Respawns asked for since the scene loaded (the scene reloads after the frame).
    uint32_t Respawns() const { return respawns; }
    Engine::Vec2 RespawnPoint() const { return respawnPoint; }
    void SetRespawnPoint(Engine::Vec2 point) { respawnPoint = point; }

  private:
    PlayerBody& body;
    const PlayerAnimator& animator;
    bool dead = false;
    bool dying = false;
    uint32_t respawns = 0;
    Engine::Vec2 respawnPoint;
    Engine::Vec2 startPoint;
};

} // namespace Game
