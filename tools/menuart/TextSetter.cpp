/*
 * Sets a line of text into a canvas with FreeType, centred on a point and shrunk to fit a width.
 * The constructor opens the library and one font face, which the other methods share and the
 * destructor releases. Draw uses Measure to choose the size and the starting pen position, then
 * blends each glyph bitmap into the canvas. Both methods change the current pixel size of the
 * shared face, so neither may rely on a size set earlier.
 */
#include "TextSetter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Menuart
{

namespace
{
FT_Library Lib(void* p)
{
    return static_cast<FT_Library>(p);
}
FT_Face Face(void* p)
{
    return static_cast<FT_Face>(p);
}
} // namespace

TextSetter::TextSetter(const std::string& fontPath)
{
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
        throw std::runtime_error("FreeType did not start");
    library = lib;
    FT_Face f = nullptr;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &f) != 0)
        throw std::runtime_error("cannot open the font " + fontPath);
    face = f;
}

TextSetter::~TextSetter()
{
    // The face belongs to the library, so it has to be released first.
    if (face)
        FT_Done_Face(Face(face));
    if (library)
        FT_Done_FreeType(Lib(library));
}

double TextSetter::Measure(const std::string& text, int pixelHeight)
{
    FT_Face f = Face(face);
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelHeight));
    double width = 0.0;
    for (unsigned char c : text)
    {
        if (FT_Load_Char(f, c, FT_LOAD_NO_HINTING) != 0)
            continue;
        // FreeType counts advances in 1/64 pixel, so 640 means 10 pixels.
        width += static_cast<double>(f->glyph->advance.x) / 64.0;
    }
    return width;
}

void TextSetter::Draw(Artgen::Canvas& canvas, const std::string& text, int pixelHeight, double cx, double cy,
                      Artgen::Color colour, double maxWidth)
{
    int height = pixelHeight;
    // Stops at 6 pixels even if the text is still too wide.
    while (height > 6 && Measure(text, height) > maxWidth)
        --height;
    FT_Face f = Face(face);
    // The loop may leave the face at another size: when it ends at 6, Measure last ran at 7. The
    // metrics below need the final one.
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(height));
    const double ascender = static_cast<double>(f->size->metrics.ascender) / 64.0;
    const double descender = static_cast<double>(f->size->metrics.descender) / 64.0;
    double penX = std::round(cx - Measure(text, height) / 2.0);
    // The descender is negative. With 60 and -15 the baseline falls 22.5 below cy before rounding,
    // which centres the span from ascender to descender.
    const double baseline = std::round(cy + (ascender + descender) / 2.0);
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(height));
    for (unsigned char c : text)
    {
        if (FT_Load_Char(f, c, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
            continue;
        const FT_GlyphSlot g = f->glyph;
        const FT_Bitmap& bitmap = g->bitmap;
        const int left = static_cast<int>(penX) + g->bitmap_left;
        // bitmap_top counts upwards from the baseline, while canvas rows count downwards.
        const int top = static_cast<int>(baseline) - g->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col)
            {
                const int x = left + static_cast<int>(col);
                const int y = top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= canvas.Width() || y >= canvas.Height())
                    continue;
                const double coverage =
                    bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col] / 255.0;
                if (coverage <= 0.0)
                    continue;
                // Coverage scales the alpha of the colour, which keeps glyph edges smooth over
                // what is already there.
                canvas.Set(x, y, Artgen::Over(canvas.Get(x, y), colour.WithAlpha(colour.a * coverage)));
            }
        penX += static_cast<double>(g->advance.x) / 64.0;
    }
}

} // namespace Menuart
