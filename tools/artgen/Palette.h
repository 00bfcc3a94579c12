#pragma once

#include "Color.h"

// The one palette of the game's art: a warm dusk (the engine clears to pink) with one hue per brush.
// The brush hues follow the glow particles the brush manager tints while drawing:
// rigid orange, chain yellow-green, bouncy blue.
namespace Artgen::Palette
{

// Shades of one brush hue, darkest to lightest, plus the colour of its additive glow.
struct Hue
{
    Color deep;
    Color dark;
    Color base;
    Color light;
    Color pale;
    Color glow;
};

constexpr Color Ink = Hex(0x26132e);
constexpr Color Plum = Hex(0x4b2a61);
constexpr Color PlumLight = Hex(0x71478a);
constexpr Color Mauve = Hex(0xa86a9e);
constexpr Color Blush = Hex(0xff8ec6);
constexpr Color Rose = Hex(0xe9a7c4);
constexpr Color Cream = Hex(0xfff4e4);
constexpr Color White = Hex(0xffffff);
constexpr Color Black = Hex(0x000000);

constexpr Color SkyTop = Hex(0x2c1a50);
constexpr Color SkyHigh = Hex(0x5e2a74);
constexpr Color SkyMid = Hex(0xb4478a);
constexpr Color SkyLow = Hex(0xff8a8e);
constexpr Color Horizon = Hex(0xffc08a);
constexpr Color Sun = Hex(0xfff1bd);

constexpr Color Beak = Hex(0xffa23e);
constexpr Color BeakDark = Hex(0xd26a1e);
constexpr Color Wood = Hex(0xd08a4c);
constexpr Color WoodDark = Hex(0x8a4f2a);

constexpr Hue Rigid{Hex(0x6a1c02), Hex(0xb4420f), Hex(0xf57a2c), Hex(0xffb86a), Hex(0xffe4bd), Hex(0xff7424)};
constexpr Hue Chain{Hex(0x3e4f0c), Hex(0x6f8a1a), Hex(0xaac83a), Hex(0xdcef82), Hex(0xf4fcc8), Hex(0xb8e03a)};
constexpr Hue Bouncy{Hex(0x062e66), Hex(0x1457b0), Hex(0x2f9af0),
                     Hex(0x8fd0ff), Hex(0xdaf1ff), Hex(0x3aa8ff)};
constexpr Hue Cross{Hex(0x5c0f1e), Hex(0x9c1f36), Hex(0xe0435a), Hex(0xff8a94), Hex(0xffd6da), Hex(0xff3a4e)};

constexpr Color Stone = Hex(0x6e6276);
constexpr Color StoneLight = Hex(0xa99cb0);
constexpr Color StoneDark = Hex(0x3e3446);

} // namespace Artgen::Palette
