#include "engine/resources/ProgramShader.h"

#include "engine/core/Console.h"
#include "engine/resources/GLContext.h"
#include "engine/resources/Shader.h"

#include <GL/glew.h>
#include <vector>

namespace Engine
{

ProgramShader::~ProgramShader()
{
    if (glName != 0 && GLContext::Available())
        glDeleteProgram(glName);
}

bool ProgramShader::Link(Shader* vertexStage, Shader* fragmentStage)
{
    if (!vertexStage)
    {
        Console::Out() << "Vertex shader is null, can't compile the program.\n";
        return false;
    }
    if (!fragmentStage)
    {
        Console::Out() << "Fragment shader is null, can't compile the program.\n";
        return false;
    }
    vertex = vertexStage;
    fragment = fragmentStage;
    if (!GLContext::Available())
    {
        vertex = nullptr;
        fragment = nullptr;
        return true;
    }
    glName = glCreateProgram();
    glAttachShader(glName, vertex->glName);
    glAttachShader(glName, fragment->glName);
    glLinkProgram(glName);
    GLint status = GL_FALSE;
    GLint logLength = 0;
    glGetProgramiv(glName, GL_LINK_STATUS, &status);
    glGetProgramiv(glName, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength > 0)
    {
        std::vector<char> log(static_cast<size_t>(logLength) + 1, '\0');
        glGetProgramInfoLog(glName, logLength, nullptr, log.data());
        Console::Out() << log.data() << '\n';
    }
    glDetachShader(glName, vertex->glName);
    glDetachShader(glName, fragment->glName);
    // The stages are cached apart and may be dropped at a scene change: keep no pointer that could dangle.
    vertex = nullptr;
    fragment = nullptr;
    return true;
}

int ProgramShader::UniformLocation(const char* uniform) const
{
    return glName != 0 ? glGetUniformLocation(glName, uniform) : -1;
}

void ProgramShader::Use() const
{
    glUseProgram(glName);
}

} // namespace Engine
