#include "Image.h"
#include "Painter.h"
#include "Palette.h"
#include "Sdf.h"
#include "StrokeFont.h"

#include <string>

namespace Artgen
{

namespace
{

// The sandbox's pointer: a ring with a dot at its centre (the hot spot is the image's middle), in
// ink under cream so that it reads over the sky and over the shapes.
Canvas DrawPointer()
{
    constexpr int Size = 64;
    Canvas canvas(Size, Size, Palette::Ink.WithAlpha(0.0));
    const Vec2 c{Size * 0.5, Size * 0.5};
    canvas.Fill([&](Vec2 p) { return Sdf::Shell(Sdf::Circle(p, c, 17.0), 5.0); }, Palette::Ink.WithAlpha(0.85));
    canvas.Fill([&](Vec2 p) { return Sdf::Shell(Sdf::Circle(p, c, 17.0), 2.2); }, Palette::Cream);
    canvas.Fill([&](Vec2 p) { return Sdf::Circle(p, c, 5.5); }, Palette::Ink.WithAlpha(0.85));
    canvas.Fill([&](Vec2 p) { return Sdf::Circle(p, c, 3.2); }, Palette::Rigid.glow);
    return canvas;
}

// A hint plate: the tool's words on a rounded plum plate, left-aligned so that it can hang to the
// right of the pointer. Every plate has the same size; the text is centred in it.
Canvas DrawHint(const std::string& text)
{
    constexpr int Width = 512;
    constexpr int Height = 64;
    constexpr double Cap = 22.0;
    Canvas canvas(Width, Height, Palette::Ink.WithAlpha(0.0));
    const Vec2 c{Width * 0.5, Height * 0.5};
    const Vec2 half{Width * 0.5 - 4.0, Height * 0.5 - 4.0};
    canvas.Fill([&](Vec2 p) { return Sdf::Box(p, c, half + Vec2{2, 2}, 0.0, 18.0); }, Palette::Ink.WithAlpha(0.6),
                3.0);
    canvas.Fill([&](Vec2 p) { return Sdf::Box(p, c, half, 0.0, 16.0); }, Palette::Plum.WithAlpha(0.92));
    canvas.Fill([&](Vec2 p) { return Sdf::Shell(Sdf::Box(p, c, half - Vec2{4, 4}, 0.0, 12.0), 1.2); },
                Palette::Rigid.light.WithAlpha(0.8));
    const Vec2 at{c.x - StrokeFont::Width(text, Cap) * 0.5, c.y - Cap * 0.5};
    canvas.Fill(StrokeFont::Text(text, at, Cap, Cap * 0.2), Palette::Ink.WithAlpha(0.9));
    canvas.Fill(StrokeFont::Text(text, at, Cap, Cap * 0.1), Palette::Cream);
    return canvas;
}

// A shape's fill, stretched by the game over the shape: a body of the hue with a darker rim and a
// lighter top edge. `round` makes a disc (for ellipses), otherwise a rounded box.
Canvas DrawFill(const Palette::Hue& hue, bool round, int width, int height)
{
    Canvas canvas(width, height, hue.dark.WithAlpha(0.0));
    const Vec2 c{width * 0.5, height * 0.5};
    const Vec2 half{width * 0.5 - 1.0, height * 0.5 - 1.0};
    const double rim = std::min(width, height) * 0.09;
    const auto shape = [&](Vec2 p, double inset)
    {
        return round ? Sdf::Ellipse(p, c, half - Vec2{inset, inset}, 0.0)
                     : Sdf::Box(p, c, half - Vec2{inset, inset}, 0.0, std::min(width, height) * 0.12);
    };
    canvas.Fill([&](Vec2 p) { return shape(p, 0.0); }, hue.deep);
    canvas.Fill(
        Rect{}, [&](Vec2 p) { return shape(p, rim); },
        [&](Vec2 p) { return Mix(hue.light, hue.base, SmoothStep(0.0, height, p.y)); });
    return canvas;
}

} // namespace

// What the sandbox draws over its tools and shapes: the pointer, a hint plate per tool key, and the
// fills of the sketched boxes, ellipses and lines.
void AddSandboxToolArt(ImageList& out)
{
    out.push_back({"Textures/Sandbox/Pointer.png", DrawPointer()});
    out.push_back({"Textures/Sandbox/Hint_Line.png", DrawHint("LINE - DRAW ITS PATH")});
    out.push_back({"Textures/Sandbox/Hint_Box.png", DrawHint("BOX - DRAG FROM A CORNER")});
    out.push_back({"Textures/Sandbox/Hint_Ellipse.png", DrawHint("ELLIPSE - DRAG ITS BOX")});
    out.push_back({"Textures/Sandbox/Hint_Chain.png", DrawHint("CHAIN - DRAW ITS PATH")});
    out.push_back({"Textures/Sandbox/Hint_Rope.png", DrawHint("ROPE - V ADDS A CORNER")});
    out.push_back({"Textures/Sandbox/Hint_Joint.png", DrawHint("JOINT - PINS WHAT IS HERE")});
    out.push_back({"Textures/Sandbox/Hint_JointTool.png", DrawHint("JOINT TOOL ON / OFF")});
    out.push_back({"Textures/Sandbox/Hint_Delete.png", DrawHint("DELETE THE SHAPE HERE")});
    out.push_back({"Textures/Sandbox/Fill_Box.png", DrawFill(Palette::Rigid, false, 64, 64)});
    out.push_back({"Textures/Sandbox/Fill_Ellipse.png", DrawFill(Palette::Bouncy, true, 64, 64)});
    out.push_back({"Textures/Sandbox/Fill_Line.png", DrawFill(Palette::Chain, false, 64, 16)});
}

} // namespace Artgen
