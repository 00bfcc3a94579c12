#pragma once
#include "engine/core/Vec2.h"
#include "engine/physics/PhysicComp.h"

#include <vector>

class b2Body;
class b2Joint;

namespace Engine
{

class RevoluteJoint;
class Rigidbody;

/// The sandbox's chain builder: a straight chain of 7 x 5 box links from a start to an end point,
/// each link its own object with a Rigidbody in the scene's first space, consecutive links pinned
/// by RevoluteJoint objects in "Space_4", and the end links optionally pinned to a body found at
/// the end points. The link and pin objects belong to their spaces; the end pins belong to the Chain.
class Chain : public PhysicComp
{
    ENGINE_TYPE(Engine::Chain, Engine::PhysicComp)
  public:
    ~Chain() override;

    void Initialize() override {}
    void Shutdown() override {}
    void DebugDraw(const Color&) override {}
    void PostStep() override {}
    void JointGone(b2Joint* gone) override;

    /// Builds the chain; returns false (building nothing) for a zero-length or unusable segment.
    bool Build(Vec2 start, Vec2 end, bool anchorStart, bool anchorEnd);

    static constexpr float LinkLength = 7.0f;
    static constexpr float LinkWidth = 5.0f;
    /// Consecutive links overlap by this much, so the pin between them lies inside both.
    static constexpr float LinkOverlap = 0.5f;

    std::vector<RevoluteJoint*> joints;
    std::vector<Rigidbody*> links;
    int linkCount = 0;
    float angle = 0.0f;
    bool startAnchored = false;
    bool endAnchored = false;

  private:
    b2Joint* Pin(b2Body* link, b2Body* found, Vec2 at);
    b2Joint* startPin = nullptr;
    b2Joint* endPin = nullptr;
};

} // namespace Engine
