/*
 * Feeds hand-made SDL keyboard events to Engine::TranslateSdlKey and compares the resulting
 * message with the kind and Win32 virtual-key code that Windows would report. A table row holds
 * the input and the expected output, MakeKeyEvent turns the input half into an SDL event, and the
 * first test walks the table. The second test covers the keys that have no such code, where the
 * function returns false. No window, SDL initialisation or event queue is involved, so the rows do
 * not depend on each other or on their order.
 */
#include "engine/platform/sdl/SdlKeyMap.h"

#include "engine/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

using Engine::MessageKind;
using Engine::PlatformMessage;

namespace
{

// One row: sym, scancode, modifiers and down go into the event, while kind and code are what must
// come out. The name appears just in failure output, so a broken row can be found without
// counting.
struct KeyCase
{
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 modifiers;
    bool down;
    MessageKind kind;
    uint32_t code; // Win32 virtual-key code, written out rather than taken from our own constants
};

// Short aliases keep a table row on one line. The two system kinds stand for Win32's separate
// messages for Alt combinations and F10.
constexpr bool Down = true;
constexpr bool Up = false;
constexpr auto D = MessageKind::KeyDown;
constexpr auto U = MessageKind::KeyUp;
constexpr auto SD = MessageKind::SystemKeyDown;
constexpr auto SU = MessageKind::SystemKeyUp;
// Rows with this scancode must be translated from the keycode alone, as the event carries no
// physical position.
constexpr auto NoScan = SDL_SCANCODE_UNKNOWN;

// Left and right modifiers share one code, and keypad enter shares that of return. Function keys
// run on from 0x70, so F24 is 0x70 + 23 = 0x87. Alt and F10 give system messages by themselves,
// even on release with no modifier set; other keys do so while Alt is held, but not for Ctrl. The
// last three rows have a keycode that is no Latin letter or digit, so the scancode decides: 0x0444
// at the position of A gives 0x41.
const KeyCase KeyCases[] = {
    {"letter a", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, Down, D, 0x41},
    {"letter z released", SDLK_z, SDL_SCANCODE_Z, KMOD_NONE, Up, U, 0x5A},
    {"shifted letter", SDLK_d, SDL_SCANCODE_D, KMOD_LSHIFT, Down, D, 0x44},
    {"digit 0", SDLK_0, SDL_SCANCODE_0, KMOD_NONE, Down, D, 0x30},
    {"digit 9", SDLK_9, SDL_SCANCODE_9, KMOD_NONE, Down, D, 0x39},
    {"F1", SDLK_F1, NoScan, KMOD_NONE, Down, D, 0x70},
    {"F12", SDLK_F12, NoScan, KMOD_NONE, Down, D, 0x7B},
    {"F13", SDLK_F13, NoScan, KMOD_NONE, Down, D, 0x7C},
    {"F24", SDLK_F24, NoScan, KMOD_NONE, Down, D, 0x87},
    {"left", SDLK_LEFT, NoScan, KMOD_NONE, Down, D, 0x25},
    {"up", SDLK_UP, NoScan, KMOD_NONE, Down, D, 0x26},
    {"right", SDLK_RIGHT, NoScan, KMOD_NONE, Down, D, 0x27},
    {"down", SDLK_DOWN, NoScan, KMOD_NONE, Down, D, 0x28},
    {"escape", SDLK_ESCAPE, NoScan, KMOD_NONE, Down, D, 0x1B},
    {"space", SDLK_SPACE, NoScan, KMOD_NONE, Down, D, 0x20},
    {"return", SDLK_RETURN, NoScan, KMOD_NONE, Down, D, 0x0D},
    {"keypad enter", SDLK_KP_ENTER, NoScan, KMOD_NONE, Down, D, 0x0D},
    {"tab", SDLK_TAB, NoScan, KMOD_NONE, Down, D, 0x09},
    {"backspace", SDLK_BACKSPACE, NoScan, KMOD_NONE, Down, D, 0x08},
    {"delete", SDLK_DELETE, NoScan, KMOD_NONE, Down, D, 0x2E},
    {"insert", SDLK_INSERT, NoScan, KMOD_NONE, Down, D, 0x2D},
    {"home", SDLK_HOME, NoScan, KMOD_NONE, Down, D, 0x24},
    {"end", SDLK_END, NoScan, KMOD_NONE, Down, D, 0x23},
    {"page up", SDLK_PAGEUP, NoScan, KMOD_NONE, Down, D, 0x21},
    {"page down", SDLK_PAGEDOWN, NoScan, KMOD_NONE, Down, D, 0x22},
    {"keypad 0", SDLK_KP_0, NoScan, KMOD_NONE, Down, D, 0x60},
    {"keypad 1", SDLK_KP_1, NoScan, KMOD_NONE, Down, D, 0x61},
    {"keypad 9", SDLK_KP_9, NoScan, KMOD_NONE, Down, D, 0x69},
    {"keypad *", SDLK_KP_MULTIPLY, NoScan, KMOD_NONE, Down, D, 0x6A},
    {"keypad +", SDLK_KP_PLUS, NoScan, KMOD_NONE, Down, D, 0x6B},
    {"keypad -", SDLK_KP_MINUS, NoScan, KMOD_NONE, Down, D, 0x6D},
    {"keypad .", SDLK_KP_PERIOD, NoScan, KMOD_NONE, Down, D, 0x6E},
    {"keypad /", SDLK_KP_DIVIDE, NoScan, KMOD_NONE, Down, D, 0x6F},
    {";", SDLK_SEMICOLON, NoScan, KMOD_NONE, Down, D, 0xBA},
    {"=", SDLK_EQUALS, NoScan, KMOD_NONE, Down, D, 0xBB},
    {",", SDLK_COMMA, NoScan, KMOD_NONE, Down, D, 0xBC},
    {"-", SDLK_MINUS, NoScan, KMOD_NONE, Down, D, 0xBD},
    {".", SDLK_PERIOD, NoScan, KMOD_NONE, Down, D, 0xBE},
    {"/", SDLK_SLASH, NoScan, KMOD_NONE, Down, D, 0xBF},
    {"`", SDLK_BACKQUOTE, NoScan, KMOD_NONE, Down, D, 0xC0},
    {"[", SDLK_LEFTBRACKET, NoScan, KMOD_NONE, Down, D, 0xDB},
    {"backslash", SDLK_BACKSLASH, NoScan, KMOD_NONE, Down, D, 0xDC},
    {"]", SDLK_RIGHTBRACKET, NoScan, KMOD_NONE, Down, D, 0xDD},
    {"'", SDLK_QUOTE, NoScan, KMOD_NONE, Down, D, 0xDE},
    {"left shift", SDLK_LSHIFT, NoScan, KMOD_LSHIFT, Down, D, 0x10},
    {"right shift", SDLK_RSHIFT, NoScan, KMOD_RSHIFT, Down, D, 0x10},
    {"left ctrl", SDLK_LCTRL, NoScan, KMOD_LCTRL, Down, D, 0x11},
    {"right ctrl released", SDLK_RCTRL, NoScan, KMOD_NONE, Up, U, 0x11},
    {"left alt", SDLK_LALT, NoScan, KMOD_LALT, Down, SD, 0x12},
    {"right alt", SDLK_RALT, NoScan, KMOD_RALT, Down, SD, 0x12},
    {"alt released", SDLK_LALT, NoScan, KMOD_NONE, Up, SU, 0x12},
    {"F10 alone", SDLK_F10, NoScan, KMOD_NONE, Down, SD, 0x79},
    {"F10 released", SDLK_F10, NoScan, KMOD_NONE, Up, SU, 0x79},
    {"F4 with alt", SDLK_F4, NoScan, KMOD_LALT, Down, SD, 0x73},
    {"letter released with alt", SDLK_r, SDL_SCANCODE_R, KMOD_RALT, Up, SU, 0x52},
    {"ctrl with letter", SDLK_r, SDL_SCANCODE_R, KMOD_LCTRL, Down, D, 0x52},
    {"Cyrillic letter by position", 0x0444, SDL_SCANCODE_A, KMOD_NONE, Down, D, 0x41},
    {"AZERTY digit 1 by position", SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_NONE, Down, D, 0x31},
    {"AZERTY digit 0 by position", 0x00E0, SDL_SCANCODE_0, KMOD_NONE, Down, D, 0x30},
};

// Starts from a zeroed event, so the window id and the repeat flag stay 0. Kind and code are not
// read here, which keeps the expected answer out of the input.
SDL_KeyboardEvent MakeKeyEvent(const KeyCase& key)
{
    SDL_KeyboardEvent event{};
    event.type = key.down ? SDL_KEYDOWN : SDL_KEYUP;
    event.state = key.down ? SDL_PRESSED : SDL_RELEASED;
    event.keysym.sym = key.sym;
    event.keysym.scancode = key.scancode;
    event.keysym.mod = key.modifiers;
    return event;
}

TEST(SdlKeyMapTest, TranslatesKeysToWin32VirtualKeyMessages)
{
    for (const KeyCase& key : KeyCases)
    {
        PlatformMessage message;
        // A row that is not translated ends the test, because the message would hold nothing worth
        // comparing. A wrong message below is recorded and the loop goes on to the next row.
        ASSERT_TRUE(Engine::TranslateSdlKey(MakeKeyEvent(key), message)) << key.name;
        EXPECT_EQ(message, PlatformMessage::Key(key.kind, key.code)) << key.name;
    }
}

// False is the signal to skip the event: a caller must not use the message then.
TEST(SdlKeyMapTest, KeysWithoutVirtualKeyCodeAreDropped)
{
    // Seeded with a kind that no key can produce, so that any write by the function would show in
    // the last check.
    PlatformMessage message = PlatformMessage::Closed();
    // The kind and the code 0 merely fill the row, as MakeKeyEvent ignores them. This key has a
    // real keycode and scancode and is still refused, unlike the unknown key below, which has
    // neither.
    const KeyCase mute{"mute", SDLK_AUDIOMUTE, SDL_SCANCODE_AUDIOMUTE, KMOD_NONE, Down, D, 0};
    EXPECT_FALSE(Engine::TranslateSdlKey(MakeKeyEvent(mute), message));
    const KeyCase unknown{"unknown", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KMOD_NONE, Down, D, 0};
    EXPECT_FALSE(Engine::TranslateSdlKey(MakeKeyEvent(unknown), message));
    EXPECT_EQ(message, PlatformMessage::Closed()) << "a dropped key leaves the message alone";
}

} // namespace
