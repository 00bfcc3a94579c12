#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

#include <vector>

namespace Game
{

class JointDeselectedEvent;
class JointSelectedEvent;
class PhysicJointComp;

/// The line tool: while L is held the mouse path is sampled into points at least 0.1 apart and
/// outlined; on release a PhysicLineComp is built from them on a new object under the root. A line
/// started on (or ended over) a waiting joint's marker becomes that joint's second body.
class LineDrawComp : public Engine::LogicComp
{
    ENGINE_TYPE(Game::LineDrawComp, Engine::LogicComp)
  public:
    static constexpr float MinPointDistance = 0.1f;
    static constexpr float OutlineHalfWidth = 0.05f;

    LineDrawComp();
    ~LineDrawComp() override;
    void Initialize() override {}
    void Shutdown() override;
    void Update() override;

    void OnJointSelected(const JointSelectedEvent& event);
    void OnJointDeselected(const JointDeselectedEvent& event);

    PhysicJointComp* selectedJoint = nullptr;
    std::vector<Engine::Vec2> points;

  private:
    /// The selected joint while it still exists and waits, else null.
    PhysicJointComp* LiveSelection();
};

} // namespace Game
