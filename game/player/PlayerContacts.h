#pragma once

class b2Body;

namespace Engine
{
class CollisionEndedEvent;
class CollisionStartedEvent;
} // namespace Engine

namespace Game
{

class IFeatherHolder;
class PlayerAnimator;
class PlayerBody;
class PlayerFeathers;
class PlayerJump;
class PlayerLife;
class TouchedStrokes;
struct PlayerMotion;
struct PlayerTuning;

/// What the character's body meets and leaves: dead zones, feathers and bouncy things by their objects;
/// ground, platforms and strokes by its foot sensor; slopes by its circle; a hard enough impact kills.
class PlayerContacts
{
  public:
    struct Parts
    {
        PlayerBody& body;
        PlayerMotion& motion;
        const PlayerTuning& tuning;
        const PlayerAnimator& animator;
        PlayerFeathers& feathers;
        /// Counts a feather taken (the controller).
        IFeatherHolder& holder;
        PlayerLife& life;
        PlayerJump& jump;
        TouchedStrokes& strokes;
    };

    explicit PlayerContacts(const Parts& parts) : parts(parts) {}

    void Started(const Engine::CollisionStartedEvent& event);
    void Ended(const Engine::CollisionEndedEvent& event);
    /// A body left the physics world: nothing here may point at it any more.
    void BodyDestroyed(b2Body* destroyed);

  private:
    /// A feather, a dead zone or a bouncy object met; false when a dead zone ends the contact's reading.
    bool MeetObject(const Engine::CollisionStartedEvent& event);
    /// The foot sensor met something solid: ground, a platform.
    void MeetByFoot(b2Body* otherBody, bool otherIsSensor);
    /// Kills the character when it met something solid faster than its dying velocity.
    void CheckImpact(const Engine::CollisionStartedEvent& event);

    Parts parts;
};

} // namespace Game
