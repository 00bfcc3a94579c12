#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

#include <string>
#include <vector>

namespace Engine
{

class SpriteAnimation;
class Space;

/// Lines of text over the scene, set with the glyph sheet in a space of their own named "Editor"
/// (never written to a scene file), for what the designer tools tell: a scene file that did not read,
/// the names of objects while editing. Positions are pixels from the window centre, y up; a line
/// starts at its left edge and is centred on its y. The space belongs to the scene, which drops every
/// space when it loads another: Reset forgets it then, and the next line builds a new one.
class TextOverlay
{
  public:
    static constexpr const char* GlyphSheetPath = "./data/Textures/UI/TextGlyphs.png";
    static constexpr const char* SpaceName = "Editor";
    /// The sheet: printable ASCII from 32, 16 to a row; the last cell stands for anything else.
    static constexpr int SheetColumns = 16;
    static constexpr int SheetRows = 6;
    /// A glyph's cell in pixels at size 1 (the sheet's cells are 32 x 56).
    static constexpr float GlyphHeight = 16.0f;
    static constexpr float GlyphWidth = GlyphHeight * 32.0f / 56.0f;

    /// Forgets the space and its glyphs without touching them (the scene has deleted them).
    void Reset();
    /// Starts a new picture: every line added since the last Begin is taken away by the next Show.
    void Begin();
    void AddLine(const std::string& text, Vec2 pixels, Color color, float size = 1.0f);
    /// Hides the glyphs the lines since Begin did not use.
    void Show();
    /// The lines shown now, in the order they were added.
    const std::vector<std::string>& Lines() const { return shown; }

  private:
    bool Build();
    SpriteAnimation* Glyph(size_t index);

    Space* space = nullptr;
    std::vector<SpriteAnimation*> glyphs;
    std::vector<std::string> lines;
    std::vector<std::string> shown;
    size_t used = 0;
};

} // namespace Engine
