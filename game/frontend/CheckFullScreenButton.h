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

/// A check box for full screen: shows "Path1" while unchecked and "Path2" while checked; a click
/// toggles the main window's full-screen mode and the mark.
class CheckFullScreenButton : public IButton
{
    ENGINE_TYPE(Game::CheckFullScreenButton, Game::IButton)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Initialize() override;
    void Update() override;

    /// Unchecks the box and shows "Path1" (the window is left as it is).
    void Clear();

    std::string path1;
    std::string path2;
    bool checked = false;

  private:
    void ShowState();
    std::shared_ptr<Engine::Texture> uncheckedTexture;
    std::shared_ptr<Engine::Texture> checkedTexture;
};

} // namespace Game
