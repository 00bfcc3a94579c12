#pragma once
#include "engine/logic/AnimationState.h"

#include <cstdint>

namespace Engine
{
class SpriteAnimation;
class TransformComp;
} // namespace Engine

namespace Game
{

class PlayerController;

/// The title scene's birds: they flap and fly off up and to the right once the character has
/// finished its ending walk; when the first bird passes x = 75 the main menu loads. "Count" 0 drives
/// "Space_1/Bird1", any other value "Space_1/Bird2". Companions are found by scene path; any may be null.
class BirdsAnimMenu : public Engine::AnimationState
{
    ENGINE_TYPE(Game::BirdsAnimMenu, Engine::AnimationState)
  public:
    static constexpr const char* BirdSheet = "./data/Animations/FX_Bird_12fps.png";
    static constexpr const char* MainMenuScene = "./data/Scenes/MainMenu.xml";
    static constexpr float StepX = 0.021f;
    static constexpr float StepY = 0.009f;
    static constexpr float LeaveX = 75.0f;

    void Initialize() override;
    void Enter() override;
    void Update() override;
    void Describe(Engine::PropertyVisitor& visitor) override;

    int32_t count = 0;
    Engine::TransformComp* birdTransform = nullptr;
    Engine::SpriteAnimation* birdSprite = nullptr;
    PlayerController* player = nullptr;
};

} // namespace Game
