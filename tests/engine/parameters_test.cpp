// The thirty parameters: plain values, normalised read-back, names, units and value texts,
// the values before any selection, and what reaches the host on an automated change.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/effect_fixture.h"
#include "tests/support/interface_numbers.h"

namespace {
// Prefilling with 'x' means an empty result can only come from a terminator the getter wrote, not
// from zeroed memory.
std::string text(Tarvic& effect, void (Tarvic::*get)(int32_t, char*), int32_t index) {
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    (effect.*get)(index, buffer);
    return buffer;
}

// Indices 0 to 9 are gains, 10 to 19 Q factors and 20 to 29 centre frequencies; index % 10 picks
// the band, so 25 reads band 5's frequency.
float& fieldOf(EqBand& band, int32_t index) {
    return index >= 20 ? band.frequency : (index >= 10 ? band.q : band.gain);
}
} // namespace

// What a host shows before it selects a program is what the filters use once a band is
// designed: the first program's settings, exactly as its selection reports them.
TEST_F(EffectTest, BeforeAnySelectionParametersReportTheFirstProgramsSettings) {
    // A second effect, explicitly set to program 0, is the reference for what the unselected one
    // must report.
    Tarvic selected(&RecordingHost::callback);
    selected.selectProgram(0);
    for (int32_t index = 0; index < kParameterCount; ++index) {
        EXPECT_EQ(effect->getParameter(index), selected.getParameter(index)) << index;
        EXPECT_EQ(text(*effect, &Tarvic::getParameterText, index),
                  text(selected, &Tarvic::getParameterText, index))
            << index;
    }
    // Band 5's centre frequency of 640 Hz normalises as (640 − 20) / 19980 ≈ 0.031031, on the same
    // line that maps 0.5 to 10010 and 1.0 to 20000 below.
    EXPECT_NEAR(0.031031, effect->getParameter(25), 1e-6);
    EXPECT_EQ("640", text(*effect, &Tarvic::getParameterText, 25));
}

TEST_F(EffectTest, SettingAParameterStoresItsPlainValueInProgramAndCurrentValues) {
    struct Case {
        int32_t index;
        float normalised;
        float plain;
        const char* text;
        const char* unit;
        const char* name;
    };
    // The plain values follow gain −36 + 60n, Q 0.5 + 19.5n and frequency 20 + 19980n; the 1.5
    // case expects 54 dB, so the value is not clamped to 0 to 1.
    const Case cases[] = {
        {0, 1.0f, 24.0f, "24", "dB", "Gain 1"},
        {20, 0.5f, 10010.0f, "10010", "Hz", "Centre Frequency 1"},
        {10, 0.0f, 0.5f, "0.50", "", "Q Factor 1"},
        {29, 1.0f, 20000.0f, "20000", "Hz", "Centre Frequency 10"},
        {5, 1.5f, 54.0f, "54", "dB", "Gain 6"},
        {19, 0.5f, 10.25f, "10.25", "", "Q Factor 10"},
    };
    effect->selectProgram(3);
    for (const Case& c : cases) {
        effect->setParameter(c.index, c.normalised);
        const int band = c.index % 10;
        // The plain value must match exactly, but the normalised read-back only within four ulps.
        EXPECT_EQ(c.plain, fieldOf(program(3).bands[band], c.index)) << c.index;
        EXPECT_FLOAT_EQ(c.normalised, effect->getParameter(c.index));
        EXPECT_EQ(c.text, text(*effect, &Tarvic::getParameterText, c.index));
        EXPECT_EQ(c.unit, text(*effect, &Tarvic::getParameterUnit, c.index));
        EXPECT_EQ(c.name, text(*effect, &Tarvic::getParameterName, c.index));
    }
}

TEST_F(EffectTest, ValueTextIsExactlyWhatTheFormatGives) {
    // -0.4 dB is (−0.4 + 36) / 60 normalised.
    effect->setParameter(2, (36.0f - 0.4f) / 60.0f);
    // Rounding −0.4 to no decimals keeps the minus sign, so the expected text is "-0", not "0".
    EXPECT_EQ("-0", text(*effect, &Tarvic::getParameterText, 2));
}

TEST_F(EffectTest, SettingAParameterDesignsOnlyItsBandOfTheCurrentProgram) {
    effect->selectProgram(1);
    const TarvicProgram other = program(0);
    // Index 7 is band 7's gain, and 0.75 gives −36 + 0.75 × 60 = 9 dB.
    effect->setParameter(7, 0.75f);
    EqBand expected = program(1).bands[7];
    expected.gain = 9.0f;
    designBand(expected, 44100.0f);
    // The whole record, coefficients and history, must match a copy redesigned at 44100 Hz bit for
    // bit.
    EXPECT_EQ(0, std::memcmp(&expected, &program(1).bands[7], sizeof expected));
    EXPECT_EQ(0, std::memcmp(&other, &program(0), sizeof other));
}

TEST_F(EffectTest, IndicesOutsideTheParameterRangeTouchNothing) {
    const auto before = bankBytes();
    // Both neighbours of the range 0 to 29, a far index and the most negative one.
    for (int32_t index : {-1, 30, 1000, INT32_MIN}) {
        effect->setParameter(index, 0.3f);
        EXPECT_EQ(0.0f, effect->getParameter(index));
        for (auto get :
             {&Tarvic::getParameterText, &Tarvic::getParameterUnit, &Tarvic::getParameterName})
            EXPECT_EQ("", text(*effect, get, index));
    }
    // The whole bank's bytes must be unchanged by all four out-of-range writes.
    EXPECT_EQ(before, bankBytes());
}

TEST_F(EffectTest, SetParameterAndNotifySetsThenSendsTheAutomateRequest) {
    // The −1 sentinel stays if the host never sees an automate request.
    float valueSeenByHost = -1.0f;
    host.onRequest = [&](const HostRequest& r) {
        // Reading the value inside the callback shows whether the change was stored before the
        // request went out.
        if (r.code == wire::request::kAutomate) valueSeenByHost = effect->getParameter(r.index);
    };
    effect->setParameterAndNotify(14, 0.123456f);
    const auto automated = host.requestsWithCode(wire::request::kAutomate);
    ASSERT_EQ(1u, automated.size());
    EXPECT_EQ(14, automated[0].index);
    EXPECT_EQ(0.123456f, automated[0].option);
    EXPECT_EQ(effect->getEffectRecord(), automated[0].record);
    EXPECT_NEAR(0.123456f, valueSeenByHost, 1e-6); // the change was made before the request
}

TEST_F(EffectTest, ParameterChangesFromTheHostSendNothingBack) {
    // Clearing first means only requests from the three calls below are counted.
    host.requests.clear();
    effect->setParameter(3, 0.2f);
    effect->selectProgram(5);
    // Copies 864 bytes of program 5 and hands them back through setChunk with the flag set true.
    std::vector<uint8_t> chunk(864);
    std::memcpy(chunk.data(), &program(5), 864);
    effect->setChunk(chunk.data(), 864, true);
    EXPECT_TRUE(host.requests.empty());
}
