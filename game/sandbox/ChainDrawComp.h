#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

#include <vector>

namespace Game
{

class JointDeselectedEvent;
class JointSelectedEvent;
class PhysicJointComp;

/// The chain tool: while M is held the mouse path is sampled into points at least 0.07 apart and
/// outlined; on release a PhysicChainComp is built on a new object under the root. A chain started on
/// a waiting joint's marker hangs from it by its first link, one ended on a marker by its last link.
class ChainDrawComp : public Engine::LogicComp
{
    ENGINE_TYPE(Game::ChainDrawComp, Engine::LogicComp)
  public:
    static constexpr float MinPointDistance = 0.07f;
    static constexpr float OutlineHalfWidth = 0.05f;

    ChainDrawComp();
    ~ChainDrawComp() override;
    void Initialize() override {}
    void Shutdown() override {}
    void Update() override;

    void OnJointSelected(const JointSelectedEvent& event);
    void OnJointDeselected(const JointDeselectedEvent& event);

    PhysicJointComp* startJoint = nullptr;
    PhysicJointComp* endJoint = nullptr;
    std::vector<Engine::Vec2> points;

  private:
    /// Clears pointers to joints whose objects went away or that are joined already.
    void DropStaleJoints();
};

} // namespace Game
