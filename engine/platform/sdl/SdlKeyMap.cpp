/*
 * Turns an SDL key event into a platform key message. TranslateSdlKey gets its code from
 * VirtualKey, which goes by the key's character first (letters, digits, then a linear search of
 * the table) and by its physical position last. A code of 0 means no match, and the message is
 * then left untouched.
 */
#include "engine/platform/sdl/SdlKeyMap.h"

#include "engine/core/KeyCodes.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Engine
{

namespace
{

// Letters and digits are mapped by range in TranslateSdlKey; everything else is listed here.
constexpr std::pair<SDL_Keycode, uint32_t> KeyTable[] = {
    {SDLK_BACKSPACE, Key::Back},
    {SDLK_TAB, Key::Tab},
    {SDLK_RETURN, Key::Return},
    {SDLK_KP_ENTER, Key::Return},
    {SDLK_LSHIFT, Key::Shift},
    {SDLK_RSHIFT, Key::Shift},
    {SDLK_LCTRL, Key::Control},
    {SDLK_RCTRL, Key::Control},
    {SDLK_LALT, Key::Alt},
    {SDLK_RALT, Key::Alt},
    {SDLK_PAUSE, Key::Pause},
    {SDLK_CAPSLOCK, Key::CapsLock},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_SPACE, Key::Space},
    {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_END, Key::End},
    {SDLK_HOME, Key::Home},
    {SDLK_LEFT, Key::Left},
    {SDLK_UP, Key::Up},
    {SDLK_RIGHT, Key::Right},
    {SDLK_DOWN, Key::Down},
    {SDLK_INSERT, Key::Insert},
    {SDLK_DELETE, Key::Delete},
    {SDLK_KP_0, Key::Numpad0},
    {SDLK_KP_1, Key::Numpad0 + 1},
    {SDLK_KP_2, Key::Numpad0 + 2},
    {SDLK_KP_3, Key::Numpad0 + 3},
    {SDLK_KP_4, Key::Numpad0 + 4},
    {SDLK_KP_5, Key::Numpad0 + 5},
    {SDLK_KP_6, Key::Numpad0 + 6},
    {SDLK_KP_7, Key::Numpad0 + 7},
    {SDLK_KP_8, Key::Numpad0 + 8},
    {SDLK_KP_9, Key::Numpad0 + 9},
    {SDLK_KP_MULTIPLY, Key::Multiply},
    {SDLK_KP_PLUS, Key::Add},
    {SDLK_KP_MINUS, Key::Subtract},
    {SDLK_KP_PERIOD, Key::Decimal},
    {SDLK_KP_DIVIDE, Key::Divide},
    {SDLK_F1, Key::Function(1)},
    {SDLK_F2, Key::Function(2)},
    {SDLK_F3, Key::Function(3)},
    {SDLK_F4, Key::Function(4)},
    {SDLK_F5, Key::Function(5)},
    {SDLK_F6, Key::Function(6)},
    {SDLK_F7, Key::Function(7)},
    {SDLK_F8, Key::Function(8)},
    {SDLK_F9, Key::Function(9)},
    {SDLK_F10, Key::Function(10)},
    {SDLK_F11, Key::Function(11)},
    {SDLK_F12, Key::Function(12)},
    {SDLK_F13, Key::Function(13)},
    {SDLK_F14, Key::Function(14)},
    {SDLK_F15, Key::Function(15)},
    {SDLK_F16, Key::Function(16)},
    {SDLK_F17, Key::Function(17)},
    {SDLK_F18, Key::Function(18)},
    {SDLK_F19, Key::Function(19)},
    {SDLK_F20, Key::Function(20)},
    {SDLK_F21, Key::Function(21)},
    {SDLK_F22, Key::Function(22)},
    {SDLK_F23, Key::Function(23)},
    {SDLK_F24, Key::Function(24)},
    {SDLK_NUMLOCKCLEAR, Key::NumLock},
    {SDLK_SCROLLLOCK, Key::ScrollLock},
    {SDLK_SEMICOLON, Key::Semicolon},
    {SDLK_EQUALS, Key::Plus},
    {SDLK_COMMA, Key::Comma},
    {SDLK_MINUS, Key::Minus},
    {SDLK_PERIOD, Key::Period},
    {SDLK_SLASH, Key::Slash},
    {SDLK_BACKQUOTE, Key::Backquote},
    {SDLK_LEFTBRACKET, Key::LeftBracket},
    {SDLK_BACKSLASH, Key::Backslash},
    {SDLK_RIGHTBRACKET, Key::RightBracket},
    {SDLK_QUOTE, Key::Quote},
};

uint32_t VirtualKey(const SDL_Keysym& keysym)
{
    const SDL_Keycode sym = keysym.sym;
    // SDL's keycodes for letters are the lowercase characters, which run without gaps: c gives
    // Key::A + 2.
    if (sym >= SDLK_a && sym <= SDLK_z)
        return Key::A + static_cast<uint32_t>(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return Key::Digit0 + static_cast<uint32_t>(sym - SDLK_0);
    // Several keycodes may share one result, as the two Shift keys do; for a keycode listed twice
    // the first entry would win.
    const auto entry = std::find_if(std::begin(KeyTable), std::end(KeyTable),
                                    [sym](const auto& candidate) { return candidate.first == sym; });
    // A listed character wins over the position. On AZERTY the key in the M position types a
    // comma, so it is reported as Key::Comma and not as Key::A + 12.
    if (entry != std::end(KeyTable))
        return entry->second;
    // Layouts whose letter and digit keys produce other characters (Cyrillic, the AZERTY digit row)
    // still report those keys by position, as Win32 does.
    const SDL_Scancode code = keysym.scancode;
    // On a Cyrillic layout, the key in the Q position lies 16 scancodes after A and so gives
    // Key::A + 16.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return Key::A + static_cast<uint32_t>(code - SDL_SCANCODE_A);
    // Scancodes follow the keyboard row, with 0 after 9, so 1 to 9 count from Digit0 + 1 and 0 has
    // its own test. The 4 position gives Digit0 + 1 + 3.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return Key::Digit0 + 1 + static_cast<uint32_t>(code - SDL_SCANCODE_1);
    if (code == SDL_SCANCODE_0)
        return Key::Digit0;
    return 0;
}

} // namespace

bool TranslateSdlKey(const SDL_KeyboardEvent& event, PlatformMessage& message)
{
    const uint32_t vk = VirtualKey(event.keysym);
    if (vk == 0)
        return false;
    // Any event type other than SDL_KEYDOWN counts as a release. KMOD_ALT covers the left and
    // right Alt keys, and the state is the one recorded in the event, not the one at the time of
    // the call.
    message = PlatformMessage::KeyStroke(event.type == SDL_KEYDOWN, vk, (event.keysym.mod & KMOD_ALT) != 0);
    return true;
}

} // namespace Engine
