/*
 * Gives the keyboard indices names at compile time, so key tests read as words and cost nothing at
 * run time. Digits, letters and function keys form unbroken runs of codes, so a run needs few
 * named members: the rest follow by offset, which the two helpers at the end compute for letters
 * and function keys.
 */
#pragma once
#include <cstdint>

namespace Engine::Key
{
// Win32 virtual-key codes: the index of every key state in the input manager.
constexpr uint32_t Back = 0x08;
constexpr uint32_t Tab = 0x09;
constexpr uint32_t Return = 0x0D;
constexpr uint32_t Shift = 0x10;
constexpr uint32_t Control = 0x11;
constexpr uint32_t Alt = 0x12; // VK_MENU
constexpr uint32_t Pause = 0x13;
constexpr uint32_t CapsLock = 0x14;
constexpr uint32_t Escape = 0x1B;
constexpr uint32_t Space = 0x20;
constexpr uint32_t PageUp = 0x21;
constexpr uint32_t PageDown = 0x22;
constexpr uint32_t End = 0x23;
constexpr uint32_t Home = 0x24;
constexpr uint32_t Left = 0x25;
constexpr uint32_t Up = 0x26;
constexpr uint32_t Right = 0x27;
constexpr uint32_t Down = 0x28;
constexpr uint32_t Insert = 0x2D;
constexpr uint32_t Delete = 0x2E;
constexpr uint32_t Digit0 = 0x30; // '0'..'9' are 0x30..0x39
constexpr uint32_t A = 0x41;      // 'A'..'Z' are 0x41..0x5A
constexpr uint32_t Numpad0 = 0x60;
constexpr uint32_t Multiply = 0x6A;
constexpr uint32_t Add = 0x6B;
constexpr uint32_t Subtract = 0x6D;
constexpr uint32_t Decimal = 0x6E;
constexpr uint32_t Divide = 0x6F;
constexpr uint32_t F1 = 0x70; // F1..F24 are 0x70..0x87
constexpr uint32_t F4 = 0x73;
constexpr uint32_t F10 = 0x79;
constexpr uint32_t NumLock = 0x90;
constexpr uint32_t ScrollLock = 0x91;
constexpr uint32_t Semicolon = 0xBA; // VK_OEM_1
constexpr uint32_t Plus = 0xBB;
constexpr uint32_t Comma = 0xBC;
constexpr uint32_t Minus = 0xBD;
constexpr uint32_t Period = 0xBE;
constexpr uint32_t Slash = 0xBF;
constexpr uint32_t Backquote = 0xC0;
constexpr uint32_t LeftBracket = 0xDB;
constexpr uint32_t Backslash = 0xDC;
constexpr uint32_t RightBracket = 0xDD;
constexpr uint32_t Quote = 0xDE;

// Letter keys share their codes with upper-case ASCII, so lower case is folded first: 'c' gives 99
// - 97 + 65 = 67 (0x43). Other characters pass through, which suits '7' (0x37) but not ';', whose
// key is Semicolon.
constexpr uint32_t Letter(char c)
{
    return static_cast<uint32_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}
// Counts from 1, so Function(5) is 0x70 + 4 = 0x74; n must lie in 1 to 24.
constexpr uint32_t Function(int n)
{
    return F1 + static_cast<uint32_t>(n - 1);
}
} // namespace Engine::Key
