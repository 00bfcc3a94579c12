#pragma once
#include "engine/logic/AnimationState.h"

namespace Engine
{
class ComplexSprite;
class SpriteAnimation;
class TransformComp;
} // namespace Engine

namespace Game
{

class PlayerController;

/// The title "Oremba" of the final scene: once the character has finished its ending walk the menu
/// light dims, then the title plays its sheet once and holds the last frame. Companions are found by
/// scene path ("Space_1/Oremba_Menu", "Space_1/Player", "Space_1/Menu_Light"); any may be null.
class OrembaAnimMenu : public Engine::AnimationState
{
    ENGINE_TYPE(Game::OrembaAnimMenu, Engine::AnimationState)
  public:
    static constexpr const char* TitleSheet = "./data/Animations/Title_600x256p_40f_12fps.png";
    static constexpr int TitleRows = 3;
    static constexpr int TitleColumns = 13;
    static constexpr int TitleFrames = 39;
    static constexpr float TitleFrameTime = 0.083f;
    static constexpr float LightDimmedBelow = 0.51f;
    static constexpr float LightStep = 0.003f;

    void Initialize() override;
    void Enter() override;
    void Update() override;

    Engine::TransformComp* titleTransform = nullptr;
    Engine::SpriteAnimation* titleSprite = nullptr;
    PlayerController* player = nullptr;
    Engine::ComplexSprite* light = nullptr;
    bool titleDone = false;
};

} // namespace Game
