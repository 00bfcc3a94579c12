#pragma once
#include "engine/core/Vec2.h"

namespace Game
{

/// How the character runs, jumps and dies: the values its object file gives (keys in brackets), as
/// PlayerKeys describes them. Speeds in world units a second, times in seconds.
struct PlayerTuning
{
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
};

} // namespace Game
