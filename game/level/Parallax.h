#pragma once
#include "engine/objects/Component.h"

namespace Game
{

/// Marks a camera that follows another as a parallax layer; "Is_parallaxed" is read and written and
/// consulted by nothing else.
class Parallax : public Engine::Component
{
    ENGINE_TYPE(Game::Parallax, Engine::Component)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Initialize() override {}
    void Shutdown() override {}

    bool isParallaxed = false;
};

} // namespace Game
