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

// The next character of UTF-8 `text` at `at`, moving `at` past it; a byte that starts no valid
// sequence is passed over and read as the replacement character.
uint32_t nextUtf8(const std::string& text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at++);
    if (lead < 0x80) return lead;
    const size_t length = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size()) return kReplacement;
    uint32_t character = lead & (0x3F >> length);
    for (size_t i = 0; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return kReplacement;
        character = character << 6 | (byte(at + i) & 0x3F);
    }
    at += length;
    constexpr uint32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    const bool overlong = character < kShortest[length];
    const bool surrogate = character >= 0xD800 && character < 0xE000;
    return overlong || surrogate || character > 0x10FFFF ? kReplacement : character;
}

void appendWindows1252(std::string& out, uint32_t character) {
    const int32_t byte = windows1252FromUnicode(character);
    if (byte >= 0) out += static_cast<char>(byte);
}

} // namespace

std::string windows1252FromUtf8(const std::string& text) {
    std::string out;
    for (size_t at = 0; at < text.size();)
        appendWindows1252(out, nextUtf8(text, at));
    return out;
}

std::string windows1252FromLatin1(const std::string& text) {
    std::string out;
    for (char c : text)
        appendWindows1252(out, static_cast<uint8_t>(c));
    return out;
}

std::string latin1FromWindows1252(const std::string& text) {
    std::string out;
    for (char c : text) {
        const uint32_t character = unicodeFromWindows1252(static_cast<uint8_t>(c));
        if (character <= 0xFF) out += static_cast<char>(character);
    }
    return out;
}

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
