#pragma once
#include <cstdint>
#include <string>

namespace Engine
{

class XMLSerializer;

/// The player's settings and progress in the game's settings file (GameFacts::settingsFile): master
/// volume, window size, full screen, then the game's progress record (IProgressRecord, at its place
/// after the window's values), vsync, the effects volume ("SfxVolume"), the assist mode's game speed
/// ("GameSpeed"), and the game's record again at the end. Read once before the first scene, written
/// once after the scene loop ends, both through the XML serializer; without a settings file named,
/// neither does anything.
///
/// Every successful write also leaves the same text in "<path>.bak". A file that exists but cannot be
/// read is never silently replaced by defaults: a regular file is moved aside to "<path>.broken" (one
/// is kept, the newest), a console line says so, and the ".bak" file is read instead when it exists.
class GameSettings
{
  public:
    static constexpr const char* BackupSuffix = ".bak";
    static constexpr const char* BrokenSuffix = ".broken";

    /// Applies the file's values (or those of its ".bak" copy when the file is missing or unreadable);
    /// with neither, every default stays in place.
    static void Read();
    static void Read(const std::string& path);
    /// Writes the file and its ".bak" copy; false (with a console line) when the file was not written.
    static bool Write();
    static bool Write(const std::string& path);

    /// Window sizes below this, or larger than the desktop, are refused when read.
    static constexpr float MinWindowSize = 64.0f;
    /// Volumes outside [0, 1] are clamped when read, except the master volume's "not set" value.
    static constexpr float MaxVolume = 1.0f;
    static constexpr float VolumeNotSet = 1.1f;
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
};

} // namespace Engine
