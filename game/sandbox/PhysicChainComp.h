#pragma once
#include "engine/core/Vec2.h"
#include "engine/physics/PhysicComp.h"

#include <vector>

namespace Game
{

/// A sketched chain: one thin dynamic link per segment, consecutive links pinned by revolute joints.
/// Outlined every step (red while the mouse is over a link) with its pins marked; not deleted by
/// key. Owns its link bodies (their joints go with them); reads and writes no keys.
class PhysicChainComp : public Engine::PhysicComp
{
    ENGINE_TYPE(Game::PhysicChainComp, Engine::PhysicComp)
  public:
    static constexpr float LinkHalfWidth = 0.025f;
    static constexpr float LinkDensity = 0.5f;
    static constexpr float HoverHalfWidth = 0.05f;
    static constexpr float PinMarkSide = 0.05f;

    ~PhysicChainComp() override;
    void Initialize() override {}
    void Shutdown() override {}
    void DebugDraw(const Engine::Color& color) override;
    void PostStep() override;
    void BodyGone(b2Body* gone) override;
    void JointGone(b2Joint* gone) override;

    /// One link per segment of the world points (segments without length are skipped); false, with
    /// nothing built, for fewer than two finite points.
    bool Build(const std::vector<Engine::Vec2>& worldPoints);
    bool IsUnder(Engine::Vec2 world) const;
    /// Destroys every link (their joints go with them) and empties the lists.
    void DestroyLinks();

    std::vector<b2Body*> links;
    std::vector<b2Joint*> joints;
    std::vector<Engine::Vec2> points;

  private:
    /// Half the length of each link, by link.
    std::vector<float> halfLengths;
};

} // namespace Game
