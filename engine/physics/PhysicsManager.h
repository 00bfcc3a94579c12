#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"

namespace Engine
{

/// Steps the physics world once per unpaused frame and owns the physics component types.
class PhysicsManager : public ISystem, public ISingleton<PhysicsManager>
{
    ENGINE_TYPE(Engine::PhysicsManager, ISystem)
public:
    void Initialize() override;
    void Shutdown() override;
    void Update() override {}
    std::string GetName() const override { return "PhysicsManager"; }
};

} // namespace Engine
