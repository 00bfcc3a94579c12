#pragma once
#include "game/frontend/IButton.h"

#include <array>
#include <cstdint>
#include <string>

namespace Game
{

/// The assist mode's game speed in the options: shows "Path100", "Path80" or "Path60" for the speed the
/// game runs at, and a click moves on to the next one. The speed slows the simulation
/// clock only; the settings file keeps it.
class GameSpeedButton : public IButton
{
    ENGINE_TYPE(Game::GameSpeedButton, Game::IButton)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Initialize() override;
    void Update() override;

    /// The speed the simulation clock runs at now, in percent.
    static uint32_t CurrentPercent();

    /// The pictures of 100, 80 and 60 %, in GameSettings::GameSpeeds order.
    std::array<std::string, 3> paths;

  private:
    void ShowState();
};

} // namespace Game
