/*
 * Carries one screenshot request through a frame: Notice remembers the key press, BeforeDraw turns
 * frame capture on, and AfterDraw restores the capture setting and hands the pixels to Save. The
 * two draw calls must enclose the same graphics update, since the setting to restore is held
 * between them. Save uses no member state, so it can also write pixels from elsewhere.
 */
#include "engine/app/Screenshot.h"

#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/PlayerFiles.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/resources/PngEncoder.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/window/InputManager.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace Engine
{

void Screenshot::Notice(const InputManager& input)
{
    // Or-ing keeps a press seen in an earlier simulation step when several steps run before one
    // draw.
    wanted = wanted || input.IsTriggered(Key::Function(12));
}

void Screenshot::BeforeDraw(GraphicsManager& graphics)
{
    // The request moves from wanted to requested, so a press noticed after this point counts for
    // the following frame.
    requested = wanted;
    wanted = false;
    if (!requested)
        return;
    wasCapturing = graphics.IsCapturingFrames();
    graphics.SetFrameCapture(true);
}

void Screenshot::AfterDraw(GraphicsManager& graphics)
{
    if (!requested)
        return;
    requested = false;
    // Restored ahead of the context check, so that the early return does not leave capture
    // switched on.
    graphics.SetFrameCapture(wasCapturing);
    if (!graphics.hasContext)
    {
        Console::Out() << "Screenshot not taken: nothing is drawn without a rendering context\n";
        return;
    }
    const auto& frame = graphics.CapturedFrame();
    if (!Save(frame.data(), frame.size(), graphics.windowWidth, graphics.windowHeight, PlayerFiles::Map(Folder))
             .empty())
        ++saved;
}

std::string Screenshot::Save(const unsigned char* rgba, size_t bytes, int width, int height,
                             const std::string& folder)
{
    const std::string png = PngEncoder::Encode(rgba, bytes, width, height, true);
    if (png.empty())
    {
        Console::Out() << "Screenshot not taken: the frame could not be encoded\n";
        return {};
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error))
    {
        Console::Out() << "Screenshot not taken: the folder " << folder << " cannot be made ("
                       << error.message() << ")\n";
        return {};
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    base += std::string("Screenshot_") + stamp;
    std::string path = base + ".png";
    // Each pass tests the name chosen by the pass before: if the plain name exists, "_2" is chosen
    // and then tested itself before "_3" is tried.
    for (int n = 2; std::filesystem::exists(path, error) && n < 1000; ++n)
        path = base + "_" + std::to_string(n) + ".png";
    if (!AtomicFile::Write(path, png))
        return {};
    Console::Out() << "Screenshot saved to " << path << '\n';
    return path;
}

} // namespace Engine
