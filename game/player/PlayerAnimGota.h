#pragma once
#include "game/player/PlayerAnimationState.h"

namespace Engine
{
class SpriteAnimation;
}

namespace Game
{

/// The drop cutscene that opens the game's first level, on a scene object of its own: a drop falls
/// and splashes over three sheets while the character (object "Space_1/Player") is hidden; on frame
/// 51 of the second sheet the character appears as its death pose frozen in reverse, and near the end
/// of the third sheet the drop vanishes and the character forms, after which the begin-level pose
/// gives control to the player. Entering the state starts the cutscene and sets the level-ending flag.
class PlayerAnimGota : public PlayerAnimationState
{
    ENGINE_TYPE(Game::PlayerAnimGota, Game::PlayerAnimationState)
  public:
    static constexpr const char* FirstSheet = "./data/Animations/0_99.png";
    static constexpr const char* SecondSheet = "./data/Animations/100_199.png";
    static constexpr const char* ThirdSheet = "./data/Animations/200_252.png";
    static constexpr const char* PlayerPath = "Space_1/Player";
    static constexpr const char* CloudPath = "Space_1/Cloud";
    static constexpr size_t FirstFrames = 102;
    static constexpr size_t ThirdFrames = 56;
    static constexpr float FrameTime = 0.05f;
    static constexpr int32_t AppearFrame = 51;

    void Initialize() override;
    void Enter() override;
    void Update() override;

    PlayerController* player = nullptr;
    Engine::SpriteAnimation* playerSprite = nullptr;
    int32_t phase = 0;
};

} // namespace Game
