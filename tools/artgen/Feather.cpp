#include "Feather.h"

#include "Palette.h"

namespace Artgen
{

void DrawFeather(Painter& pen, Vec2 quill, Vec2 tip, double halfWidth, Color vane, Color shade)
{
    const Vec2 along = tip - quill;
    const Vec2 dir = Normalized(along);
    const Vec2 side{-dir.y, dir.x};
    const Vec2 vaneStart = quill + along * 0.18;
    // The vane is narrower on one side of the shaft, as on a flight feather; that side is in shade.
    const Shape halfPlane =
        pen.Polygon({quill, tip, tip - side * (halfWidth * 3.0), quill - side * (halfWidth * 3.0)});
    const Shape otherHalf =
        pen.Polygon({quill, tip, tip + side * (halfWidth * 3.0), quill + side * (halfWidth * 3.0)});
    const Shape shape = Union(Intersect(pen.Feather(vaneStart, tip, halfWidth * 0.7), halfPlane),
                              Intersect(pen.Feather(vaneStart, tip, halfWidth), otherHalf));
    pen.Paint(Union(shape, pen.Capsule(quill, vaneStart, halfWidth * 0.16 + 0.4)), vane);
    pen.PaintClipped(shape, halfPlane, shade);
    // Barbs slanting from the shaft towards the tip on both sides.
    for (int i = 0; i < 3; ++i)
    {
        const Vec2 root = Lerp(vaneStart, tip, 0.22 + 0.2 * i);
        for (const double s : {1.0, -1.0})
        {
            const Vec2 end = root + side * (s * halfWidth * 1.2) + dir * (halfWidth * 0.9);
            pen.PaintClipped(shape, pen.Capsule(root, end, halfWidth * 0.06 + 0.25), s > 0.0 ? shade : vane);
        }
    }
    pen.PaintFlat(pen.Capsule(quill, Lerp(quill, tip, 0.92), halfWidth * 0.09 + 0.3),
                  Palette::Cream.WithAlpha(0.9));
}

} // namespace Artgen
