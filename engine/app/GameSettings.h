#pragma once
#include <cstdint>
#include <string>

namespace Engine
{

class XMLSerializer;

/// The player's settings and progress in "./data/Scenes/game_config.xml": master volume, window size,
/// full screen, collected feathers, unlocked levels, vsync, the effects volume ("SfxVolume"), the
/// assist mode's game speed ("GameSpeed"), the best level times ("BestTimes") and the ghost option
/// ("Ghost"). Read once before the first scene, written
/// once after the scene loop ends, both through the XML serializer.
///
/// Every successful write also leaves the same text in "<path>.bak". A file that exists but cannot be
/// read is never silently replaced by defaults: a regular file is moved aside to "<path>.broken" (one
/// is kept, the newest), a console line says so, and the ".bak" file is read instead when it exists.
class GameSettings
{
  public:
    static constexpr const char* Path = "./data/Scenes/game_config.xml";
    static constexpr const char* BackupSuffix = ".bak";
    static constexpr const char* BrokenSuffix = ".broken";

    /// Applies the file's values (or those of its ".bak" copy when the file is missing or unreadable);
    /// with neither, every default stays in place.
    static void Read(const char* path = Path);
    /// Writes the file and its ".bak" copy; false (with a console line) when the file was not written.
    static bool Write(const char* path = Path);

    /// Window sizes below this, or larger than the desktop, are refused when read.
    static constexpr float MinWindowSize = 64.0f;
    /// Volumes outside [0, 1] are clamped when read, except the master volume's "not set" value.
    static constexpr float MaxVolume = 1.0f;
    static constexpr float VolumeNotSet = 1.1f;
    /// Best level times above this many seconds (a day) are refused when read.
    static constexpr float MaxBestTime = 86400.0f;
    /// The assist mode's game speeds in percent, full speed first.
    static constexpr uint32_t GameSpeeds[] = {100, 80, 60};
    static bool IsGameSpeed(uint32_t percent);
    /// The game speed after `percent` in GameSpeeds (after the last, the first again).
    static uint32_t NextGameSpeed(uint32_t percent);

  private:
    enum class LoadResult
    {
        Loaded,
        Missing,
        Unreadable,
    };
    static LoadResult Load(XMLSerializer& reader, const std::string& path, bool moveAside);
    static void Apply(XMLSerializer& reader, const std::string& path);
    /// "BestTimes" (seconds per level, 0 for none) and "Ghost" (best runs shown as ghosts).
    static void ApplyTimeTrials(XMLSerializer& reader, const std::string& path);
    /// The file's feather count; one that cannot be read keeps the ".bak" copy's count, or the largest
    /// the game stores for a number too large, or else `had`, never less than `had`.
    static uint32_t ReadFeathers(XMLSerializer& reader, const std::string& path, uint32_t had);
};

} // namespace Engine
