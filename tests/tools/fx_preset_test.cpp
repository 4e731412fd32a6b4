// The .fxp/.fxb encoding on its own: what goes out reads back the same, and every field that
// does not fit the effect is named in the refusal.
#include <gtest/gtest.h>

#include "tools/host/presets/fx_preset.h"
#include "tools/host/run/host_error.h"

namespace {
// The chunk lengths decodeFxPreset is told to expect for each kind; a chunk of the other kind's
// length is refused, as the last test shows.
constexpr int32_t kTarvicId = 0x33786E39;
constexpr size_t kProgramSize = 864, kBankSize = 13824;

// The chunk bytes are i*7 cut to a byte (0, 7, 14, …, 252, then 3), so a shifted or reordered
// chunk would not compare equal.
FxPreset programPreset() {
    FxPreset preset;
    preset.kind = ChunkKind::Program;
    preset.identity = {kTarvicId, 1, 16};
    preset.programName = "Bright vocal";
    for (size_t i = 0; i < kProgramSize; ++i)
        preset.chunk.push_back(uint8_t(i * 7));
    return preset;
}

// Returns the HostError's message, or "accepted" when decoding throws nothing, so a case can
// search the text for its reason.
std::string refusalOf(const std::vector<uint8_t>& bytes) {
    try {
        decodeFxPreset(bytes, kTarvicId, kProgramSize, kBankSize);
    } catch (const HostError& error) {
        return error.what();
    }
    return "accepted";
}
} // namespace

TEST(FxPreset, ProgramAndBankReadBackAsWritten) {
    FxPreset bank;
    bank.kind = ChunkKind::Bank;
    bank.identity = {kTarvicId, 1, 16};
    bank.chunk.assign(kBankSize, 0xA5);
    // Both kinds go through encode and then decode. The plug-in id is left out of the comparisons
    // because decoding checks it against kTarvicId itself, as the damage cases show.
    for (const FxPreset& preset : {programPreset(), bank}) {
        const FxPreset back =
            decodeFxPreset(encodeFxPreset(preset), kTarvicId, kProgramSize, kBankSize);
        EXPECT_EQ(preset.kind, back.kind);
        EXPECT_EQ(preset.identity.pluginVersion, back.identity.pluginVersion);
        EXPECT_EQ(preset.identity.programCount, back.identity.programCount);
        EXPECT_EQ(preset.programName, back.programName);
        EXPECT_EQ(preset.chunk, back.chunk);
    }
}

TEST(FxPreset, LongProgramNameIsCutAndStaysTerminated) {
    FxPreset preset = programPreset();
    preset.programName = std::string(40, 'x');
    const std::vector<uint8_t> bytes = encodeFxPreset(preset);
    // The name field starts at byte 28. A 40-character name keeps 27 characters and byte 55 stays
    // 0, so the name and its terminator fit in 28 bytes.
    EXPECT_EQ(0, bytes[28 + 27]);
    EXPECT_EQ(std::string(27, 'x'),
              decodeFxPreset(bytes, kTarvicId, kProgramSize, kBankSize).programName);
}

// Each case spoils an encoded program in one of two ways: it replaces one byte or cuts the whole
// to a length. It also gives the text the refusal must contain.
struct Damage {
    const char* what;
    size_t offset; // byte to change, or the new length when `truncate` is set
    uint8_t value;
    bool truncate;
    const char* refusal;
};

class FxPresetDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(FxPresetDamage, IsRefusedWithItsReason) {
    const Damage damage = GetParam();
    std::vector<uint8_t> bytes = encodeFxPreset(programPreset());
    if (damage.truncate) {
        bytes.resize(damage.offset);
    } else {
        bytes[damage.offset] = damage.value;
    }
    // refusalOf is called a second time so that a failed search prints the whole refusal.
    EXPECT_NE(std::string::npos, refusalOf(bytes).find(damage.refusal)) << refusalOf(bytes);
}

// The chunk size field ends at byte 59 with its lowest byte last. 864 is 0x360, so writing 0x5F
// there gives 0x35F, which is 863. Cutting to 860 keeps the header but leaves fewer bytes than a
// size field announces.
INSTANTIATE_TEST_SUITE_P(
    Fields, FxPresetDamage,
    ::testing::Values(Damage{"magic", 0, 'X', false, "no 'CcnK'"},
                      Damage{"size field", 7, 0, false, "size field says"},
                      Damage{"kind", 8, 'G', false, "kind 'GPCh'"},
                      Damage{"parameter list kind", 9, 'x', false, "'FxCh'"},
                      Damage{"format version", 15, 2, false, "format version 2"},
                      Damage{"plug-in id", 19, 'A', false, "plug-in id '3xnA', not '3xn9'"},
                      Damage{"chunk size field", 59, 0x5F, false,
                             "chunk size field says 863 bytes, 864 follow"},
                      Damage{"header cut", 20, 0, true, "cut short"},
                      Damage{"chunk cut", 60 + 800, 0, true, "size field says"}),
    [](const ::testing::TestParamInfo<Damage>& info) {
        // Test names take only letters, digits and underscores, so "plug-in id" becomes
        // plug_in_id.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// A bank holding a program's 864 bytes instead of kBankSize is refused with its length named.
TEST(FxPreset, BankChunkOfAProgramsSizeIsRefused) {
    FxPreset bank;
    bank.kind = ChunkKind::Bank;
    bank.identity = {kTarvicId, 1, 16};
    bank.chunk.assign(kProgramSize, 0);
    EXPECT_NE(std::string::npos,
              refusalOf(encodeFxPreset(bank)).find("bank preset holds a chunk of 864 bytes"));
}
