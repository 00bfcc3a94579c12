#pragma once

namespace Engine
{

/// Work a contact handler must not do inside Box2D's step (saving the scene, say): it asks the World
/// to run it, and the World runs it right after b2World::Step, in the order asked, before the step's
/// deferred changes apply. Whoever queued work and goes before the step ends says so (Forget).
class IAfterStep
{
  public:
    virtual ~IAfterStep() = default;
    virtual void AfterStep() = 0;
};

} // namespace Engine
