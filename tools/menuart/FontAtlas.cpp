#include "FontAtlas.h"

#include "TextSetter.h"

#include <string>

namespace Menuart
{

namespace
{
// Keep in step with the game's text overlay, which reads the sheet as 6 rows of 16 cells.
constexpr int Columns = 16;
constexpr int Rows = 6;
constexpr int CellWidth = 32;
constexpr int CellHeight = 56;
constexpr int PixelHeight = 44;
} // namespace

void AddFontAtlas(Artgen::ImageList& out, TextSetter& mono)
{
    Artgen::Canvas canvas(Columns * CellWidth, Rows * CellHeight, Artgen::Color{1.0, 1.0, 1.0, 0.0});
    const Artgen::Color white{1.0, 1.0, 1.0, 1.0};
    for (int code = 32; code < 127; ++code)
    {
        const int cell = code - 32;
        const double cx = (cell % Columns + 0.5) * CellWidth;
        const double cy = (cell / Columns + 0.5) * CellHeight;
        mono.Draw(canvas, std::string(1, static_cast<char>(code)), PixelHeight, cx, cy, white, CellWidth);
    }
    // The last cell stands for any character the sheet does not hold: a hollow box.
    const int cell = 127 - 32;
    const int left = (cell % Columns) * CellWidth + 6;
    const int top = (cell / Columns) * CellHeight + 12;
    const int right = left + CellWidth - 12;
    const int bottom = top + CellHeight - 24;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (x < left + 3 || x >= right - 3 || y < top + 3 || y >= bottom - 3)
                canvas.Set(x, y, white);
    out.push_back({"Textures/UI/TextGlyphs.png", std::move(canvas)});
}

} // namespace Menuart
