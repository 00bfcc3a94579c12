#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

namespace Engine
{
class TransformComp;
}

namespace Game
{

/// Ends the level: once its object's x passes "FinalPos" x, every update asks for the main menu
/// scene. The transform is the owner's, not owned.
class Level1Hack : public Engine::LogicComp
{
    ENGINE_TYPE(Game::Level1Hack, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    static constexpr const char* MainMenuScene = "./data/Scenes/MainMenu.xml";

    void Initialize() override;
    void Update() override;
    void Shutdown() override {}

    Engine::Vec2 finalPos;
    Engine::TransformComp* transform = nullptr;
};

} // namespace Game
