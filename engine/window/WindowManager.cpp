/*
 * Opens the main window through the platform layer, drains its messages once per Update and
 * creates the OpenGL context. A polled message is offered to the input manager first; what that
 * leaves, such as double-click, close, focus and resize, changes the window state here.
 * `windowOpen` ties the calls together: Initialize sets it on success, a close message or Shutdown
 * clears it, and the OS window is destroyed only while it is set.
 */
#include "engine/window/WindowManager.h"

#include "engine/core/Console.h"
#include "engine/window/InputManager.h"
#include "engine/platform/Platform.h"

namespace Engine
{

WindowManager::~WindowManager()
{
    if (windowOpen)
        Platform::Get().DestroyMainWindow();
}

Window* WindowManager::CreateMainWindow()
{
    auto window = std::make_unique<Window>();
    // The raw pointer is taken before the move because the map becomes the owner. A second window
    // with the same title would replace, and so delete, the first.
    Window* created = window.get();
    windows[window->title] = std::move(window);
    mainWindow = created;
    return created;
}

void WindowManager::Initialize()
{
    // A window recorded earlier through CreateMainWindow keeps its title and size; otherwise one
    // is made with the defaults, 960 by 540.
    if (!mainWindow)
        CreateMainWindow();
    int x = 0;
    int y = 0;
    if (!Platform::Get().CreateMainWindow(mainWindow->title, static_cast<int>(mainWindow->width),
                                          static_cast<int>(mainWindow->height), x, y))
    {
        Platform::Get().ShowMessageBox("Failed to create the window", "ERROR", MessageBoxIcon::Error);
        // `windowOpen` stays false here, so neither Shutdown nor the destructor tries to destroy a
        // window that was not created.
        return;
    }
    mainWindow->positionX = static_cast<float>(x);
    mainWindow->positionY = static_cast<float>(y);
    windowOpen = true;
}

void WindowManager::Shutdown()
{
    if (windowOpen)
        Platform::Get().DestroyMainWindow();
    // Cleared so that the destructor, which tests the same flag, does not destroy the window
    // again.
    windowOpen = false;
}

void WindowManager::Update()
{
    // Cleared before the pump, not after it, so a double-click found in this pump stays readable
    // until the next Update.
    InputManager::Instance()->doubleClick = false;
    IPlatform& platform = Platform::Get();
    platform.BeginMessagePump();
    messagesPumped = 0;
    PlatformMessage message;
    while (platform.PollMessage(message))
    {
        ++messagesPumped;
        HandleMessage(message);
    }
}

void WindowManager::HandleMessage(const PlatformMessage& message)
{
    InputManager* input = InputManager::Instance();
    if (input->HandleMessage(message))
        return;
    switch (message.kind)
    {
    case MessageKind::DoubleClick:
        input->doubleClick = true;
        // In place of the second press: a press like any other, so that a quick release keeps it.
        input->HandleMessage(PlatformMessage::Button(MessageKind::ButtonDown, InputManager::Left));
        break;
    case MessageKind::Close:
        windowOpen = false;
        break;
    case MessageKind::FocusLost:
        focused = false;
        focusLost = true;
        break;
    case MessageKind::FocusGained:
        focused = true;
        focusGained = true;
        break;
    case MessageKind::Resize:
    {
        // Worked out before the full-screen exit below, so the flag follows the reported size in
        // both modes.
        minimised = message.x <= 0 || message.y <= 0;
        if (!mainWindow || mainWindow->fullscreen)
            break;
        // Going from 960x540 to 1280x720 stores 960x540 as the previous size, and the listener
        // gets the ratio 1.33 on both axes. A report of 0x0 is undone below, so the next real size
        // is still compared with 960x540.
        mainWindow->previousWidth = mainWindow->width;
        mainWindow->previousHeight = mainWindow->height;
        mainWindow->width = static_cast<float>(message.x);
        mainWindow->height = static_cast<float>(message.y);
        // A minimised window reports a zero size: keep the last real one.
        if (mainWindow->width > 0 && mainWindow->height > 0 && mainWindow->previousWidth > 0 &&
            mainWindow->previousHeight > 0)
            NotifyResized(*mainWindow);
        else
        {
            mainWindow->width = mainWindow->previousWidth;
            mainWindow->height = mainWindow->previousHeight;
        }
        break;
    }
    default:
        break;
    }
}

void WindowManager::NotifyResized(const Window& window)
{
    // The ratio falls back to 1 when there is no previous size, as in a new Window, which avoids a
    // division by zero.
    const float ratioX = window.previousWidth > 0 ? window.width / window.previousWidth : 1.0f;
    const float ratioY = window.previousHeight > 0 ? window.height / window.previousHeight : 1.0f;
    if (resizeListener)
        resizeListener(ratioX, ratioY, static_cast<int>(window.width), static_cast<int>(window.height));
}

bool WindowManager::CreateRenderContext()
{
    IPlatform& platform = Platform::Get();
    std::string glewError;
    const GLContextStatus status = platform.CreateGLContext(3, 3, glewError);
    // Returns false itself, so a case can show its message and leave in one statement.
    const auto fail = [&platform](const char* text)
    {
        platform.ShowMessageBox(text, "ERROR", MessageBoxIcon::Error);
        return false;
    };
    switch (status)
    {
    case GLContextStatus::Ok:
        return true;
    case GLContextStatus::Headless:
        return false;
    case GLContextStatus::NoWindow:
        return fail("Unable to get the device context");
    case GLContextStatus::NoPixelFormat:
        return fail("Unable to choose the pixel format");
    case GLContextStatus::ContextFailed:
        return fail("Unable to create render context");
    case GLContextStatus::GlewFailed:
        fail("Failed to initialize Glew, check console for more details");
        Console::Out() << "Error: " << glewError << '\n';
        return false;
    case GLContextStatus::VersionUnsupported:
        platform.ShowMessageBox("OpenGL 3.3 is not supported! Please download latest GPU drivers!",
                                "OpenGL 3.3 Not Supported", MessageBoxIcon::Information);
        return false;
    }
    return false;
}

} // namespace Engine
