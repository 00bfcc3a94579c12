#include "engine/platform/sdl/SdlWindow.h"
#include "engine/core/Console.h"
#include "engine/platform/sdl/LeakCheck.h"

#include <GL/glew.h>
#include <SDL.h>

#include <cstdio>

namespace Engine
{

namespace
{

struct FramebufferFormat
{
    int alphaBits;
    int depthBits;
};

// Most drivers offer a 24-bit depth buffer rather than 32; the lesser formats keep the game running
// on whatever a minimal server has.
constexpr FramebufferFormat Formats[] = {{8, 24}, {0, 24}, {8, 16}, {0, 16}};

// The version the engine draws with; the window's framebuffer is chosen for it.
constexpr int EngineMajorVersion = 3;
constexpr int EngineMinorVersion = 3;

void SetContextAttributes(int major, int minor)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
}

void SetFramebufferAttributes(const FramebufferFormat& format)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

void ApplyInitialState(SDL_Window* window)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 0.556f, 0.776f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glGetError();
}

} // namespace

bool SdlWindow::KeepVideoForProcess()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    static const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    return started;
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const std::string& title, int clientWidth, int clientHeight,
                                             Visibility visibility)
{
    if (clientWidth <= 0 || clientHeight <= 0)
    {
        Console::Out() << "Window size " << clientWidth << " x " << clientHeight << " is not usable\n";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> result(new SdlWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        Console::Out() << "SDL video could not start: " << SDL_GetError() << '\n';
        return nullptr;
    }
    result->videoStarted = true;

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE |
                         (visibility == Visibility::Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // Some backends (EGL) pick the framebuffer configuration for the context when the window is made.
    SetContextAttributes(EngineMajorVersion, EngineMinorVersion);
    for (const FramebufferFormat& format : Formats)
    {
        SetFramebufferAttributes(format);
        result->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          clientWidth, clientHeight, flags);
        if (result->window)
            return result;
        Console::Out() << "No window with alpha " << format.alphaBits << " and depth " << format.depthBits
                       << " bits: " << SDL_GetError() << '\n';
    }
    return nullptr;
}

SdlWindow::~SdlWindow()
{
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    if (videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

GLContextStatus SdlWindow::CreateContext(int major, int minor, std::string& glewError)
{
    if (context)
        return SDL_GL_MakeCurrent(window, context) == 0 ? GLContextStatus::Ok
                                                        : GLContextStatus::ContextFailed;

    SetContextAttributes(major, minor);
    context = SDL_GL_CreateContext(window);
    if (!context)
    {
        Console::Out() << "OpenGL " << major << "." << minor << " core context failed: " << SDL_GetError()
                       << '\n';
        return GLContextStatus::ContextFailed;
    }
    const GLContextStatus status = Prepare(major, minor, glewError);
    // The driver is loaded by now; it stays mapped so that a leak report at exit can name it.
    KeepGraphicsDriverMapped();
    if (status != GLContextStatus::Ok)
    {
        // A context that failed half-way is no context: a later call starts afresh.
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    return status;
}

GLContextStatus SdlWindow::Prepare(int major, int minor, std::string& glewError)
{
    if (SDL_GL_MakeCurrent(window, context) != 0)
    {
        Console::Out() << "OpenGL context cannot be made current: " << SDL_GetError() << '\n';
        return GLContextStatus::ContextFailed;
    }
    // The engine paces its frames itself; waiting for the display here would add to that wait.
    SDL_GL_SetSwapInterval(0);

    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    // GLEW loads the GL entry points before looking for GLX; a context made through EGL (Wayland) has
    // no GLX display, yet everything the engine calls is loaded by then.
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY)
    {
        glewError = reinterpret_cast<const char*>(glewGetErrorString(glew));
        return GLContextStatus::GlewFailed;
    }
    // Loading the extensions of a core context leaves GL_INVALID_ENUM behind.
    glGetError();

    const std::string version = "GL_VERSION_" + std::to_string(major) + "_" + std::to_string(minor);
    if (!glewIsSupported(version.c_str()))
        return GLContextStatus::VersionUnsupported;

    ApplyInitialState(window);
    return GLContextStatus::Ok;
}

void SdlWindow::Swap()
{
    if (context)
        SDL_GL_SwapWindow(window);
}

void SdlWindow::SetClientSize(int width, int height)
{
    SDL_SetWindowSize(window, width, height);
}

void SdlWindow::GetDrawableSize(int& width, int& height) const
{
    SDL_GL_GetDrawableSize(window, &width, &height);
}

} // namespace Engine
