#include "Image.h"
#include "Palette.h"
#include "Ribbon.h"
#include "Rng.h"
#include "Sdf.h"
#include "Sheet.h"

#include <vector>

namespace Artgen
{

namespace
{

constexpr int Cell = 128;
constexpr int Frames = 6;
constexpr int Pieces = 9;

const Palette::Hue& hue = Palette::Bouncy;

struct Piece
{
    double x;     // centre along the cell
    double rise;  // how far it floats up by the last frame
    double drift; // sideways drift by the last frame
    double length;
};

// An erased bouncy line: the band snaps into pieces that shrink to sparks and float away.
Canvas DissolveFrame(int frame, const std::vector<Piece>& pieces)
{
    const double k = static_cast<double>(frame) / (Frames - 1);
    Canvas canvas(Cell, Cell, hue.glow.WithAlpha(0.0));
    const double centreY = Cell * 0.5;
    const double half = 9.0 * (1.0 - 0.6 * k);
    canvas.Shade(
        [&](Vec2 p, Color c)
        {
            // The pieces as one shape, so the band starts whole and splits as they shrink apart.
            double d = 1e9;
            double pieceY = centreY;
            double spark = 0.0;
            for (const Piece& piece : pieces)
            {
                const Vec2 at{piece.x + piece.drift * k, centreY - piece.rise * k * k};
                const double len = piece.length * (1.0 - 0.85 * k);
                const double dp = Sdf::Segment(p, at - Vec2{len * 0.5, 0.0}, at + Vec2{len * 0.5, 0.0}, half);
                if (dp < d)
                {
                    d = dp;
                    pieceY = at.y;
                }
                const Vec2 sparkAt = at + Vec2{piece.drift * 0.8 * k, -piece.rise * 0.9 * k};
                spark = std::max(spark, Ribbon::Gauss(Length(p - sparkAt), 1.8 + 1.5 * k) * std::sin(Pi * k));
            }
            const double edge =
                1.0 - SmoothStep(Cell * 0.5 - 8.0, Cell * 0.5 - 1.0,
                                 std::max(std::abs(p.x - Cell * 0.5), std::abs(p.y - Cell * 0.5)));
            const double glow = Ribbon::Gauss(std::max(0.0, d), 7.0 + 6.0 * k);
            c = Over(c, hue.glow.WithAlpha(0.55 * glow * (1.0 - 0.5 * k) * edge));
            const double alpha = 1.0 - k * k;
            c = Over(c, Mix(hue.dark, Palette::Ink, 0.3).WithAlpha(alpha * Saturate(2.0 - d + 0.5) * edge));
            const double t = Saturate((p.y - (pieceY - half)) / (2.0 * half));
            const Color band =
                Mix(Mix(hue.pale, hue.light, SmoothStep(0.0, 0.4, t)), hue.base, SmoothStep(0.4, 1.0, t));
            c = Over(c, Mix(band, Palette::White, k).WithAlpha(alpha * Saturate(-d + 0.5) * edge));
            return Over(c, Palette::White.WithAlpha(Saturate(spark) * edge));
        });
    return canvas;
}

} // namespace

// The dissolve played where an erased line was: one row of six frames.
void AddBouncyDissolve(ImageList& out)
{
    Rng rng(0x5eed0006u);
    std::vector<Piece> pieces;
    const double step = (Cell - 20.0) / Pieces;
    for (int i = 0; i < Pieces; ++i)
    {
        pieces.push_back({10.0 + step * (i + 0.5), rng.Range(20.0, 48.0), rng.Range(-10.0, 10.0), step});
    }
    out.push_back({"Textures/UI/FX_BouncyLineDissolve_12fps.png",
                   MakeSheet(Frames, 1, Cell, Cell, [&](int i) { return DissolveFrame(i, pieces); })});
}

} // namespace Artgen
