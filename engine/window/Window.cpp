/*
 * Switches the main window between full screen and windowed mode and records its sizes and
 * position. Both directions end in WindowManager::NotifyResized, which compares width and height
 * with the previous pair, so all four must be updated before that call.
 */
#include "engine/window/Window.h"

#include "engine/window/WindowManager.h"
#include "engine/platform/Platform.h"

namespace Engine
{

void Window::ToggleFullscreen()
{
    fullscreen = !fullscreen;
    IPlatform& platform = Platform::Get();
    if (!fullscreen)
    {
        // Entering full screen stored the windowed size in this pair. It is passed by value, so
        // SetWindowed can overwrite the members.
        SetWindowed(false, previousWidth, previousHeight);
        return;
    }
    int x = 0;
    int y = 0;
    // Read before the mode changes, while the window still has its windowed position.
    platform.GetWindowPosition(x, y);
    positionX = static_cast<float>(x);
    positionY = static_cast<float>(y);
    previousWidth = width;
    previousHeight = height;
    int desktopWidth = 0;
    int desktopHeight = 0;
    platform.GetDesktopSize(desktopWidth, desktopHeight);
    width = static_cast<float>(desktopWidth);
    height = static_cast<float>(desktopHeight);
    platform.SetFullscreenMode();
    WindowManager::Instance()->NotifyResized(*this);
}

void Window::SetWindowed(bool rememberPosition, float newWidth, float newHeight)
{
    IPlatform& platform = Platform::Get();
    if (rememberPosition)
    {
        int x = 0;
        int y = 0;
        platform.GetWindowPosition(x, y);
        positionX = static_cast<float>(x);
        positionY = static_cast<float>(y);
    }
    platform.SetWindowedMode(static_cast<int>(positionX), static_cast<int>(positionY),
                             static_cast<int>(newWidth), static_cast<int>(newHeight));
    previousWidth = width;
    previousHeight = height;
    width = newWidth;
    height = newHeight;
    WindowManager::Instance()->NotifyResized(*this);
}

} // namespace Engine
