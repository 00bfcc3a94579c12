#pragma once
#include <array>
#include <string>

namespace Engine
{
class GameObject;
class IBase;
class Sprite;
} // namespace Engine

namespace Game
{

/// A time in the menus' glyphs, "M:SS.CC" (minutes from 10 on take a second digit; the most shown is
/// 99:59.99), on unsaved child objects of a holder object. Glyph places are fractions of the holder's
/// size from `left`, each glyph `width` wide and as high as the holder. Textures change only when the
/// shown time does. The sprites belong to their objects; Forget drops the ones being deleted.
class TimeReadout
{
  public:
    static constexpr size_t GlyphCount = 8;
    static constexpr int Colon = 10;
    static constexpr int Dot = 11;
    static constexpr int Blank = -1;

    /// The glyphs of a time in hundredths rounded down: digits 0..9, Colon, Dot, Blank (the unused
    /// leading minute digit). Negative or non-finite times read as 0, longer ones as the most shown.
    static std::array<int, GlyphCount> Glyphs(float seconds);
    /// The text the glyphs read ("1:23.45").
    static std::string Text(float seconds);
    /// The texture of a glyph code; null for Blank.
    static const char* Texture(int glyph);

    /// Makes the glyph objects under `holder` (once); `z` is their layer.
    void Make(Engine::GameObject& holder, float left, float width, int z);
    /// Shows `seconds` in the colour red, green, blue (an unchanged time changes no texture).
    void Show(float seconds, float red, float green, float blue);
    void SetShown(bool shown);
    void Forget(const Engine::IBase* object);
    /// Destroys the glyph objects.
    void Destroy();
    bool Made() const { return sprites[0] != nullptr; }

    std::array<Engine::Sprite*, GlyphCount> sprites{};
    int shownHundredths = -1;
    bool shown = true;
};

} // namespace Game
