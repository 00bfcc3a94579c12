/*
 * Frees GL objects through references to their owners' stored names, which end at zero even when
 * no delete call was made.
 */
#include "engine/resources/GLContext.h"

#include <GL/glew.h>

namespace Engine
{

void GLContext::DeleteBuffer(unsigned& name)
{
    if (name != 0 && available)
        glDeleteBuffers(1, &name);
    name = 0;
}

void GLContext::DeleteVertexArray(unsigned& name)
{
    if (name != 0 && available)
        glDeleteVertexArrays(1, &name);
    name = 0;
}

} // namespace Engine
