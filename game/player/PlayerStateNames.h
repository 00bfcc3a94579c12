#pragma once
#include <string>

/// The type names of the character's animation states, under which its state machine holds them.
/// Kept as lasting strings so that requesting a state every frame never builds a new one.
namespace Game::PlayerStateNames
{
const std::string& Idle();
const std::string& Run();
const std::string& Jump();
const std::string& Die();
const std::string& DanceIdle();
const std::string& DanceRun();
const std::string& DanceJump();
const std::string& BeginLevel();
const std::string& Celebration();
} // namespace Game::PlayerStateNames
