/*
 * Links a vertex and a fragment stage into a GL program and sets its uniforms. Link creates the
 * program; afterwards Use must come before the setters, which act on whichever program is current.
 * Each setter finds its target through UniformLocation, which fills the locations cache as names
 * are first asked for.
 */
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
        // A headless run counts as success: the program exists as a resource with glName 0.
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
        // The extra zero byte keeps the text terminated whatever GL writes.
        std::vector<char> log(static_cast<size_t>(logLength) + 1, '\0');
        glGetProgramInfoLog(glName, logLength, nullptr, log.data());
        Console::Out() << log.data() << '\n';
    }
    // A shader deleted while attached lives on until it is detached, so detaching lets GL free it;
    // the linked program no longer needs it.
    glDetachShader(glName, vertex->glName);
    glDetachShader(glName, fragment->glName);
    // The stages are cached apart and may be dropped at a scene change: keep no pointer that could dangle.
    vertex = nullptr;
    fragment = nullptr;
    return true;
}

int ProgramShader::UniformLocation(const char* uniform) const
{
    // Returning before the cache is touched keeps this -1 from being remembered once a program is
    // linked.
    if (glName == 0)
        return -1;
    // A handful of names per program: a linear search beats hashing and never allocates after the first draw.
    for (const auto& [known, location] : locations)
        if (known == uniform)
            return location;
    const int location = glGetUniformLocation(glName, uniform);
    // A result of -1 is stored too, so a name the program lacks is asked for once. The name is
    // copied, so the caller's string need not outlive the call.
    locations.emplace_back(uniform, location);
    return location;
}

void ProgramShader::Use() const
{
    glUseProgram(glName);
}

void ProgramShader::SetMatrix(const char* uniform, const Matrix4& value) const
{
    glUniformMatrix4fv(UniformLocation(uniform), 1, GL_TRUE, value.m.data());
}

void ProgramShader::SetColor(const char* uniform, const Color& value) const
{
    glUniform4f(UniformLocation(uniform), value.r, value.g, value.b, value.a);
}

void ProgramShader::SetVec2(const char* uniform, Vec2 value) const
{
    glUniform2f(UniformLocation(uniform), value.x, value.y);
}

void ProgramShader::SetFloat(const char* uniform, float value) const
{
    glUniform1f(UniformLocation(uniform), value);
}

void ProgramShader::SetInt(const char* uniform, int value) const
{
    glUniform1i(UniformLocation(uniform), value);
}

} // namespace Engine
