// Windows-1252 is ISO 8859-1 except for 0x80 to 0x9F, where it holds typographic characters
// instead of control codes. A table of those 32 is all the conversion needs; it is simpler and
// quicker than going through iconv for every string drawn, and it says plainly what becomes of
// the undefined bytes.
#include "platform/cairo/windows1252.h"

namespace platform::cairo_detail {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// 0x80 to 0x9F.
constexpr uint32_t kHighControls[32] = {
    0x20AC,       kReplacement, 0x201A, 0x0192, 0x201E, 0x2026,       0x2020, 0x2021,
    0x02C6,       0x2030,       0x0160, 0x2039, 0x0152, kReplacement, 0x017D, kReplacement,
    kReplacement, 0x2018,       0x2019, 0x201C, 0x201D, 0x2022,       0x2013, 0x2014,
    0x02DC,       0x2122,       0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, uint32_t character) {
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | character >> 6);
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | character >> 12);
        out += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

} // namespace

uint32_t unicodeFromWindows1252(uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

std::string utf8FromWindows1252(const char* text) {
    std::string out;
    if (!text) return out;
    for (const char* c = text; *c; ++c)
        appendUtf8(out, unicodeFromWindows1252(static_cast<uint8_t>(*c)));
    return out;
}

std::string utf8FromWindows1252(const std::string& text) {
    return utf8FromWindows1252(text.c_str());
}

int32_t windows1252FromUnicode(uint32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<int32_t>(character);
    }
    if (character == kReplacement) return -1;
    for (int32_t i = 0; i < 32; ++i) {
        if (kHighControls[i] == character) return 0x80 + i;
    }
    return -1;
}

} // namespace platform::cairo_detail
