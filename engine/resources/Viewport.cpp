#include "engine/resources/Viewport.h"

#include "engine/window/Window.h"
#include "engine/window/WindowManager.h"
#include "engine/resources/ResourceManager.h"

namespace Engine
{

void WindowClientSize(float& width, float& height)
{
    const Window* window = WindowManager::Instance()->mainWindow;
    // No Window is made for its defaults: this runs for every mouse conversion, and a made object is
    // announced on the console when it goes.
    width = window ? window->width : Window::DefaultWidth;
    height = window ? window->height : Window::DefaultHeight;
}

Viewport::Viewport()
{
    WindowClientSize(width, height);
}

void RescaleViewports(float widthRatio, float heightRatio)
{
    const auto table = ResourceManager::Instance()->cache.find(Viewport::typeRecord.name);
    if (table == ResourceManager::Instance()->cache.end())
        return;
    for (auto& [path, resource] : table->second)
        if (auto* viewport = dynamic_cast<Viewport*>(resource.get()))
        {
            viewport->width *= widthRatio;
            viewport->height *= heightRatio;
        }
}

} // namespace Engine
