#pragma once
#include "engine/app/IProgressRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Game
{

/// The player's progress over the game's levels, in their play order: the feathers kept, which
/// levels are open (the first always is; finishing a level opens the next), the best time of each
/// level and whether the best runs are shown as ghosts. The menu manager holds the record and lends
/// it to the engine, which keeps it in the settings file and in recordings:
///
/// - after the window's values, "Feethers" (the count; spelled so) and "Levels_Unlocked" (how many
///   levels after the first are open: reading n opens the first n of them);
/// - at the end, "BestTimes" (seconds per level, 0 for none) and "Ghost";
/// - in a recording's header, "<feathers> <open> ..." with one 0 or 1 for each level after the first
///   (an empty text, from a run where nothing kept progress, is a fresh record).
class Progress : public Engine::IProgressRecord
{
  public:
    /// Best times above this many seconds (a day) are refused when read.
    static constexpr float MaxBestTime = 86400.0f;

    /// A record over `levelCount` levels (at least one): nothing kept, nothing open after the first.
    explicit Progress(size_t levelCount);

    size_t LevelCount() const { return bestTimes.size(); }
    /// The level of that index is open (the first always; none past the last).
    bool IsUnlocked(size_t level) const;
    void SetUnlocked(size_t level, bool open);
    /// How many levels after the first are open.
    uint32_t UnlockedCount() const;

    void ReadSettings(Engine::XMLSerializer& reader, const std::string& path, Place place) override;
    void WriteSettings(Engine::XMLSerializer& writer, Place place) const override;
    std::string ReplayText() const override;
    bool ReadReplayText(std::string_view text) override;

    uint32_t savedFeathers = 0;
    /// Best time of each level in seconds; 0 for none yet.
    std::vector<float> bestTimes;
    /// The best run of a level is shown as a ghost while the level is played.
    bool ghostShown = true;

  private:
    /// The file's feather count; one that cannot be read keeps the ".bak" copy's count, or the largest
    /// the game stores for a number too large, or else what was held, never less.
    uint32_t ReadFeathers(Engine::XMLSerializer& reader, const std::string& path) const;
    void ReadTimeTrials(Engine::XMLSerializer& reader, const std::string& path);

    /// unlocked[i]: the level after the first i + 1 levels is open.
    std::vector<bool> unlocked;
};

} // namespace Game
