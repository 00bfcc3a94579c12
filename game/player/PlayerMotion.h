#pragma once
#include "engine/core/Vec2.h"

#include <cstdint>

class b2Body;

namespace Game
{

/// What the character is doing this frame, shared by the parts of its controller that move it: the
/// run, the jump, the contacts and the slope under it. Plain data; the controller owns it.
struct PlayerMotion
{
    /// A stroke is being drawn: the animations are the dance variants.
    bool drawing = false;
    bool moving = false;
    bool gravityInverted = false;
    /// The character is under a script (a cutscene, the level's ending): the keyboard does not drive it.
    bool scripted = true;
    bool inAir = false;
    bool jumping = false;
    bool jumpLaunched = false;
    bool downhill = false;
    bool bounceDamping = false;
    /// The last frame lifted the character onto a drawn stroke's lip (PlayerRun::ClimbStrokeLip).
    bool steppingUp = false;

    int32_t gravitySign = 1;
    /// +1 facing right, -1 left.
    int32_t lastDirection = 1;
    float slopeAngle = 0.0f; // signed degrees

    /// The kinematic platform under the feet, or null.
    b2Body* platformBody = nullptr;
    /// The velocity of the platform under the feet, read each frame the character is free: runs are
    /// limited over it and jumps take off from it.
    Engine::Vec2 platformVelocity;
    int32_t platformContacts = 0;
    int32_t footContacts = 0;
};

} // namespace Game
