/*
 * Counts fragment shader invocations by running a draw callback inside a pipeline statistics
 * query.
 */
#include "support/ShadedPixels.h"

#include <GL/glew.h>

#ifndef GL_FRAGMENT_SHADER_INVOCATIONS_ARB
#define GL_FRAGMENT_SHADER_INVOCATIONS_ARB 0x82F4
#endif

namespace Testing
{

double ShadedPixels(const std::function<void()>& draw)
{
    // No real count is negative, so a caller can tell "not supported" from "nothing drawn".
    if (!GLEW_ARB_pipeline_statistics_query)
        return -1.0;
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
    draw();
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    GLuint64 shaded = 0;
    // Asking for GL_QUERY_RESULT waits until the draws have finished and the count is final.
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &shaded);
    glDeleteQueries(1, &query);
    return static_cast<double>(shaded);
}

} // namespace Testing
