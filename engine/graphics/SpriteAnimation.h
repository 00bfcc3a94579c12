#pragma once
#include "engine/graphics/Sprite.h"

#include <vector>

namespace Engine
{

/// Plays a sprite sheet of Rows x Columns equal cells, numbered row by row from the top-left, one cell
/// per frame for Frame_times[Index] seconds each. Playback advances inside Render (at most one frame
/// per draw). Game code drives it through the public fields. Always drawn with the atlas program.
class SpriteAnimation : public Sprite
{
    ENGINE_TYPE(Engine::SpriteAnimation, Sprite)
  public:
    static constexpr const char* AtlasProgramPath = "./data/Shaders/TextureAtlas.program";
    /// Largest number of rows or columns a sheet may have.
    static constexpr int32_t MaxCells = 1024;

    void Initialize() override;
    void Render(const Matrix4& matrix) override;
    void Describe(PropertyVisitor& visitor) override;

    /// One playback step: adds the frame time and moves to the next frame when the current one is over.
    void Advance(float seconds);
    /// The texture-coordinate corners of the cell shown now (start top-left, end bottom-right).
    void CurrentCell(Vec2& start, Vec2& end) const;

    int32_t Rows = 1;
    int32_t Columns = 1;
    int32_t Index = 0;
    float Time_passed = 0.0f;
    float Animation_speed = 0.0f;
    bool Playing = false;
    bool Looping = false;
    bool Play_reverse = false;
    std::vector<Vec2> Atlas_indices;
    std::vector<float> Frame_times{0.0f};

  private:
    void ReadAtlas(ISerializer& serializer, const char* key);
    void WriteAtlas(ISerializer& serializer, const char* key);
    void CopyAtlas(const SpriteAnimation& from);
    void ReadFrameTimes(ISerializer& serializer, const char* key);
    void WriteFrameTimes(ISerializer& serializer, const char* key);
    void CopyFrameTimes(const SpriteAnimation& from);
};

} // namespace Engine
