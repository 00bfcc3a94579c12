#pragma once
#include <string>

namespace Engine
{

/// Turns the two GLSL stages of a sprite program into the stages that draw a batch of such sprites
/// in one instanced call and give every sprite the same picture: the uniforms that differ from
/// sprite to sprite ("MVP" and "obj_color" of a plain sprite; "MVP", "start_pos", "end_pos" and
/// "inside_color" of an animation) become per-instance inputs of the vertex stage, handed on
/// unchanged to the fragment stage as flat inputs where that stage reads them. The levels uniforms
/// ("white", "black", "ganma") stay uniforms: a batch holds only sprites that agree on them.
/// Everything else in the sources stays as written. Sources that declare any other uniform (besides
/// the sampler "texture_sample"), or that use the instance attribute locations 3 to 8 themselves,
/// are refused: their sprites draw one by one.
class BatchShaderSource
{
  public:
    /// Instance attribute locations: the matrix column by column (3 to 6), colour, cell.
    static constexpr unsigned MatrixLocation = 3;
    static constexpr unsigned ColorLocation = 7;
    static constexpr unsigned CellLocation = 8;

    /// Turns the levels uniforms of a stage into the constants that leave the colour as it is (white
    /// (1, 1), black (0, 0), ganma 1), for sprites that use those: the same picture, the levels folded
    /// away by the compiler.
    static void WithPlainLevels(std::string& stage);
    /// Fills `vertexOut` and `fragmentOut`; false with the reason in `problem` when refused.
    static bool Make(const std::string& vertex, const std::string& fragment, bool animated,
                     std::string& vertexOut, std::string& fragmentOut, std::string& problem);
};

} // namespace Engine
