#pragma once
#include "engine/core/Vec2.h"
#include "engine/physics/PhysicComp.h"

#include <box2d/box2d.h>

#include <vector>

namespace Engine
{

/// A chain of thin rigid links along `points` (world units), joined by revolute joints and pinned
/// at its ends to `startBody` and `endBody` when they are set. Built at Initialize; after each step
/// it breaks at most one overstretched joint between two of its links (never a joint to an end
/// body). The links belong to the chain and are destroyed with it; the end bodies belong to others.
class ChainComp : public PhysicComp
{
    ENGINE_TYPE(Engine::ChainComp, Engine::PhysicComp)
  public:
    struct Link
    {
        int brokenSide = 0;
        float restToPrevious = -1.0f;
        float restToNext = -1.0f;
        b2Joint* previousJoint = nullptr;
        b2Joint* nextJoint = nullptr;
        b2Body* body = nullptr;
        /// The body's pose when the last step began, which drawing blends from (kept: it is set).
        Vec2 keptPosition;
        float keptAngle = 0.0f;
        bool kept = false;
    };

    /// Half the thickness of a link, in world units.
    static constexpr float LinkHalfThickness = 0.025f;

    ChainComp();
    ~ChainComp() override;

    void Initialize() override;
    void Shutdown() override { DestroyLinks(); }
    void DebugDraw(const Color& color) override;
    /// The break check.
    void PostStep() override;
    void BodyGone(b2Body* gone) override;
    void JointGone(b2Joint* gone) override;

    float breakTolerance = 0.05f;
    /// A link 0.2 long and 0.05 thick weighs 0.1 at this density, a third of the character. Box2D's
    /// joints cannot hold a body much heavier than the links it stands on: at density 1 (0.01 a
    /// link) a chain pulls apart by several tenths under the character and breaks at once.
    float linkDensity = 10.0f;
    b2Body* startBody = nullptr;
    b2Body* endBody = nullptr;
    b2RevoluteJointDef jointDef;
    std::vector<Link> links;
    std::vector<Vec2> points;

  private:
    void DestroyLinks();
    b2Joint* Join(b2Body* a, b2Body* b, Vec2 at);
    /// Breaks the joint between links i and i + 1.
    void Break(size_t i, int side);
};

} // namespace Engine
