#pragma once
#include "engine/core/Matrix4.h"

#include <memory>
#include <vector>

namespace Engine
{

class ProgramShader;

/// Draws the debug line lists as GL lines in world units over the scene. Owns its vertex buffer and
/// holds its program strongly, so a scene change cannot take it away.
class DebugLineRenderer
{
  public:
    static constexpr const char* ProgramPath = "./data/Shaders/DebugLine.program";

    DebugLineRenderer() = default;
    DebugLineRenderer(const DebugLineRenderer&) = delete;
    DebugLineRenderer& operator=(const DebugLineRenderer&) = delete;
    ~DebugLineRenderer();

    /// Draws every listed segment with the given view-projection; returns the number of segments drawn.
    size_t Draw(const Matrix4& viewProjection);

  private:
    std::shared_ptr<ProgramShader> program;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    std::vector<float> vertices;
};

} // namespace Engine
