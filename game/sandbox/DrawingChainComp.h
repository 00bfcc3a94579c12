#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

#include <vector>

namespace Game
{

/// The rope tool: B down starts a rope at the mouse, V adds a corner, B released ends it; each
/// straight piece becomes an Engine::Chain on an object of its own under the root, its ends pinned
/// to whatever body lies there. The mouse is read through the camera of "Space_4/Camera" (the
/// scene's main camera when that space or camera is missing). The ropes it made are outlined every
/// frame, as the rest of the sandbox's shapes are.
class DrawingChainComp : public Engine::LogicComp
{
    ENGINE_TYPE(Game::DrawingChainComp, Engine::LogicComp)
  public:
    static constexpr const char* CameraPath = "Space_4/Camera";
    static constexpr Engine::Color RopeColour{0, 1, 0, 1};

    void Initialize() override {}
    void Shutdown() override {}
    void Update() override;
    /// The mouse in world units through the tool's camera.
    static Engine::Vec2 Mouse();

    int counter = 0;
    std::vector<Engine::Vec2> previewPoints;
    std::vector<Engine::Vec2> points;
    bool drawing = false;

  private:
    void Append(Engine::Vec2 mouse);
    void OutlineRopes() const;
};

} // namespace Game
