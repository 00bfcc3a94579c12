#pragma once
#include "engine/resources/IResource.h"

#include <string>

namespace Engine
{

/// One compiled GLSL stage, read from a ".vertex" or ".fragment" file. Compile errors are printed
/// (the driver's log) but the shader is still kept: a broken stage makes a program that draws nothing.
class Shader : public IResource
{
    ENGINE_TYPE(Engine::Shader, IResource)
  public:
    enum Stage : unsigned
    {
        Vertex = 0x8B31,   // GL_VERTEX_SHADER
        Fragment = 0x8B30, // GL_FRAGMENT_SHADER
    };

    ~Shader() override;
    /// Reads the file and compiles it; false only when the file cannot be opened.
    bool Compile(const std::string& path, Stage shaderStage);
    bool Compiled() const { return compiled; }

    unsigned glName = 0;
    Stage stage = Vertex;

  private:
    bool compiled = false;
};

} // namespace Engine
