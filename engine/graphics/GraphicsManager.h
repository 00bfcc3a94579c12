#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"

namespace Engine
{

/// Draws every frame into the main window. Creates the OpenGL context at initialisation; without
/// one (no display, or a failed context) it draws nothing.
class GraphicsManager : public ISystem, public ISingleton<GraphicsManager>
{
    ENGINE_TYPE(Engine::GraphicsManager, ISystem)
public:
    void Initialize() override;
    void Shutdown() override;
    void Update() override;
    std::string GetName() const override { return "GraphicsManager"; }

    bool hasContext = false;
    int windowWidth = 960;
    int windowHeight = 540;
};

} // namespace Engine
