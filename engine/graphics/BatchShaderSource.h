#pragma once
#include <string>

namespace Engine
{

/// Turns the two GLSL stages of a sprite program into the stages that draw a batch of such sprites
/// in one instanced call and give every sprite the same picture: each uniform the sprite's Render
/// sets ("MVP" and, for a plain sprite, "obj_color", "white", "black", "ganma"; for an animation
/// "start_pos", "end_pos", "inside_color") becomes a per-instance input of the vertex stage, handed
/// on unchanged to the fragment stage as a flat input where that stage reads it. Everything else
/// in the sources stays as written. Sources that declare any other uniform (besides the sampler
/// "texture_sample"), or that use the instance attribute locations 3 to 10 themselves, are refused:
/// their sprites draw one by one.
class BatchShaderSource
{
  public:
    /// Instance attribute locations: the matrix column by column, colour, cell, levels, ganma.
    static constexpr unsigned MatrixLocation = 3;
    static constexpr unsigned ColorLocation = 7;
    static constexpr unsigned CellLocation = 8;
    static constexpr unsigned LevelsLocation = 9;
    static constexpr unsigned GanmaLocation = 10;

    /// Fills `vertexOut` and `fragmentOut`; false with the reason in `problem` when refused.
    static bool Make(const std::string& vertex, const std::string& fragment, bool animated,
                     std::string& vertexOut, std::string& fragmentOut, std::string& problem);
};

} // namespace Engine
