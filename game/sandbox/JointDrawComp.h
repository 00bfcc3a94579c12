#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

class b2Body;

namespace Game
{

/// The joint tool: H switches it on and off, G toggles between free and pinned rotation, J places a
/// PhysicJointComp at the mouse on the body its small sensor cursor touches (or, over empty space, on
/// an invisible static anchor box). The cursor body belongs to the tool.
class JointDrawComp : public Engine::LogicComp
{
    ENGINE_TYPE(Game::JointDrawComp, Engine::LogicComp)
  public:
    static constexpr float CursorHalfExtent = 0.025f;
    static constexpr float AnchorSide = 0.05f;

    ~JointDrawComp() override;
    void Initialize() override;
    void Shutdown() override;
    void Update() override;

    /// The body, other than the cursor, whose fixture the cursor is touching (from the contact list).
    b2Body* TouchedBody() const;

    bool freeRotation = true;
    bool active = false;
    b2Body* cursorBody = nullptr;

  private:
    void PlaceJoint(Engine::Vec2 mouse);
    void DestroyCursor();
};

} // namespace Game
