// The program bank: defaults, names and the "Init" rule, selection re-deriving every setting,
// and chunks of the program and the bank with their sizes and their wrong sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/engine/effect_fixture.h"

namespace {
// Reads the current program's name through getProgramName into a zeroed 64-byte buffer, so the
// returned string stops at the first NUL the effect wrote or at the zeroes after it.
std::string programName(Tarvic& effect) {
    char text[64] = {};
    effect.getProgramName(text);
    return text;
}
} // namespace

// The fresh bank is 13824 bytes, which is 16 records of 864 bytes. Band b starts at 20·2^b Hz, so
// band 0 sits at 20 Hz and band 9 at 10240 Hz, with zero gain, Q 10, and a0 and b0 at 1.
TEST_F(EffectTest, FreshBankHoldsDefaultsNamedInitOneToSixteen) {
    const auto bank = bankBytes();
    ASSERT_EQ(13824u, bank.size());
    for (int i = 0; i < 16; ++i) {
        const TarvicProgram& p = program(i);
        EXPECT_EQ("Init " + std::to_string(i + 1), std::string(p.name));
        for (int b = 0; b < 10; ++b) {
            EXPECT_EQ(0.0f, p.bands[b].gain);
            EXPECT_EQ(10.0f, p.bands[b].q);
            EXPECT_EQ(20.0f * float(1 << b), p.bands[b].frequency);
            EXPECT_EQ(1.0f, p.bands[b].a0);
            EXPECT_EQ(1.0f, p.bands[b].b0);
        }
    }
}

// Two independently built effects give byte-identical bank chunks, so nothing in a fresh bank
// varies from one instance to the next.
TEST(ProgramBank, FreshBankChunkIsTheSameForEveryEffect) {
    RecordingHost host;
    Tarvic first(&RecordingHost::callback), second(&RecordingHost::callback);
    void *a = nullptr, *b = nullptr;
    const int32_t size = first.getChunk(&a, false);
    ASSERT_EQ(size, second.getChunk(&b, false));
    EXPECT_EQ(0, std::memcmp(a, b, size_t(size)));
}

// The exact name "Init" is stored as written, and getProgramNameAt returns it that way.
// getProgramName instead reports "Init " plus the one-based index, so program 2 reads "Init 3".
// Any other case, suffix or spacing is reported exactly as stored.
TEST_F(EffectTest, ProgramNamesFollowTheInitRuleOnlyForTheExactName) {
    effect->selectProgram(2);
    EXPECT_EQ("Init 3", programName(*effect));
    effect->setProgramName("Init");
    EXPECT_EQ("Init 3", programName(*effect));
    char stored[64];
    ASSERT_TRUE(effect->getProgramNameAt(0, 2, stored));
    EXPECT_STREQ("Init", stored);
    for (const char* name : {"init", "Init 1", "Init ", "Bright vocal"}) {
        effect->setProgramName(name);
        EXPECT_EQ(name, programName(*effect));
    }
}

// The first argument plays no part in the answer: 7 or 0 give the same result. Indices 16 and -1
// answer false and leave the buffer untouched.
TEST_F(EffectTest, ProgramNameAtAnswersStoredNamesAndRefusesOutOfRange) {
    char text[64] = "untouched";
    EXPECT_TRUE(effect->getProgramNameAt(7, 5, text));
    EXPECT_STREQ("Init 6", text);
    std::strcpy(text, "untouched");
    EXPECT_FALSE(effect->getProgramNameAt(0, 16, text));
    EXPECT_FALSE(effect->getProgramNameAt(0, -1, text));
    EXPECT_STREQ("untouched", text);
}

// The field keeps 23 characters plus its terminator. The neighbouring record is compared byte for
// byte to show the long name does not spill past the field.
TEST_F(EffectTest, LongProgramNameKeepsItsFirstTwentyThreeCharacters) {
    effect->selectProgram(1);
    const TarvicProgram neighbour = program(2);
    effect->setProgramName("A name that is far longer than the field allows");
    EXPECT_EQ("A name that is far long", std::string(program(1).name));
    EXPECT_EQ(0, std::memcmp(&neighbour, &program(2), sizeof neighbour));
}

// Selection re-derives the settings, so a default gain of 0 comes back as 1.5·2^-20 (about
// 1.43e-6) rather than 0. Three rounds show it settles at that value instead of drifting further.
// The parameter text still rounds it to "0".
TEST_F(EffectTest, SelectingADefaultProgramLeavesGainAtOneAndAHalfTimesTwoToMinusTwenty) {
    const float expected = 1.5f * std::ldexp(1.0f, -20);
    for (int round = 0; round < 3; ++round) {
        effect->selectProgram(4);
        for (int b = 0; b < 10; ++b) {
            EXPECT_EQ(expected, program(4).bands[b].gain);
            EXPECT_EQ(10.0f, program(4).bands[b].q);
            EXPECT_EQ(20.0f * float(1 << b), program(4).bands[b].frequency);
        }
    }
    char text[32];
    effect->getParameterText(0, text);
    EXPECT_STREQ("0", text);
}

// After processing with parameter 5 changed, reselecting program 3 leaves each band equal, byte
// for byte, to a copy freshly run through designBand at 44100 Hz. Nothing the processed block left
// in a band survives.
TEST_F(EffectTest, SelectingAProgramDesignsItsBandsAndClearsItsHistory) {
    effect->selectProgram(3);
    auto left = testSignal(200, 0), right = testSignal(200, 1);
    effect->setParameter(5, 0.9f);
    processInPlace(left, right);
    effect->selectProgram(3);
    for (const EqBand& band : program(3).bands) {
        EqBand designed = band;
        designBand(designed, 44100.0f);
        EXPECT_EQ(0, std::memcmp(&designed, &band, sizeof band));
    }
}

// The single-program chunk points into the bank chunk at 864 × index (program 6 → byte 5184), so
// it is the live record, not a copy.
TEST_F(EffectTest, ProgramChunkIsTheCurrentRecordInsideTheBank) {
    effect->selectProgram(6);
    void *single = nullptr, *bank = nullptr;
    EXPECT_EQ(864, effect->getChunk(&single, true));
    EXPECT_EQ(13824, effect->getChunk(&bank, false));
    EXPECT_EQ(static_cast<char*>(bank) + 864 * 6, single);
}

TEST_F(EffectTest, BankChunkRoundTripsExceptTheReselectedCurrentProgram) {
    effect->selectProgram(1);
    effect->setParameter(3, 0.9f);
    auto left = testSignal(300, 0), right = testSignal(300, 1);
    processInPlace(left, right);
    auto saved = bankBytes();
    // Renaming program 9 in the saved bytes shows that the load replaces the bank contents rather
    // than merely matching them.
    std::strcpy(reinterpret_cast<TarvicProgram*>(saved.data())[9].name, "Loaded");

    Tarvic other(&RecordingHost::callback);
    other.setSampleRate(44100.0f);
    // Program 1 is current on the loading effect too, so that record is re-derived after the load
    // and is checked separately below.
    other.selectProgram(1);
    EXPECT_EQ(13824, other.setChunk(saved.data(), int32_t(saved.size()), false));
    void* loaded = nullptr;
    other.getChunk(&loaded, false);
    auto* programs = static_cast<TarvicProgram*>(loaded);
    auto* expected = reinterpret_cast<TarvicProgram*>(saved.data());
    for (int i = 0; i < 16; ++i) {
        if (i == 1) continue;
        EXPECT_EQ(0, std::memcmp(&programs[i], &expected[i], 864)) << i;
    }
    // The current program is re-derived: designed, history cleared, settings one trip further.
    for (const EqBand& band : programs[1].bands) {
        EqBand designed = band;
        designBand(designed, 44100.0f);
        EXPECT_EQ(0, std::memcmp(&designed, &band, sizeof band));
    }
    // Parameter 3 at 0.9 maps to 24·0.9 − 36·0.1 = 18 dB. The tolerance allows for the extra
    // normalised round trip.
    EXPECT_NEAR(24.0f * 0.9f + -36.0f * 0.1f, programs[1].bands[3].gain, 1e-4);
}

// A single-program load changes only program 8. The bytes before 8×864 and the 7 records after it
// stay identical. Parameter 2's text then reads from the loaded record.
TEST_F(EffectTest, ProgramChunkLoadsIntoTheCurrentProgramOnly) {
    TarvicProgram incoming;
    std::strcpy(incoming.name, "Preset");
    incoming.bands[2].gain = -12.0f;
    effect->selectProgram(8);
    const auto before = bankBytes();
    EXPECT_EQ(864, effect->setChunk(&incoming, 864, true));
    const auto after = bankBytes();
    EXPECT_EQ(0, std::memcmp(before.data(), after.data(), 864 * 8));
    EXPECT_EQ(0, std::memcmp(before.data() + 864 * 9, after.data() + 864 * 9, 864 * 7));
    EXPECT_STREQ("Preset", program(8).name);
    EXPECT_NEAR(-12.0f, program(8).bands[2].gain, 1e-5);
    char text[32];
    effect->getParameterText(2, text);
    EXPECT_STREQ("-12", text);
}

// Each size is off by one (863, 865, 13823), belongs to the other kind (864 as a bank, 13824 as a
// program), or comes with null data. Each answers 0, takes no bytes, and leaves program 2 current.
TEST_F(EffectTest, WrongSizedChunkTakesNothingButStillReselects) {
    effect->selectProgram(2);
    effect->setParameter(12, 0.7f);
    auto left = testSignal(300, 0), right = testSignal(300, 1);
    processInPlace(left, right); // the current program now has history
    // 13825 bytes of 0xAB keep every claimed size inside the buffer, and any byte that was taken
    // would show up in the bank.
    std::vector<uint8_t> junk(13824 + 1, 0xAB);
    struct Case {
        int32_t size;
        bool single;
        const void* data;
    };
    for (Case c : {Case{863, true, junk.data()}, Case{865, true, junk.data()},
                   Case{13823, false, junk.data()}, Case{864, false, junk.data()},
                   Case{13824, true, junk.data()}, Case{864, true, nullptr}}) {
        // The reference effect loads a copy of the current bank with program 2 selected. This
        // yields the bank as it looks after reselecting program 2, which a rejected chunk must
        // still produce.
        auto expected = bankBytes();
        Tarvic reference(&RecordingHost::callback);
        reference.selectProgram(2);
        reference.setChunk(expected.data(), int32_t(expected.size()), false);
        void* refBank = nullptr;
        reference.getChunk(&refBank, false);

        EXPECT_EQ(0, effect->setChunk(c.data, c.size, c.single));
        EXPECT_EQ(0, std::memcmp(refBank, bankBytes().data(), 13824)) << c.size;
        EXPECT_EQ(2, effect->getCurrentProgram());
    }
}

// Programs 0 and 15 get names that fill the whole field with no terminator. After loading, both
// reads give 23 'A's, so they stop inside the field. The 'x' prefill would expose a missing
// terminator.
TEST_F(EffectTest, NamesLoadedWithoutTerminatorAreCutToTheField) {
    std::vector<uint8_t> bank = bankBytes();
    auto* programs = reinterpret_cast<TarvicProgram*>(bank.data());
    for (int index : {0, 15})
        std::memset(programs[index].name, 'A', kProgramNameSize);
    ASSERT_EQ(13824, effect->setChunk(bank.data(), int32_t(bank.size()), false));
    char text[64];
    std::memset(text, 'x', sizeof text);
    effect->getProgramName(text);
    EXPECT_EQ(std::string(23, 'A'), text);
    ASSERT_TRUE(effect->getProgramNameAt(0, 15, text));
    EXPECT_EQ(std::string(23, 'A'), text);
}
