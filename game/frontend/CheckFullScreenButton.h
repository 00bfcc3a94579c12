#pragma once
#include "game/frontend/CheckButton.h"

namespace Game
{

/// A check box for full screen: shows "Path1" while unchecked and "Path2" while checked; a click
/// toggles the main window's full-screen mode and the mark.
class CheckFullScreenButton : public CheckButton
{
    ENGINE_TYPE(Game::CheckFullScreenButton, Game::CheckButton)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Initialize() override;

    /// Unchecks the box and shows "Path1" (the window is left as it is).
    void Clear();

    bool checked = false;

  protected:
    bool IsOn() const override { return checked; }
    bool TurnOver() override;
};

} // namespace Game
