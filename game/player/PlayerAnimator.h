#pragma once
#include <string>

namespace Engine
{
class GameObject;
class StateMachine;
} // namespace Engine

namespace Game
{

/// Asks the character's state machine (beside it on its object, not owned, looked up afresh every
/// frame) for its animation states by type name; every request is skipped without one.
class PlayerAnimator
{
  public:
    /// `drawing` is the controller's own flag, read at each request.
    explicit PlayerAnimator(const bool& drawing) : drawing(drawing) {}

    void FindMachine(const Engine::GameObject* owner);
    Engine::StateMachine* Machine() const { return machine; }
    /// Requests the state; the dance variant while a stroke is drawn when `danceName` is given.
    void Request(const std::string& plainName, const std::string* danceName = nullptr) const;

  private:
    const bool& drawing;
    Engine::StateMachine* machine = nullptr;
};

} // namespace Game
