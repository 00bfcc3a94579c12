#pragma once
#include <string>

class b2Body;

namespace Engine
{
class GameObject;
class StateMachine;
} // namespace Engine

namespace Game
{
class PlayerController;
}

namespace Testing
{

/// The character of the scene playing now ("Space_1/Player") and its parts, as the whole-game
/// fixtures look at them; every part is null (or empty) when the scene has no character.
class ScenePlayer
{
  public:
    static Engine::GameObject* Object();
    static Game::PlayerController* Controller();
    static Engine::StateMachine* Machine();
    static b2Body* Body();
    /// The body of the object at `path` in the scene.
    static b2Body* BodyOf(const std::string& path);
    /// The animation state machine's current state name ("Game::PlayerAnimIdle"...).
    static std::string StateName();

    static inline const std::string Path = "Space_1/Player";
};

} // namespace Testing
