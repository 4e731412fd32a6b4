// Keysyms name characters in three ways: Latin-1 keysyms are their own code points, newer ones
// are 0x01000000 plus the code point, and older ones of other sets have values of their own. The
// string XLookupString makes depends on the host's locale, so the keysym is converted here
// instead.
// The publishing and technical keysym sets hold the typographic characters.
#define XK_PUBLISHING
#define XK_TECHNICAL
#include <X11/keysym.h>

#include "platform/x11/typed_character.h"

#include <iterator>

#include "platform/cairo/windows1252.h"

namespace platform::x11_detail {
namespace {

constexpr KeySym kUnicodeKeysyms = 0x01000000;

// The older keysyms of the characters that Windows-1252 has beyond Latin-1.
struct LegacyKeysym {
    KeySym symbol;
    uint32_t character;
};
constexpr LegacyKeysym kLegacy[] = {
    {XK_EuroSign, 0x20AC},
    {XK_Scaron, 0x0160},
    {XK_scaron, 0x0161},
    {XK_Zcaron, 0x017D},
    {XK_zcaron, 0x017E},
    {XK_OE, 0x0152},
    {XK_oe, 0x0153},
    {XK_Ydiaeresis, 0x0178},
    {XK_function, 0x0192},
    {XK_singlelowquotemark, 0x201A},
    {XK_doublelowquotemark, 0x201E},
    {XK_leftsinglequotemark, 0x2018},
    {XK_rightsinglequotemark, 0x2019},
    {XK_leftdoublequotemark, 0x201C},
    {XK_rightdoublequotemark, 0x201D},
    {XK_enfilledcircbullet, 0x2022},
    {XK_endash, 0x2013},
    {XK_emdash, 0x2014},
    {XK_ellipsis, 0x2026},
    {XK_dagger, 0x2020},
    {XK_doubledagger, 0x2021},
    {XK_permille, 0x2030},
    {XK_trademark, 0x2122},
};

// The keypad's character keys (with Num Lock on) carry the ASCII code in their low bits.
bool keypadCharacter(KeySym symbol) {
    return symbol == XK_KP_Space || (symbol >= XK_KP_Multiply && symbol <= XK_KP_9) ||
           symbol == XK_KP_Equal;
}

uint32_t unicodeOf(KeySym symbol) {
    if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF)) {
        return static_cast<uint32_t>(symbol);
    }
    if (keypadCharacter(symbol)) return static_cast<uint32_t>(symbol & 0x7F);
    if (symbol > kUnicodeKeysyms && symbol <= kUnicodeKeysyms + 0x10FFFF) {
        return static_cast<uint32_t>(symbol - kUnicodeKeysyms);
    }
    for (const LegacyKeysym& legacy : kLegacy) {
        if (legacy.symbol == symbol) return legacy.character;
    }
    return 0;
}

} // namespace

int32_t windows1252FromKeysym(KeySym symbol) {
    const uint32_t character = unicodeOf(symbol);
    if (character < 0x20 || character == 0x7F) return -1; // control characters type nothing
    return cairo_detail::windows1252FromUnicode(character);
}

} // namespace platform::x11_detail
