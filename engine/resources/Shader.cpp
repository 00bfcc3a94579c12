/*
 * Reads a GLSL stage from disk and compiles it through OpenGL. Without a GL context, Compile stops
 * after recording the name and stage and still reports success, with no GL object created. The
 * destructor makes the same context check before it deletes the GL object.
 */
#include "engine/resources/Shader.h"
#include "engine/core/RegularFile.h"

#include "engine/core/Console.h"
#include "engine/resources/GLContext.h"

#include <GL/glew.h>
#include <sstream>
#include <vector>

namespace Engine
{

static_assert(Shader::Vertex == GL_VERTEX_SHADER && Shader::Fragment == GL_FRAGMENT_SHADER);

Shader::~Shader()
{
    if (glName != 0 && GLContext::Available())
        glDeleteShader(glName);
}

bool Shader::Compile(const std::string& path, Stage shaderStage)
{
    std::string contents;
    if (!RegularFile::Read(path, contents))
    {
        Console::Out() << "Unable to open the file path provided: " << path << '\n';
        return false;
    }
    std::istringstream file(contents);
    std::string source;
    for (std::string line; std::getline(file, line);)
        source += "\n" + line;
    name = path;
    stage = shaderStage;
    Console::Out() << "Compiling shader: " << path << '\n';
    if (!GLContext::Available())
        return true;
    glName = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(glName, 1, &text, nullptr);
    glCompileShader(glName);
    GLint status = GL_FALSE;
    GLint logLength = 0;
    glGetShaderiv(glName, GL_COMPILE_STATUS, &status);
    glGetShaderiv(glName, GL_INFO_LOG_LENGTH, &logLength);
    compiled = status == GL_TRUE;
    if (logLength >= 1)
    {
        // The log is printed as a C string, and the extra zero byte ends it even if all logLength
        // bytes are filled.
        std::vector<char> log(static_cast<size_t>(logLength) + 1, '\0');
        glGetShaderInfoLog(glName, logLength, nullptr, log.data());
        Console::Out() << log.data() << '\n';
    }
    return true;
}

} // namespace Engine
