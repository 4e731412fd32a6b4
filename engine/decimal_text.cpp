#include "engine/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool isCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Where a hexadecimal number's digits start after its "0x", or null when the text has none.
const char* hexDigitsAfterPrefix(const char* text) {
    if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return nullptr;
    const char* digits = text + 2;
    const bool hasDigit = isHexDigit(digits[0]) || (digits[0] == '.' && isHexDigit(digits[1]));
    return hasDigit ? digits : nullptr;
}

// For a number from_chars found out of double's range: whether it is too large rather than too
// small, from where its first significant digit stands against the point and its exponent.
bool isTooLarge(const char* first, const char* last, bool hex) {
    auto isDigit = [hex](char c) { return hex ? isHexDigit(c) : (c >= '0' && c <= '9'); };
    long position = 0; // the number is about 0.d x base^position before its exponent
    bool seenPoint = false, seenSignificant = false;
    const char* p = first;
    for (; p != last && (isDigit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            seenPoint = true;
            continue;
        }
        seenSignificant = seenSignificant || *p != '0';
        if (seenSignificant && !seenPoint) ++position;
        if (!seenSignificant && seenPoint) --position;
    }
    const long exponent =
        p != last ? std::clamp(std::strtol(p + 1, nullptr, 10), -1000000L, 1000000L) : 0;
    return position * (hex ? 4 : 1) + exponent > 0;
}

} // namespace

size_t writeFixed(double value, int decimals, char* text, size_t size) {
    if (size == 0) return 0;
    // Wide enough for every finite double in fixed notation with a few decimals.
    char digits[std::numeric_limits<double>::max_exponent10 + 64];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    const size_t length = written.ec == std::errc() ? size_t(written.ptr - digits) : 0;
    const size_t kept = std::min(length, size - 1);
    std::copy(digits, digits + kept, text);
    text[kept] = '\0';
    return kept;
}

std::optional<double> readLeadingNumber(const char* text, const char** end) {
    const char* start = text;
    while (isCSpace(*start))
        ++start;
    const bool negative = *start == '-';
    if (*start == '+' || *start == '-') ++start;
    std::string number(start);
    std::replace(number.begin(), number.end(), ',', '.');
    const char* first = number.c_str();
    const char* hexDigits = hexDigitsAfterPrefix(first);
    double value = 0.0;
    const char* digits = hexDigits ? hexDigits : first;
    const char* last = first + number.size();
    const auto read = std::from_chars(
        digits, last, value, hexDigits ? std::chars_format::hex : std::chars_format::general);
    if (read.ec == std::errc::invalid_argument) return std::nullopt;
    if (read.ec == std::errc::result_out_of_range) {
        value = isTooLarge(digits, read.ptr, hexDigits != nullptr)
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    }
    *end = start + (read.ptr - first);
    return negative ? -value : value;
}
