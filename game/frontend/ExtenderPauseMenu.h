#pragma once
#include "game/frontend/IButton.h"

namespace Game
{

/// The pause overlay's resume button: a click closes the overlay and the game runs on.
class ExtenderPauseMenu : public IButton
{
    ENGINE_TYPE(Game::ExtenderPauseMenu, Game::IButton)
  public:
    void Update() override;

  protected:
    bool UsesBody() const override { return false; }
};

} // namespace Game
