#pragma once
#include "engine/platform/IPlatform.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace Engine
{

/// An SDL window with a framebuffer fit for the engine's OpenGL context, and that context once created.
/// Owns a reference on SDL's video subsystem, the window and the context, and releases them in reverse
/// order. Both platform backends draw through it.
class SdlWindow
{
  public:
    enum class Visibility
    {
        Shown,
        Hidden,
    };

    /// Centred on the desktop with the given client size; null, with the reason printed, on failure.
    static std::unique_ptr<SdlWindow> Create(const std::string& title, int clientWidth, int clientHeight,
                                             Visibility visibility);
    /// Starts SDL's video subsystem once for the rest of the process, without SDL's signal handlers,
    /// for programs that open hidden windows nobody pumps (tests and tools). Mesa unloads its driver
    /// when the subsystem stops, abandoning the driver's allocations to the leak checker and making the
    /// next window load it again, so the subsystem is kept. False when it cannot start.
    static bool KeepVideoForProcess();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return window; }

    /// Creates the core-profile context of the given version, makes it current, loads the entry points,
    /// checks the version and applies the engine's initial state (blending, depth test, scissor test, the
    /// clear colour, one cleared and presented frame). A second call only makes the context current.
    GLContextStatus CreateContext(int major, int minor, std::string& glewError);
    /// Presents the back buffer; nothing without a context.
    void Swap();
    void SetClientSize(int width, int height);
    void GetDrawableSize(int& width, int& height) const;

  private:
    SdlWindow() = default;
    /// Everything after the context exists: current, entry points, version, initial state.
    GLContextStatus Prepare(int major, int minor, std::string& glewError);

    SDL_Window* window = nullptr;
    void* context = nullptr; // SDL_GLContext
    bool videoStarted = false;
};

} // namespace Engine
