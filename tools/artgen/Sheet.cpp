/*
 * Builds one canvas from equally sized cells by calling the frame function once per cell, in index
 * order, and copying each result into place.
 */
#include "Sheet.h"

#include <stdexcept>

namespace Artgen
{

Canvas MakeSheet(int columns, int rows, int cellWidth, int cellHeight,
                 const std::function<Canvas(int)>& frame)
{
    Canvas sheet(columns * cellWidth, rows * cellHeight);
    for (int i = 0; i < columns * rows; ++i)
    {
        const Canvas cell = frame(i);
        if (cell.Width() != cellWidth || cell.Height() != cellHeight)
        {
            throw std::logic_error("sheet frame has the wrong size");
        }
        // With 4 columns, frame 6 lands in column 2 of row 1, both counted from 0.
        sheet.Copy(cell, (i % columns) * cellWidth, (i / columns) * cellHeight);
    }
    return sheet;
}

} // namespace Artgen
