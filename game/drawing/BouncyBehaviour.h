#pragma once
#include "engine/logic/LogicComp.h"

class b2Body;

namespace Game
{

/// Keeps a drawn bouncy line's body in the contact listener's bouncy bodies while it lives, so that
/// contacts with it get the bounce restitution of the program-wide bounce settings. Reads and writes
/// no keys.
class BouncyBehaviour : public Engine::LogicComp
{
    ENGINE_TYPE(Game::BouncyBehaviour, Engine::LogicComp)
  public:
    ~BouncyBehaviour() override;

    /// Recomputes the derived bounce speeds and lists the body (again, after a Shutdown).
    void Initialize() override;
    /// Takes the body off the list at once: an erased line stops bouncing in the frame it is erased.
    void Shutdown() override;
    void Update() override {}

    /// Registers `value` as bouncy, after removing the body held before (null only removes).
    void SetBody(b2Body* value);
    b2Body* GetBody() const { return body; }

  private:
    void List(bool value);

    b2Body* body = nullptr;
    bool listed = false;
};

} // namespace Game
