#pragma once

namespace Engine
{

/// The player's settings and progress in "./data/Scenes/game_config.xml": master volume, window size,
/// full screen, collected feathers and unlocked levels. Read once before the first scene, written
/// once after the scene loop ends.
class GameSettings
{
  public:
    static constexpr const char* Path = "./data/Scenes/game_config.xml";
    /// Applies the file's values; a missing or unreadable file leaves every default in place.
    static void Read(const char* path = Path);
    static void Write(const char* path = Path);

    /// Window sizes outside this range are refused when read.
    static constexpr float MinWindowSize = 64.0f;
    static constexpr float MaxWindowSize = 16384.0f;
};

} // namespace Engine
