#include "engine/graphics/GraphicsManager.h"

#include "engine/core/WindowManager.h"
#include "engine/objects/Factory.h"
#include "engine/platform/Platform.h"

#include <GL/glew.h>

namespace Engine
{

void GraphicsManager::Initialize()
{
    Factory::Instance()->RegisterCreatorsOf(&typeRecord);
    hasContext = WindowManager::Instance()->CreateRenderContext();
    WindowManager::Instance()->SetResizeListener([this](float, float, int width, int height) {
        windowWidth = width;
        windowHeight = height;
    });
}

void GraphicsManager::Shutdown()
{
    WindowManager::Instance()->SetResizeListener(nullptr);
    Factory::Instance()->UnregisterCreatorsOf(&typeRecord);
}

void GraphicsManager::Update()
{
    if (!hasContext)
        return;
    glViewport(0, 0, windowWidth, windowHeight);
    glScissor(0, 0, windowWidth, windowHeight);
    glClearColor(1.0f, 0.556f, 0.776f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Platform::Get().SwapBuffers();
}

} // namespace Engine
