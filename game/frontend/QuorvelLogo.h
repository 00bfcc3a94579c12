#pragma once
#include "engine/logic/LogicComp.h"

#include <string>

namespace Engine
{
class Sprite;
}

namespace Game
{

/// The splash screen: fades its sprite in over "Alpha_time" seconds of frame time and switches to
/// "Next_scene" once "Scene_time" seconds have passed.
class QuorvelLogo : public Engine::LogicComp
{
    ENGINE_TYPE(Game::QuorvelLogo, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Deserialize(Engine::ISerializer& serializer) override;
    struct Timer
    {
        float duration = 0.0f;
        float elapsed = 0.0f;
        bool repeat = false;
        bool Expired() const { return elapsed >= duration; }
    };

    void Initialize() override;
    void Update() override;
    void Shutdown() override {}

    float alphaTime = 0.0f;
    float sceneTime = 0.0f;
    std::string nextScene;
    Engine::Sprite* sprite = nullptr; // the owner's, not owned
    Timer alphaTimer;
    Timer sceneTimer;
};

} // namespace Game
