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
    void Initialize() override {}
    void Shutdown() override {}
    void Deserialize(Engine::ISerializer& serializer) override;
    void Serialize(Engine::ISerializer& serializer) override;
    Engine::Component* CloneComponent() override;

    bool isParallaxed = false;
};

} // namespace Game
