#pragma once
#include "game/frontend/CheckButton.h"

namespace Game
{

/// The options' check box for the ghost of a level's best run: shows "Path1" while the ghost is off
/// and "Path2" while it is on, as the menu system holds it (the settings file keeps it); a click
/// turns it over. The next level started shows the ghost or not.
class CheckGhostButton : public CheckButton
{
    ENGINE_TYPE(Game::CheckGhostButton, Game::CheckButton)
  public:
    void Initialize() override;

  protected:
    /// On without a menu system, which keeps the setting.
    bool IsOn() const override;
    bool TurnOver() override;
};

} // namespace Game
