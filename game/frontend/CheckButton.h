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

/// A check box bound to one setting: shows "Path1" while the setting is off and "Path2" while it is
/// on; a click asks the setting to turn over and shows the new state. What the setting is, and where
/// it is kept, is the derived class's.
class CheckButton : public IButton
{
    ENGINE_TYPE(Game::CheckButton, Game::IButton)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Initialize() override;
    void Update() override;

    std::string path1;
    std::string path2;

  protected:
    /// The setting as it stands.
    virtual bool IsOn() const = 0;
    /// Turns the setting over; false when it could not (nothing changed).
    virtual bool TurnOver() = 0;
    /// Shows the texture of the setting's state.
    void ShowState();

  private:
    std::shared_ptr<Engine::Texture> offTexture;
    std::shared_ptr<Engine::Texture> onTexture;
};

} // namespace Game
