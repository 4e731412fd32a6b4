// Settings from the command line: the two forms, their refusals, and the mapping of a plain
// value onto the effect's normalised scale.
#include <gtest/gtest.h>

#include "tools/host/plugin/parameter_settings.h"
#include "tools/host/run/host_error.h"

namespace {
// Three parameters of the kinds the equaliser has.
const std::vector<ParameterInfo> kParameters = {
    {"Gain 1", {-36, 24, true}},
    {"Q Factor 1", {0.5, 20, true}},
    {"Centre Frequency 1", {20, 20000, true}},
    {"Mode", {0, 1, false}},
};

// Runs parsing and resolving together and returns the HostError message, or "accepted" when
// neither step throws; any other exception is not caught and fails the test.
std::string refusalOf(const std::string& text, bool force = false) {
    try {
        resolveParameterSetting(parseParameterSetting(text), kParameters, force);
    } catch (const HostError& error) {
        return error.what();
    }
    return "accepted";
}
} // namespace

// One accepted setting with the parameter index and normalised value it should resolve to.
struct Resolved {
    const char* text;
    int32_t index;
    float normalised;
};

class SettingResolution : public ::testing::TestWithParam<Resolved> {};

TEST_P(SettingResolution, GivesIndexAndNormalisedValue) {
    const Resolved expected = GetParam();
    const auto [index, normalised] =
        resolveParameterSetting(parseParameterSetting(expected.text), kParameters, false);
    EXPECT_EQ(expected.index, index);
    EXPECT_FLOAT_EQ(expected.normalised, normalised);
}

// A name takes a plain value mapped linearly onto its range, e.g. Gain -4.5 gives (-4.5 + 36) / 60
// = 0.525 and Centre Frequency 10010 gives 9990 / 19980 = 0.5; names match regardless of case and
// surrounding spaces. An index takes the value as already normalised, so "3=1" reaches Mode even
// though Mode has no known range, and leading zeros are ignored.
INSTANTIATE_TEST_SUITE_P(
    Forms, SettingResolution,
    ::testing::Values(Resolved{"Gain 1=-4.5", 0, 0.525f}, Resolved{"Gain 1=24", 0, 1.0f},
                      Resolved{"Gain 1=-36", 0, 0.0f}, Resolved{"  gain 1 = 0 ", 0, 0.6f},
                      Resolved{"Q Factor 1=2", 1, 1.5f / 19.5f},
                      Resolved{"Centre Frequency 1=10010", 2, 0.5f},
                      Resolved{"CENTRE FREQUENCY 1=1e3", 2, 980.0f / 19980.0f},
                      Resolved{"2=0.25", 2, 0.25f}, Resolved{"3=1", 3, 1.0f},
                      Resolved{"0=0", 0, 0.0f}, Resolved{"0000000001=0.25", 1, 0.25f},
                      Resolved{"000000000000000000003=0.5", 3, 0.5f}));

struct Refusal {
    const char* text;
    const char* reason;
};

class SettingRefusal : public ::testing::TestWithParam<Refusal> {};

// The second call to refusalOf only supplies the message shown when the check fails.
TEST_P(SettingRefusal, NamesTheReason) {
    const Refusal refusal = GetParam();
    EXPECT_NE(std::string::npos, refusalOf(refusal.text).find(refusal.reason))
        << refusalOf(refusal.text);
}

// Range limits are inclusive, so only values past them are refused. An index too large for int32
// is refused without echoing it, while leading zeros are dropped before the index is reported.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingRefusal,
    ::testing::Values(Refusal{"Gain 1", "is not NAME=VALUE"}, Refusal{"=3", "names no parameter"},
                      Refusal{"Gain 1=", "no number"}, Refusal{"Gain 1=loud", "no number"},
                      Refusal{"Gain 1=3dB", "no number"}, Refusal{"Gain 1=nan", "no number"},
                      Refusal{"Gain 1=inf", "no number"}, Refusal{"Gain 2=1", "unknown parameter"},
                      Refusal{"Gain 1=24.01", "ranges from -36 to 24"},
                      Refusal{"Q Factor 1=0.49", "ranges from 0.5 to 20"},
                      Refusal{"Mode=1", "shows no numeric value"},
                      Refusal{"4=0.5", "no parameter 4"},
                      Refusal{"99999999999=0.5", "no parameter"},
                      Refusal{"0000000004=0.5", "no parameter 4"},
                      Refusal{"1=-0.01", "from 0 to 1"}, Refusal{"1=1.5", "from 0 to 1"}));

// Force lifts the range checks of both forms: 54 maps to (54 + 36) / 60 = 1.5. An index that names
// no parameter is still refused.
TEST(SettingForce, AcceptsValuesBeyondTheRangeAndMapsThemLinearly) {
    const auto [index, normalised] =
        resolveParameterSetting(parseParameterSetting("Gain 1=54"), kParameters, true);
    EXPECT_EQ(0, index);
    EXPECT_FLOAT_EQ(1.5f, normalised);
    EXPECT_EQ("accepted", refusalOf("1=1.5", true));
    EXPECT_NE(std::string::npos, refusalOf("7=0.5", true).find("no parameter 7"));
}

// The ranges come from the effect itself, read at normalised 0 and 1.
TEST(ParameterDescription, ReadsNamesAndRangesFromTheEffect) {
    // The expected names place the gains from index 0, the Q factors from 10, and the centre
    // frequencies up to 29.
    const PluginLibrary library(TARVIC_PLUGIN_PATH);
    const std::vector<ParameterInfo> parameters = describeParameters(library, 48000, 512);
    ASSERT_EQ(30u, parameters.size());
    struct Expected {
        int index;
        const char* name;
        double minimum, maximum;
    };
    for (const Expected& expected :
         {Expected{0, "Gain 1", -36, 24}, Expected{9, "Gain 10", -36, 24},
          Expected{10, "Q Factor 1", 0.5, 20}, Expected{29, "Centre Frequency 10", 20, 20000}}) {
        const ParameterInfo& info = parameters[expected.index];
        EXPECT_EQ(expected.name, info.name);
        EXPECT_TRUE(info.range.known);
        EXPECT_EQ(expected.minimum, info.range.minimum);
        EXPECT_EQ(expected.maximum, info.range.maximum);
    }
}
