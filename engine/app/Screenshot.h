#pragma once
#include <string>

namespace Engine
{

class GraphicsManager;
class InputManager;

/// F12 saves the frame the window shows as a PNG under "./data/Screenshots/", named by the local time
/// ("Screenshot_2026-12-21_11-50-48.png", with "_2", "_3"... for more in one second), through the
/// atomic write; a console line names the file, or says why there is none.
class Screenshot
{
  public:
    static constexpr const char* Folder = "./data/Screenshots/";

    /// After each simulation step: F12 triggered asks for a screenshot of the frame drawn next.
    void Notice(const InputManager& input);
    /// Before the graphics update: when a screenshot was asked for, the graphics manager keeps this frame.
    void BeforeDraw(GraphicsManager& graphics);
    /// After it: the kept frame is written, and keeping frames goes back to what it was.
    void AfterDraw(GraphicsManager& graphics);

    /// Writes RGBA rows (bottom row first) as a new PNG in the folder (created when missing); returns
    /// the file's path, or an empty string after a console line saying what failed.
    static std::string Save(const unsigned char* rgba, size_t bytes, int width, int height,
                            const std::string& folder = Folder);

    /// Screenshots written by F12 so far (for whoever tells the player).
    unsigned saved = 0;

  private:
    bool wanted = false;
    bool requested = false;
    bool wasCapturing = false;
};

} // namespace Engine
