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
    static constexpr const char* MainMenuScene = "./data/Scenes/MainMenu.xml";

    void Initialize() override;
    void Update() override;
    void Shutdown() override {}
    void Deserialize(Engine::ISerializer& serializer) override;
    void Serialize(Engine::ISerializer& serializer) override;
    Engine::Component* CloneComponent() override;

    Engine::Vec2 finalPos;
    Engine::TransformComp* transform = nullptr;
};

} // namespace Game
