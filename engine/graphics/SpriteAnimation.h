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
    /// Counted for the drawing pass running now (RenderComp::DrawPass).
    void Advance(float seconds);
    /// How often the drawing pass `pass` advanced the animation.
    int AdvancesIn(uint64_t pass) const { return advancedPass == pass ? advancesInPass : 0; }
    /// Whether `times` playback steps of `seconds` from now would show another cell.
    bool CellChangesAfter(float seconds, int times) const;
    /// The playback steps of a frame left undrawn, as its drawing would have taken them.
    void AdvanceUndrawn(float seconds, int times);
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
    /// The playback step itself, on these fields (the animation's own or a copy of them).
    void Play(float seconds, int32_t& index, float& timePassed, bool& playing) const;
    uint64_t advancedPass = 0;
    int advancesInPass = 0;
};

} // namespace Engine
