/*
 * Moves the player's record between memory, the settings file and a recording's header text.
 * Settings are handled in two passes chosen by Place: feathers and open levels in one, best times
 * and the ghost switch in the other. Unusable feather counts and times in the file are reported
 * and replaced one by one, while a replay text is accepted or refused as a whole. The vectors get
 * their sizes at construction and no reader changes them.
 */
#include "game/frontend/Progress.h"

#include "engine/app/GameSettings.h"
#include "engine/core/Console.h"
#include "engine/core/RegularFile.h"
#include "engine/serialization/ValueParser.h"
#include "engine/serialization/XMLSerializer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Game
{

// A count of 0 is raised to 1 so that the subtraction cannot wrap. Five levels give five times but
// four flags, as the first level needs none.
Progress::Progress(size_t levelCount)
    : bestTimes(std::max<size_t>(levelCount, 1), 0.0f), unlocked(std::max<size_t>(levelCount, 1) - 1, false)
{
}

bool Progress::IsUnlocked(size_t level) const
{
    // Handled first, since level - 1 would wrap for 0. Level 3 reads unlocked[2].
    if (level == 0)
        return true;
    return level - 1 < unlocked.size() && unlocked[level - 1];
}

void Progress::SetUnlocked(size_t level, bool open)
{
    // Level 0 and levels past the last are ignored silently.
    if (level >= 1 && level - 1 < unlocked.size())
        unlocked[level - 1] = open;
}

uint32_t Progress::UnlockedCount() const
{
    return static_cast<uint32_t>(std::count(unlocked.begin(), unlocked.end(), true));
}

void Progress::ReadSettings(Engine::XMLSerializer& reader, const std::string& path, Place place)
{
    if (place == Place::AtEnd)
    {
        ReadTimeTrials(reader, path);
        return;
    }
    savedFeathers = ReadFeathers(reader, path);
    // Reading only opens levels: flags beyond the count keep their value, and a missing key
    // changes nothing. A count above the number of flags opens them all.
    if (reader.HasValue("Levels_Unlocked"))
    {
        uint32_t count = 0;
        reader.ReadUnsigned("Levels_Unlocked", &count);
        // Levels open in play order: a count opens the levels after the first up to it.
        for (size_t i = 0; i < unlocked.size() && i < count; ++i)
            unlocked[i] = true;
    }
}

void Progress::WriteSettings(Engine::XMLSerializer& writer, Place place) const
{
    if (place == Place::AtEnd)
    {
        writer.WriteFloatList("BestTimes", bestTimes);
        writer.WriteBool("Ghost", &ghostShown);
        return;
    }
    writer.WriteUnsigned("Feethers", &savedFeathers);
    // Only the number is stored, so open levels must have no gaps: flags 1 0 1 are written as 2
    // and read back as 1 1 0.
    const uint32_t count = UnlockedCount();
    writer.WriteUnsigned("Levels_Unlocked", &count);
}

std::string Progress::ReplayText() const
{
    std::string text = std::to_string(savedFeathers);
    for (const bool open : unlocked)
        text += open ? " 1" : " 0";
    return text;
}

// The text must match this record's number of levels exactly. With two flags, "12 1 0" gives 12
// feathers, one level open and one closed; "12 1" ends too early and "12 1 0 1" leaves characters
// over, so both are refused. Parsing fills locals first, so a refusal leaves the record untouched.
// Best times and the ghost switch are not part of it.
bool Progress::ReadReplayText(std::string_view text)
{
    // A recording made where nothing kept progress starts from a fresh record.
    if (text.empty())
    {
        savedFeathers = 0;
        unlocked.assign(unlocked.size(), false);
        return true;
    }
    const char* p = text.data();
    const char* const end = text.data() + text.size();
    uint32_t feathers = 0;
    auto result = std::from_chars(p, end, feathers);
    // A number too large for 32 bits is refused too, unlike in the settings file, where it is kept
    // as the maximum.
    if (result.ec != std::errc() || result.ptr == p)
        return false;
    p = result.ptr;
    std::vector<bool> open(unlocked.size(), false);
    for (size_t i = 0; i < open.size(); ++i)
    {
        if (end - p < 2 || p[0] != ' ' || (p[1] != '0' && p[1] != '1'))
            return false;
        open[i] = p[1] == '1';
        p += 2;
    }
    if (p != end)
        return false;
    savedFeathers = feathers;
    unlocked = std::move(open);
    return true;
}

// Tries the file's own text, then the backup's count, then a substitute. If 5 were held and the
// text is "abc", a backup of 30 gives 30, a backup of 3 gives 5, and no readable backup gives 5.
uint32_t Progress::ReadFeathers(Engine::XMLSerializer& reader, const std::string& path) const
{
    const uint32_t had = savedFeathers;
    if (!reader.HasValue("Feethers"))
        return had;
    std::string text;
    reader.ReadString("Feethers", &text);
    uint32_t feathers = 0;
    if (Engine::ValueParser::ParseUnsigned(text.c_str(), feathers))
        return feathers;
    // The feathers are the player's progress: a count that cannot be read never costs them what they
    // had. The previous good file's count is the last one known; a count too large to store is kept
    // as the largest the game stores.
    const std::string_view suffix = Engine::GameSettings::BackupSuffix;
    const std::string backup = path + std::string(suffix);
    Engine::XMLSerializer copy(Engine::ISerializer::Reading);
    std::string copied;
    uint32_t last = 0;
    // When the backup itself is being read, no backup of the backup is looked for.
    const bool readingTheFileItself = !path.ends_with(suffix);
    // The probe comes first so that only a regular file is opened.
    if (readingTheFileItself && Engine::RegularFile::Probe(backup) == Engine::RegularFile::Kind::Regular &&
        copy.LoadFile(backup.c_str()) && copy.HasValue("Feethers"))
    {
        copy.ReadString("Feethers", &copied);
        if (Engine::ValueParser::ParseUnsigned(copied.c_str(), last))
        {
            last = std::max(last, had);
            Engine::Console::Out() << "Feethers \"" << text << "\" in " << path
                                   << " is not a feather count: the " << last << " of " << backup
                                   << " are kept\n";
            return last;
        }
    }
    // Digits alone that still failed to parse mean an overflow, so "99999999999" becomes
    // 4294967295. Empty text needs its own test because the search finds no wrong character in it
    // either.
    const bool tooLarge = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const uint32_t kept = tooLarge ? std::numeric_limits<uint32_t>::max() : had;
    Engine::Console::Out() << "Feethers \"" << text << "\" in " << path
                           << (tooLarge ? " is more than the game can store: " : " is not a feather count: ")
                           << kept << " are kept\n";
    return kept;
}

void Progress::ReadTimeTrials(Engine::XMLSerializer& reader, const std::string& path)
{
    // Files of earlier builds have neither: no best times, the ghost on.
    ghostShown = true;
    if (reader.HasValue("Ghost"))
        reader.ReadBool("Ghost", &ghostShown);
    // Cleared first, so levels missing from a shorter list end with no best time. Surplus entries
    // are ignored.
    std::fill(bestTimes.begin(), bestTimes.end(), 0.0f);
    std::vector<float> times;
    reader.ReadFloatList("BestTimes", &times);
    for (size_t i = 0; i < times.size() && i < bestTimes.size(); ++i)
    {
        // Each entry is judged alone and keeps its index: 61.5, -2, 40 loads as 61.5, 0, 40.
        if (std::isfinite(times[i]) && times[i] >= 0.0f && times[i] <= MaxBestTime)
            bestTimes[i] = times[i];
        else
            Engine::Console::Out() << "Best time " << times[i] << " of level " << i << " in " << path
                                   << " is out of range: the level has no best time\n";
    }
}

} // namespace Game
