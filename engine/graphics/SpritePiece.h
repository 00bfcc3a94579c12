#pragma once
#include "engine/core/Vec2.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine
{

class Sprite;

/// The plain textured quads that code puts on screen for itself (hud pieces, glyphs, feathers, fills):
/// a Sprite on an unsaved object, drawn with the basic quad mesh and the modulating texture program.
class SpritePiece
{
  public:
    static constexpr const char* MeshPath = "./data/Meshes/Basic.mesh";
    static constexpr const char* ProgramPath = "./data/Shaders/Texture_modulation.program";

    /// A sprite of the texture at layer z on a new unsaved object, not yet under any parent
    /// (UnsavedObject::Attach puts it there); null, said on the console as "<what> not made", when
    /// the factory cannot make it.
    static Sprite* Make(const std::string& name, const char* texture, int32_t z, const char* what);
    /// Gives a sprite made otherwise the quad, the program, the layer and, when not null, the texture.
    static void Dress(Sprite& sprite, const char* texture, int32_t z);
    /// Moves the piece's object: its centre, size and turn. False when it has no transform.
    static bool Place(Sprite& sprite, Vec2 centre, Vec2 size, float rotation = 0.0f);
    /// Sets the piece's alpha and shows it only while it is not wholly clear.
    static void Fade(Sprite& sprite, float alpha);
    /// Destroys the objects of the pieces still there and forgets them all.
    template <size_t N> static void DestroyAll(std::array<Sprite*, N>& pieces);

  private:
    static void DestroyOne(Sprite* piece);
};

template <size_t N> void SpritePiece::DestroyAll(std::array<Sprite*, N>& pieces)
{
    for (Sprite* piece : pieces)
        DestroyOne(piece);
    pieces.fill(nullptr);
}

} // namespace Engine
