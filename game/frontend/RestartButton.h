#pragma once
#include "game/frontend/IButton.h"

namespace Engine
{
class Scene;
}

namespace Game
{

/// A pause-menu button that starts the level again: from the last checkpoint the character reached
/// (as Ctrl+R does; key "FromCheckpoint" true), or from the level's own file, every checkpoint
/// forgotten (false). The overlay closes and the scene is read anew.
class RestartButton : public IButton
{
    ENGINE_TYPE(Game::RestartButton, Game::IButton)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Update() override;

    /// The level file behind the running scene: the file a checkpoint save was made from when the
    /// scene is that save, else the scene's own path.
    static std::string LevelPath(const Engine::Scene& scene);

    bool fromCheckpoint = true;

  protected:
    bool UsesBody() const override { return false; }
};

} // namespace Game
