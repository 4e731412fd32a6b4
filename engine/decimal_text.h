// Numbers written and read with '.' as the decimal point whatever locale the host has set: a
// host that calls setlocale for its own user interface must not change what a parameter's text
// says or what a typed text means.
#pragma once

#include <cstddef>
#include <optional>

// Writes `value` with `decimals` digits after the point, rounded to nearest as printf's "%.*f"
// rounds, and a terminating zero; cut to fit `size`. Answers the length written.
size_t writeFixed(double value, int decimals, char* text, size_t size);

// The number at the start of `text` as strtod reads it in the "C" locale (white space, a sign,
// decimal or hexadecimal digits with an exponent, "inf", "nan"), with a ',' read as the decimal
// point too; `end` is set to just after it. Nothing when the text does not start with a number.
// A number beyond double's range reads as an infinity, one too small for it as zero, as strtod
// answers them.
std::optional<double> readLeadingNumber(const char* text, const char** end);
