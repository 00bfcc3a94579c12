#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"
#include "engine/core/Vec2.h"
#include "engine/physics/ContactListener.h"

#include <vector>

class b2Body;

namespace Engine
{

class ChainComp;
class INoDrawZone;
class PhysicComp;
class Rigidbody;
class World;

/// Owns the one physical World and advances it by one fixed step of 1/60 s per unpaused frame,
/// then lets every enabled physics component copy the simulated poses back (PostStep). Keeps the
/// registration lists of the physics components (not owned) and answers point queries for what
/// lies under a world point (whoever asks about the mouse converts it into the world first, through
/// a camera). The contact listener is a member, hooked into the world at initialisation.
class PhysicsManager : public ISystem, public ISingleton<PhysicsManager>
{
    ENGINE_TYPE(Engine::PhysicsManager, ISystem)
  public:
    ~PhysicsManager() override;
    /// Sets `Active` (read by nobody in the step itself).
    void SetEnabled(bool value) override { active = value; }
    bool GetActive() const { return active; }

    void Initialize() override;
    void Shutdown() override;
    void Update() override;
    std::string GetName() const override { return "PhysicsManager"; }

    World* GetWorld() const { return world; }
    /// The world, or null before Initialize made it and after Shutdown.
    static World* WorldIfAny();
    /// Called by a World that is going away.
    void ForgetWorld(const World* gone);

    void AddPhysicComp(PhysicComp* component) { physicComponents.push_back(component); }
    void RemovePhysicComp(PhysicComp* component);
    /// True while the component exists (it is in the physic component list).
    bool IsLive(const PhysicComp* component) const;
    void AddRigidbody(Rigidbody* rigidbody) { rigidbodies.push_back(rigidbody); }
    void RemoveRigidbody(Rigidbody* rigidbody);
    void AddChain(ChainComp* chain) { chains.push_back(chain); }
    /// At the start of every step (paused or not): each chain link keeps its body's pose, which the
    /// drawing blends from until the next step.
    void KeepStepPoses();
    void RemoveChain(ChainComp* chain);
    void AddNoDrawZone(INoDrawZone* zone) { noDrawZones.push_back(zone); }
    void RemoveNoDrawZone(INoDrawZone* zone);

    /// Bodies of rigidbodies with a solid (BodiesAtPoint) or sensor (SensorBodiesAtPoint) fixture
    /// containing the point, then the first link of each chain containing it.
    std::vector<b2Body*> BodiesAtPoint(Vec2 point) const;
    std::vector<b2Body*> SensorBodiesAtPoint(Vec2 point) const;
    std::vector<b2Body*> NoDrawZonesAtPoint(Vec2 point) const;
    b2Body* FindBodyAt(Vec2 point, const b2Body* excluded) const;

    ContactListener& GetContactListener() { return contactListener; }

    bool active = true;
    std::vector<PhysicComp*> physicComponents;
    std::vector<Rigidbody*> rigidbodies;
    std::vector<ChainComp*> chains;
    std::vector<INoDrawZone*> noDrawZones;
    ContactListener contactListener;
    World* world = nullptr;

  private:
    std::vector<b2Body*> RigidbodiesAtPoint(Vec2 point, bool sensors) const;
    void DrawDebugOutlines();
};

} // namespace Engine
