#pragma once
#include "game/frontend/IButton.h"

#include <memory>
#include <string>

namespace Engine
{
class Texture;
}

namespace Game
{

/// The options' check box for the ghost of a level's best run: shows "Path1" while the ghost is off
/// and "Path2" while it is on, as the menu system holds it (the settings file keeps it); a click
/// turns it over. The next level started shows the ghost or not.
class CheckGhostButton : public IButton
{
    ENGINE_TYPE(Game::CheckGhostButton, Game::IButton)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Initialize() override;
    void Update() override;

    std::string path1;
    std::string path2;

  private:
    void ShowState();
    std::shared_ptr<Engine::Texture> offTexture;
    std::shared_ptr<Engine::Texture> onTexture;
};

} // namespace Game
