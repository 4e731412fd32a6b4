// Proves the value fields' texts and the reading of typed values: the formatters at their
// bounds, with halves going up and the plain value rounded to single precision before it is
// rounded to a whole number; values far outside the range printed whole; typed gains read as
// atof reads them in the "C" locale (a comma is a decimal point too) and left unlimited; typed Q
// and frequencies clamped, with unit suffixes; and texts that would hand the effect a value that is
// not finite changing nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "editor/value_text.h"

namespace {

float fromBits(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string formatted(void (*format)(float, char*), float value) {
    char text[256] = "untouched";
    format(value, text);
    return text;
}

} // namespace

TEST(ValueText, FormattersAtTheirBoundsAndInBetween) {
    struct Case {
        void (*format)(float, char*);
        float value;
        const char* text;
    } cases[] = {
        {formatGain, 0.0f, "-36 dB"},
        {formatGain, 0.5f, "-6 dB"},
        {formatGain, 0.6f, "0 dB"},
        {formatGain, 1.0f, "24 dB"},
        {formatGain, 0.4f, "-12 dB"},
        {formatGain, 136.0f / 60.0f, "100 dB"},
        {formatQ, 0.0f, "0.50"},
        {formatQ, 0.5f, "10.25"},
        {formatQ, 1.0f, "20.00"},
        {formatFrequency, 0.0f, "20 Hz"},
        {formatFrequency, 0.5f, "10010 Hz"},
        {formatFrequency, 1.0f, "20000 Hz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatted(c.format, c.value), c.text) << c.value;
}

TEST(ValueText, HalvesGoUpForNegativeValuesAsForPositiveOnes) {
    EXPECT_EQ(formatted(formatGain, 0.125f), "-28 dB"); // -28.5
    EXPECT_EQ(formatted(formatGain, 0.625f), "2 dB");   // 1.5
    EXPECT_EQ(formatted(formatGain, 0.875f), "17 dB");  // 16.5
}

TEST(ValueText, ThePlainValueIsRoundedToSinglePrecisionBeforeTheWholeNumber) {
    // In double precision these lie just below a half and would round down.
    EXPECT_EQ(formatted(formatGain, fromBits(0x3c08886f)), "-35 dB");      // -35.5 in single
    EXPECT_EQ(formatted(formatFrequency, fromBits(0x3c19c0f6)), "208 Hz"); // 207.5 in single
}

TEST(ValueText, ValuesFarOutsideTheRangeArePrintedWhole) {
    const std::string huge = formatted(formatGain, 1e30f);
    EXPECT_EQ(huge.substr(0, 2), "59") << huge; // 6e31 dB in single precision
    EXPECT_GT(huge.size(), 30u);
    EXPECT_EQ(huge.substr(huge.size() - 3), " dB");
    EXPECT_EQ(formatted(formatFrequency, -1e20f).substr(0, 2), "-1");
    EXPECT_NE(formatted(formatGain, std::numeric_limits<float>::quiet_NaN()).find("nan"),
              std::string::npos);
}

TEST(ValueText, TypedTexts) {
    constexpr float kNothing = -1000.0f; // stands for "changes nothing"
    struct Case {
        int32_t index;
        const char* text;
        float normalised;
    } cases[] = {
        // Gains: read as atof reads them, not limited to the range.
        {0, "-12", 0.4f},
        {3, "  -12 dB", 0.4f},
        {9, "24", 1.0f},
        {0, "-36", 0.0f},
        {0, "100", 136.0f / 60.0f},
        {0, "-100", -64.0f / 60.0f},
        {0, "loud", 0.6f},
        {0, "", 0.6f},
        {0, "1e39", kNothing},
        {0, "inf", kNothing},
        {0, "-INFINITY", kNothing},
        {0, "nan", kNothing},
        // Numbers as strtod reads them in the "C" locale, with a comma as a decimal point too.
        {0, "-4,5", (-4.5f + 36.0f) / 60.0f},
        {0, "\t+6.", 0.7f},
        {0, "0x1p3", (8.0f + 36.0f) / 60.0f},
        {0, "1e400", kNothing}, // beyond double: infinite
        {0, "1e-400", 0.6f},    // below double: zero
        {0,
         "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000001",
         0.6f},
        {0, ",5", (0.5f + 36.0f) / 60.0f},
        {0, "-", 0.6f},
        // Q: clamped to 0.5 to 20; a text without a number changes nothing.
        {10, "0.71", (0.71f - 0.5f) / 19.5f},
        {19, "20", 1.0f},
        {10, "0", 0.0f},
        {10, "-3", 0.0f},
        {10, "50", 1.0f},
        {10, "wide", kNothing},
        {10, "", kNothing},
        {10, "1e39", kNothing},
        {10, "nan", kNothing},
        // Centre frequencies: clamped to 20 to 20000 Hz, with the suffixes the field shows.
        {20, "440 Hz", (440.0f - 20.0f) / 19980.0f},
        {25, "2.5k", (2500.0f - 20.0f) / 19980.0f},
        {25, "2.5 kHz", (2500.0f - 20.0f) / 19980.0f},
        {25, "2.5K", (2500.0f - 20.0f) / 19980.0f},
        {25, "2,5k", (2500.0f - 20.0f) / 19980.0f},
        {20, "1e400k", kNothing},
        {29, "20k", 1.0f},
        {29, "25kHz", 1.0f},
        {20, "1e6", 1.0f},
        {20, "5", 0.0f},
        {20, "k", kNothing},
        {20, "Hz", kNothing},
        {20, "1e38k", kNothing}, // infinite once the suffix is applied
        {20, "-inf", kNothing},
    };
    for (const Case& c : cases) {
        const std::optional<float> got = typedToNormalised(c.index, c.text);
        if (c.normalised == kNothing) {
            EXPECT_FALSE(got.has_value()) << c.index << " '" << c.text << "' gave " << *got;
        } else {
            ASSERT_TRUE(got.has_value()) << c.index << " '" << c.text << "'";
            EXPECT_EQ(*got, c.normalised) << c.index << " '" << c.text << "'";
        }
    }
}

TEST(ValueText, ATypedValueComesBackAsTheSameText) {
    // What a field shows can be typed back.
    for (int32_t index : {3, 13, 23}) {
        for (float value : {0.0f, 0.25f, 0.6f, 1.0f}) {
            char shown[256];
            (index < 10 ? formatGain : index < 20 ? formatQ : formatFrequency)(value, shown);
            const std::optional<float> typed = typedToNormalised(index, shown);
            ASSERT_TRUE(typed.has_value()) << shown;
            char again[256];
            (index < 10 ? formatGain : index < 20 ? formatQ : formatFrequency)(*typed, again);
            EXPECT_STREQ(again, shown) << index << " " << value;
        }
    }
}
