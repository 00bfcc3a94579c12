#pragma once
#include "engine/core/Matrix4.h"

#include <GL/glew.h>

#include <memory>
#include <vector>

namespace Engine
{
class Mesh;
class ProgramShader;
class Texture;
} // namespace Engine

namespace Bench
{

/// The raw baseline of the frame benchmarks: quads drawn by hand in one instanced draw with the
/// particle program, as a frame of the engine would show them. The instances' scales (2 floats each),
/// places (x, y, turn) and colours (4 floats) are uploaded once; each Frame then clears the window
/// once, draws the quads straight into it and swaps.
class InstancedQuads
{
  public:
    InstancedQuads(const std::vector<float>& scales, const std::vector<float>& places,
                   const std::vector<float>& colors, std::shared_ptr<Engine::Texture> texture);
    /// Deletes the buffers and leaves the engine's state tracking trusting nothing this bound.
    ~InstancedQuads();
    InstancedQuads(const InstancedQuads&) = delete;
    InstancedQuads& operator=(const InstancedQuads&) = delete;

    /// Replaces the instances' places (x, y, turn for each), as a frame of moving quads uploads them.
    void SetPlaces(const std::vector<float>& places) const;
    /// One frame of the first `count` instances seen through `viewProjection`.
    void Frame(const Engine::Matrix4& viewProjection, GLsizei count) const;
    /// How many instances were uploaded.
    GLsizei Instances() const { return instances; }

  private:
    std::shared_ptr<Engine::Texture> texture;
    std::shared_ptr<Engine::ProgramShader> program;
    std::shared_ptr<Engine::Mesh> mesh;
    GLuint buffers[3] = {0, 0, 0};
    GLsizei instances = 0;
};

} // namespace Bench
