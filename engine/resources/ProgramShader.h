#pragma once
#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vec2.h"
#include "engine/resources/IResource.h"

#include <string>
#include <utility>
#include <vector>

namespace Engine
{

class Shader;

/// A linked GL program of one vertex and one fragment stage. The stages are cached resources of their
/// own; the program does not keep them alive (they are detached after linking).
class ProgramShader : public IResource
{
    ENGINE_TYPE(Engine::ProgramShader, IResource)
  public:
    ~ProgramShader() override;
    /// Links the two stages; false (with a message) when either is missing. Link errors are only printed.
    bool Link(Shader* vertexStage, Shader* fragmentStage);
    /// The location of a uniform, -1 when the program has none of that name (setting -1 is ignored by GL).
    /// Looked up once per name and program, then remembered: a linked program's locations never change.
    int UniformLocation(const char* uniform) const;
    void Use() const;

    /// Uniform setters for the program in use; a name the program lacks is ignored. Matrices are
    /// uploaded with the transpose flag, engine matrices being stored row by row.
    void SetMatrix(const char* uniform, const Matrix4& value) const;
    void SetColor(const char* uniform, const Color& value) const;
    void SetVec2(const char* uniform, Vec2 value) const;
    void SetFloat(const char* uniform, float value) const;
    void SetInt(const char* uniform, int value) const;

    /// The stages being linked; null outside Link.
    Shader* vertex = nullptr;
    Shader* fragment = nullptr;
    unsigned glName = 0;

  private:
    mutable std::vector<std::pair<std::string, int>> locations;
};

} // namespace Engine
