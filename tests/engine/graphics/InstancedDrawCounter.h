#pragma once
#include <GL/glew.h>

#include <vector>

namespace Testing
{

/// While alive, every glDrawElementsInstanced call of the process goes through it and is recorded
/// (its instance count) before reaching the driver; and the triangles the GPU assembles are counted
/// with a primitives query between Begin and End, whatever call drew them.
class InstancedDrawCounter
{
  public:
    InstancedDrawCounter()
    {
        original = glDrawElementsInstanced;
        instanceCounts.clear();
        __glewDrawElementsInstanced = &Record;
        glGenQueries(1, &query);
    }
    ~InstancedDrawCounter()
    {
        __glewDrawElementsInstanced = original;
        glDeleteQueries(1, &query);
    }
    InstancedDrawCounter(const InstancedDrawCounter&) = delete;
    InstancedDrawCounter& operator=(const InstancedDrawCounter&) = delete;

    /// Forgets what was recorded and starts counting triangles.
    void Begin()
    {
        instanceCounts.clear();
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    }
    /// Stops counting triangles; returns how many were drawn since Begin.
    GLuint End()
    {
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint triangles = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
        return triangles;
    }
    /// The instance count of every instanced draw since Begin, in call order.
    const std::vector<GLsizei>& InstancedDraws() const { return instanceCounts; }

  private:
    static void GLAPIENTRY Record(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                  GLsizei instances)
    {
        instanceCounts.push_back(instances);
        original(mode, count, type, indices, instances);
    }

    inline static PFNGLDRAWELEMENTSINSTANCEDPROC original = nullptr;
    inline static std::vector<GLsizei> instanceCounts;
    GLuint query = 0;
};

} // namespace Testing
