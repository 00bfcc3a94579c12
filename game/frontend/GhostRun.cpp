/*
 * Records a run as a list of poses, writes it as text and reads it back. Recording calls Record
 * once per pose and then Save; Load goes through Parse, which takes the whole file or leaves the
 * run empty. Texture names are stored once in `sheets`, and poses point to them by index. Record
 * does not set `seconds`: it must be above zero before Save, or Parse will refuse the file. Text
 * and Parse share one line format and must change together.
 */
#include "game/frontend/GhostRun.h"

#include "engine/core/Console.h"
#include "engine/core/PlayerFiles.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Transform2D.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/resources/Texture.h"
#include "engine/serialization/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace Game
{

namespace
{
// Checks finiteness as well as size, as a text number may read as NaN or infinity.
bool Plausible(float value)
{
    return std::isfinite(value) && std::fabs(value) <= GhostRun::MaxCoordinate;
}

uint16_t Small(int32_t value)
{
    return static_cast<uint16_t>(std::clamp(value, 0, 65535));
}
} // namespace

std::string GhostRun::PathFor(const std::string& levelPath)
{
    // "Level1.xml" gives "Level1_best.ghost" in the same folder.
    const std::filesystem::path level(levelPath);
    return (level.parent_path() / (level.stem().string() + "_best.ghost")).string();
}

void GhostRun::Clear()
{
    seconds = 0.0f;
    // Clearing a vector keeps its capacity, so memory set aside by Reserve serves the next run
    // too.
    poses.clear();
    sheets.clear();
}

void GhostRun::Reserve()
{
    // Ten minutes of steps; a longer run grows the list now and then.
    poses.reserve(60u * 60u * 10u);
    sheets.reserve(16);
}

void GhostRun::Record(const Engine::Transform2D& place, const Engine::SpriteAnimation* sprite)
{
    // A full list drops further poses, so a very long run keeps its beginning.
    if (poses.size() >= MaxPoses)
        return;
    Pose pose;
    pose.x = place.translateX;
    pose.y = place.translateY;
    pose.scaleX = place.scaleX;
    pose.scaleY = place.scaleY;
    pose.rotation = place.rotation;
    if (sprite)
    {
        // At least one row and one column, because Parse refuses zero and the cell limit below
        // needs a sheet with one cell or more. A sheet of 2 by 4 with Index 9 is stored as cell 7.
        pose.rows = std::max<uint16_t>(1, Small(sprite->Rows));
        pose.columns = std::max<uint16_t>(1, Small(sprite->Columns));
        // Code may set any cell; the file holds only cells of the sheet.
        pose.cell = static_cast<uint16_t>(std::min<int32_t>(Small(sprite->Index), pose.rows * pose.columns - 1));
        // A sprite without a texture keeps the first sheet.
        if (const auto texture = sprite->Texture.lock())
        {
            // A known texture reuses its index. Once MaxSheets names are listed, a new one is not
            // added and the pose keeps its initial sheet.
            const auto found = std::find(sheets.begin(), sheets.end(), texture->name);
            if (found != sheets.end())
                pose.sheet = static_cast<uint16_t>(found - sheets.begin());
            else if (sheets.size() < MaxSheets)
            {
                pose.sheet = static_cast<uint16_t>(sheets.size());
                sheets.push_back(texture->name);
            }
        }
    }
    poses.push_back(pose);
}

std::string GhostRun::Text() const
{
    // The order is header, a line with time and counts, one line per sheet name, one line per
    // pose. The counts come first because Parse relies on them to know where the names end.
    std::string text = std::string(Header) + '\n';
    char line[200];
    std::snprintf(line, sizeof line, "%.9g %zu %zu\n", static_cast<double>(seconds), sheets.size(), poses.size());
    text += line;
    for (const std::string& sheet : sheets)
        text += sheet + '\n';
    for (const Pose& p : poses)
    {
        // Nine significant digits bring a float back unchanged. Five such numbers and four 16-bit
        // ones fit well within the buffer; sheet names can be longer, so they are appended
        // directly.
        std::snprintf(line, sizeof line, "%.9g %.9g %.9g %.9g %.9g %u %u %u %u\n", static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(p.scaleX), static_cast<double>(p.scaleY),
                      static_cast<double>(p.rotation), p.sheet, p.rows, p.columns, p.cell);
        text += line;
    }
    return text;
}

bool GhostRun::Parse(std::string_view text, const std::string& file, GhostRun& run)
{
    run.Clear();
    // Each refusal passes through here, so a half-read run is emptied before the caller sees
    // false.
    const auto refuse = [&](const char* why) {
        Engine::Console::Out() << "Ghost run " << file << " refused: " << why << '\n';
        run.Clear();
        return false;
    };
    std::istringstream in{std::string(text)};
    std::string line;
    if (!std::getline(in, line) || line != Header)
        return refuse("not a ghost run file");
    double seconds = 0.0;
    // Signed, so that a negative count is seen as one and refused, not wrapped to a huge number.
    long long sheetCount = -1;
    long long poseCount = -1;
    if (!std::getline(in, line) || std::sscanf(line.c_str(), "%lf %lld %lld", &seconds, &sheetCount, &poseCount) != 3)
        return refuse("no time and counts");
    if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > static_cast<double>(MaxPoses))
        return refuse("time out of range");
    if (sheetCount < 0 || sheetCount > static_cast<long long>(MaxSheets))
        return refuse("sheet count out of range");
    // At least one pose is required, while a run without any sheets is accepted.
    if (poseCount <= 0 || poseCount > static_cast<long long>(MaxPoses))
        return refuse("pose count out of range");
    run.seconds = static_cast<float>(seconds);
    for (long long i = 0; i < sheetCount; ++i)
    {
        if (!std::getline(in, line) || line.empty() || line.size() > 512)
            return refuse("a sheet name is missing or too long");
        run.sheets.push_back(line);
    }
    // Reserved only after the count was checked, so a wrong number in the file cannot ask for
    // unbounded memory.
    run.poses.reserve(static_cast<size_t>(poseCount));
    for (long long i = 0; i < poseCount; ++i)
    {
        Pose p;
        unsigned sheet = 0, rows = 0, columns = 0, cell = 0;
        char rest = 0;
        // The final %c catches anything left after the ninth number: the result is then 10 and the
        // line is refused. The blank before it lets trailing white space pass.
        if (!std::getline(in, line) ||
            std::sscanf(line.c_str(), "%f %f %f %f %f %u %u %u %u %c", &p.x, &p.y, &p.scaleX, &p.scaleY, &p.rotation,
                        &sheet, &rows, &columns, &cell, &rest) != 9)
            return refuse("a pose line is missing or malformed");
        if (!Plausible(p.x) || !Plausible(p.y) || !Plausible(p.scaleX) || !Plausible(p.scaleY) ||
            !Plausible(p.rotation))
            return refuse("a pose number is out of range");
        // Without sheets the index is not checked, as there is nothing to point to. Rows and
        // columns are limited before they are multiplied; a sheet of 2 by 4 accepts cells 0 to 7.
        if ((sheetCount > 0 && sheet >= static_cast<unsigned>(sheetCount)) || rows < 1 || columns < 1 ||
            rows > static_cast<unsigned>(Engine::SpriteAnimation::MaxCells) ||
            columns > static_cast<unsigned>(Engine::SpriteAnimation::MaxCells) || cell >= rows * columns)
            return refuse("a pose's sheet or cell is out of range");
        p.sheet = static_cast<uint16_t>(sheet);
        p.rows = static_cast<uint16_t>(rows);
        p.columns = static_cast<uint16_t>(columns);
        p.cell = static_cast<uint16_t>(cell);
        run.poses.push_back(p);
    }
    return true;
}

bool GhostRun::Save(const std::string& path) const
{
    return Engine::AtomicFile::Write(Engine::PlayerFiles::ForWriting(path), Text());
}

bool GhostRun::Load(const std::string& path, GhostRun& run)
{
    // Cleared before the first early return, so a failed load never leaves the previous run in
    // place.
    run.Clear();
    const std::string file = Engine::PlayerFiles::ForReading(path);
    // A missing file is no error and prints nothing, as a level may have no saved run yet.
    if (Engine::RegularFile::Probe(file) == Engine::RegularFile::Kind::Missing)
        return false;
    std::string text;
    if (!Engine::RegularFile::Read(file, text))
        return false;
    return Parse(text, file, run);
}

} // namespace Game
