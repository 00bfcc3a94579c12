/*
 * Moves the player's settings between an XML file and the live audio, window, frame rate and
 * progress objects, which hold the values while the game runs. Reading tries the file, then its
 * backup, and hands the first one that loads to Apply, which checks each engine value before using
 * it. Writing collects the same values and saves them twice, the backup only after the file
 * itself. The window and the progress record may be absent; the audio and frame rate systems must
 * exist before either direction runs.
 */
#include "engine/app/GameSettings.h"

#include "engine/app/GameFacts.h"
#include "engine/app/IProgressRecord.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Console.h"
#include "engine/core/PlayerFiles.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/Platform.h"
#include "engine/serialization/XMLSerializer.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/WindowManager.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Engine
{

namespace
{
float AllowedVolume(float volume)
{
    // The "not set" mark, 1.1, lies above the maximum and would be clamped to 1 like any other
    // value, so it is let through first. By contrast 1.4 becomes 1 and -0.2 becomes 0.
    if (volume == GameSettings::VolumeNotSet)
        return volume;
    return std::clamp(volume, 0.0f, GameSettings::MaxVolume);
}

// Both sides must fit, and a size equal to the desktop's still does.
bool FitsDesktop(const Vec2& size)
{
    int desktopWidth = 0;
    int desktopHeight = 0;
    Platform::Get().GetDesktopSize(desktopWidth, desktopHeight);
    return size.x <= static_cast<float>(desktopWidth) && size.y <= static_cast<float>(desktopHeight);
}
} // namespace

// Tells a missing file from one that is there but unusable, since Read reports only the second
// when no backup helps. With `moveAside` a regular file that does not parse is renamed out of the
// way, so the next write does not overwrite it.
GameSettings::LoadResult GameSettings::Load(XMLSerializer& reader, const std::string& path, bool moveAside)
{
    switch (RegularFile::Probe(path))
    {
    case RegularFile::Kind::Missing:
        return LoadResult::Missing;
    case RegularFile::Kind::Other:
        // Something like a folder under this name is reported but stays where it is, even with
        // `moveAside`; only regular files get as far as the rename.
        RegularFile::ReportNotRegular(path);
        return LoadResult::Unreadable;
    case RegularFile::Kind::Regular:
        break;
    }
    if (reader.LoadFile(path.c_str()))
        return LoadResult::Loaded;
    const std::string aside = path + BrokenSuffix;
    if (!moveAside)
        Console::Out() << "Settings file " << path << " cannot be read\n";
    else if (std::rename(path.c_str(), aside.c_str()) == 0)
        Console::Out() << "Settings file " << path << " cannot be read: moved aside to " << aside << '\n';
    else
        Console::Out() << "Settings file " << path
                       << " cannot be read, nor moved aside: " << std::strerror(errno) << '\n';
    return LoadResult::Unreadable;
}

void GameSettings::Read()
{
    if (!GameFacts::Get().settingsFile.empty())
        Read(GameFacts::Get().settingsFile);
}

void GameSettings::Read(const std::string& path)
{
    XMLSerializer reader(ISerializer::Reading);
    const std::string file = PlayerFiles::ForReading(path);
    const LoadResult result = Load(reader, file, true);
    if (result == LoadResult::Loaded)
    {
        Apply(reader, file);
        return;
    }
    // A missing file with a good copy beside it is progress that a run ended before writing it back.
    const std::string backup = PlayerFiles::ForReading(path + BackupSuffix);
    // A damaged backup is not moved aside: only the settings file itself gets a ".broken" copy.
    const LoadResult backupResult = Load(reader, backup, false);
    if (backupResult == LoadResult::Loaded)
    {
        Console::Out() << "Settings read from the previous good file " << backup << '\n';
        // When neither file exists, as on a first start, neither branch runs and the defaults
        // apply without a console line.
        Apply(reader, backup);
    }
    else if (result == LoadResult::Unreadable)
        Console::Out() << "No previous good settings file " << backup << ": the defaults apply\n";
}

// Takes over the values one by one, so a value that is absent or refused does not stop those after
// it. `path` serves only the console lines and names the file really read, which may be the
// backup.
void GameSettings::Apply(XMLSerializer& reader, const std::string& path)
{
    AudioManager* audio = AudioManager::Instance();
    if (reader.HasValue("MasterVolume"))
    {
        // The variable starts from the present volume, so a read that leaves it alone leaves the
        // volume alone.
        float volume = audio->masterVolume;
        reader.ReadFloat("MasterVolume", &volume);
        const float allowed = AllowedVolume(volume);
        if (allowed != volume)
            Console::Out() << "MasterVolume " << volume << " in " << path << " is out of range: " << allowed
                           << " is used\n";
        audio->masterVolume = allowed;
    }

    Window* window = WindowManager::Instance()->mainWindow;
    if (window && reader.HasValue("Size"))
    {
        Vec2 size;
        reader.ReadVec2("Size", &size);
        // Written as a negated "large enough" so that a size that is not a number, for which every
        // comparison is false, is refused as well. One side below 64 is enough: 800 x 50 is out of
        // range.
        if (!(size.x >= MinWindowSize && size.y >= MinWindowSize))
            Console::Out() << "Window size " << size.x << " x " << size.y << " in " << path
                           << " is out of range: the window keeps its size\n";
        else if (!FitsDesktop(size))
            Console::Out() << "Window size " << size.x << " x " << size.y << " in " << path
                           << " is larger than the desktop: the window keeps its size\n";
        else
            window->SetWindowed(true, size.x, size.y);
    }
    // A value that is not "true" or "false" is reported by the reader and changes nothing.
    bool fullscreen = reader.HasValue("Fullscreen") && window && window->fullscreen;
    // The size has been dealt with by now, so the switch to or from full screen comes last. The
    // window is toggled only when the wanted state differs from its present one.
    reader.ReadBool("Fullscreen", &fullscreen);
    if (window && fullscreen != window->fullscreen)
        window->ToggleFullscreen();

    IProgressRecord* progress = GameFacts::Progress();
    if (progress)
        progress->ReadSettings(reader, path, IProgressRecord::Place::AfterWindow);
    // Files of earlier builds have no "SfxVolume": the effects stay as they are (full by default).
    if (reader.HasValue("SfxVolume"))
    {
        float volume = audio->sfxVolume;
        reader.ReadFloat("SfxVolume", &volume);
        // The effects volume has no "not set" mark, so 1.1 becomes 1 here.
        const float allowed = std::clamp(volume, 0.0f, MaxVolume);
        if (allowed != volume)
            Console::Out() << "SfxVolume " << volume << " in " << path << " is out of range: " << allowed
                           << " is used\n";
        audio->sfxVolume = allowed;
    }
    // Files of earlier builds have no "Vsync": it stays on.
    if (reader.HasValue("Vsync"))
    {
        bool vsync = FrameRateController::Instance()->vsyncWanted;
        reader.ReadBool("Vsync", &vsync);
        FrameRateController::Instance()->SetVsync(vsync);
    }
    // Files of earlier builds, and every file written at full speed, have no "GameSpeed": 100 %.
    if (reader.HasValue("GameSpeed"))
    {
        uint32_t percent = 100;
        reader.ReadUnsigned("GameSpeed", &percent);
        if (!IsGameSpeed(percent))
        {
            Console::Out() << "GameSpeed " << percent << " in " << path
                           << " is not one of 100, 80 and 60: the game runs at 100 %\n";
            // The nearest speed is not sought: 70 becomes 100, not 80 or 60.
            percent = 100;
        }
        // The file holds percent, the controller a factor: 80 becomes 0.8.
        FrameRateController::Instance()->gameSpeed = percent / 100.0;
    }
    if (progress)
        progress->ReadSettings(reader, path, IProgressRecord::Place::AtEnd);
}

bool GameSettings::IsGameSpeed(uint32_t percent)
{
    for (uint32_t speed : GameSpeeds)
        if (speed == percent)
            return true;
    return false;
}

// Steps 100 to 80, 80 to 60 and 60 back to 100. The loop stops before the last entry, so the entry
// after a match always exists; the last speed and any unlisted one, such as 75, fall through to
// the first.
uint32_t GameSettings::NextGameSpeed(uint32_t percent)
{
    constexpr size_t count = sizeof GameSpeeds / sizeof GameSpeeds[0];
    for (size_t i = 0; i + 1 < count; ++i)
        if (GameSpeeds[i] == percent)
            return GameSpeeds[i + 1];
    return GameSpeeds[0];
}

bool GameSettings::Write()
{
    // Having no settings file named counts as success, because there was nothing to write.
    return GameFacts::Get().settingsFile.empty() || Write(GameFacts::Get().settingsFile);
}

bool GameSettings::Write(const std::string& path)
{
    XMLSerializer writer(ISerializer::Writing);
    writer.WriteFloat("MasterVolume", &AudioManager::Instance()->masterVolume);
    const Window* window = WindowManager::Instance()->mainWindow;
    // Without a main window a size of 960 x 540 is written, so the file still has a "Size" value.
    const Vec2 size = window ? Vec2{window->width, window->height} : Vec2{960.0f, 540.0f};
    writer.WriteVec2("Size", &size);
    const bool fullscreen = window && window->fullscreen;
    writer.WriteBool("Fullscreen", &fullscreen);
    const IProgressRecord* progress = GameFacts::Progress();
    if (progress)
        progress->WriteSettings(writer, IProgressRecord::Place::AfterWindow);
    writer.WriteBool("Vsync", &FrameRateController::Instance()->vsyncWanted);
    writer.WriteFloat("SfxVolume", &AudioManager::Instance()->sfxVolume);
    // Rounded, not cut off: a product a hair under 60 must not turn into 59, which is no game
    // speed and would not be written.
    const auto percent = static_cast<uint32_t>(std::lround(FrameRateController::Instance()->gameSpeed * 100.0));
    if (percent != 100 && IsGameSpeed(percent))
        writer.WriteUnsigned("GameSpeed", &percent);
    if (progress)
        progress->WriteSettings(writer, IProgressRecord::Place::AtEnd);
    const std::string file = PlayerFiles::ForWriting(path);
    // A failed write returns before the backup is touched, so the earlier good copy survives it.
    // The result of the backup's own write is not passed on: the settings themselves are saved by
    // then.
    if (!writer.SaveFile(file))
        return false;
    // The copy is what a later start falls back on should the file itself be damaged.
    writer.SaveFile(file + BackupSuffix);
    return true;
}

} // namespace Engine
