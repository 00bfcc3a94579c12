/*
 * Translates the small integers of scene files into OpenGL enums by position in two constant
 * arrays. The header's counts fix both the array sizes and the accepted ranges, so a lookup cannot
 * run past its table. Both lookups answer with a usable enum even for an index out of range.
 */
#include "engine/graphics/BlendTables.h"

#include <GL/glew.h>
#include <array>

namespace Engine
{

namespace
{
// Position is meaning here: index 2 is GL_FUNC_REVERSE_SUBTRACT, and reordering would change how
// existing scenes blend. Raising EquationCount without adding an entry still compiles and leaves a
// zero at the end.
constexpr std::array<GLenum, BlendTables::EquationCount> Equations{GL_FUNC_ADD, GL_FUNC_SUBTRACT,
                                                                   GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
// Ordinary transparency is the pair 6 and 7, GL_SRC_ALPHA with GL_ONE_MINUS_SRC_ALPHA. The last
// four, 15 to 18, read a second colour output of the fragment shader.
constexpr std::array<GLenum, BlendTables::FactorCount> Factors{GL_ZERO,
                                                               GL_ONE,
                                                               GL_SRC_COLOR,
                                                               GL_ONE_MINUS_SRC_COLOR,
                                                               GL_DST_COLOR,
                                                               GL_ONE_MINUS_DST_COLOR,
                                                               GL_SRC_ALPHA,
                                                               GL_ONE_MINUS_SRC_ALPHA,
                                                               GL_DST_ALPHA,
                                                               GL_ONE_MINUS_DST_ALPHA,
                                                               GL_CONSTANT_COLOR,
                                                               GL_ONE_MINUS_CONSTANT_COLOR,
                                                               GL_CONSTANT_ALPHA,
                                                               GL_ONE_MINUS_CONSTANT_ALPHA,
                                                               GL_SRC_ALPHA_SATURATE,
                                                               GL_SRC1_COLOR,
                                                               GL_ONE_MINUS_SRC1_COLOR,
                                                               GL_SRC1_ALPHA,
                                                               GL_ONE_MINUS_SRC1_ALPHA};
} // namespace

unsigned BlendTables::Equation(int32_t index)
{
    // The range test must precede the cast, which would turn -1 into a huge index.
    return IsEquation(index) ? Equations[static_cast<size_t>(index)] : GL_FUNC_ADD;
}

unsigned BlendTables::Factor(int32_t index)
{
    return IsFactor(index) ? Factors[static_cast<size_t>(index)] : GL_ONE;
}

} // namespace Engine
