// Presets through the tool: .fxp and .fxb files in the opaque-chunk form hosts exchange, raw
// chunks, and that saving and loading again gives the same chunk bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/tools/scratch_folder.h"
#include "tests/tools/tool_runner.h"

namespace {
// One program's chunk size; a bank chunk is sixteen of these end to end, so program 9 starts at 9
// * 864 = 7776.
constexpr size_t kProgramChunk = 864;
constexpr size_t kBankChunk = 16 * 864;

// Reads four bytes most significant first; for example, bytes 00 00 03 60 give 864. at() throws
// out_of_range when the string is shorter than offset + 4.
uint32_t bigEndianAt(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | uint8_t(bytes.at(offset + i));
    return value;
}

// Changes band 3's gain, Q and centre so that saved chunks differ from the defaults.
const std::vector<std::string> kCurve = {"--set",        "Gain 3=-6", "--set",
                                         "Q Factor 3=2", "--set",     "Centre Frequency 3=250"};

// Runs the tool and expects success.
void host(std::vector<std::string> arguments) {
    const ToolRun run = runHost(arguments);
    // A fatal assertion in a helper returns only from the helper, so the calling test carries on
    // after a failed run.
    ASSERT_EQ(0, run.status) << run.err;
}

// first is taken by value so callers can pass a braced list and get back a new vector with more
// appended.
std::vector<std::string> with(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}
} // namespace

struct HeaderField {
    size_t offset;
    uint32_t value;
};

TEST(HostPresets, ProgramPresetHasTheOpaqueChunkLayout) {
    ScratchFolder folder;
    host(with({"--save-preset", folder.path("p.fxp"), "--save-program-chunk", folder.path("p.bin"),
               "--program", "2"},
              kCurve));
    const std::string fxp = readText(folder.path("p.fxp"));
    // A 60-byte header precedes the chunk; the field at offset 4 counts every byte after its own
    // first 8, hence size - 8.
    ASSERT_EQ(60 + kProgramChunk, fxp.size());
    const HeaderField fields[] = {{0, 0x43636E4B},  {4, uint32_t(fxp.size() - 8)},
                                  {8, 0x46504368},  {12, 1},
                                  {16, 0x33786E39}, {20, 1},
                                  {24, 16},         {56, kProgramChunk}};
    for (const HeaderField& field : fields)
        EXPECT_EQ(field.value, bigEndianAt(fxp, field.offset)) << "offset " << field.offset;
    // The name occupies 28 bytes from offset 28, padded with zero bytes; program 2 is named "Init
    // 3".
    EXPECT_EQ(std::string("Init 3") + std::string(22, '\0'), fxp.substr(28, 28));
    // The raw chunk must equal the bytes that follow the header.
    EXPECT_TRUE(readText(folder.path("p.bin")) == fxp.substr(60));
}

TEST(HostPresets, BankPresetHasTheOpaqueChunkLayout) {
    ScratchFolder folder;
    // The upper-case .FXB extension still gets the bank layout.
    host(with({"--save-preset", folder.path("b.FXB"), "--save-bank-chunk", folder.path("b.bin")},
              kCurve));
    const std::string fxb = readText(folder.path("b.FXB"));
    ASSERT_EQ(160 + kBankChunk, fxb.size());
    const HeaderField fields[] = {{0, 0x43636E4B},  {4, uint32_t(fxb.size() - 8)},
                                  {8, 0x46424368},  {12, 1},
                                  {16, 0x33786E39}, {20, 1},
                                  {24, 16},         {156, kBankChunk}};
    for (const HeaderField& field : fields)
        EXPECT_EQ(field.value, bigEndianAt(fxb, field.offset)) << "offset " << field.offset;
    // 128 zero bytes lie between offset 28 and the chunk size field at offset 156.
    EXPECT_EQ(std::string(128, '\0'), fxb.substr(28, 128));
    EXPECT_TRUE(readText(folder.path("b.bin")) == fxb.substr(160));
}

// Saving, loading into a fresh effect and saving again gives the same chunk, for each of the
// four ways settings travel.
struct RoundTrip {
    const char* name;
    const char* saveOption;
    const char* file;
    const char* loadOption;
    const char* chunkOption;
};

class HostPresetRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(HostPresetRoundTrip, GivesIdenticalChunkBytes) {
    const RoundTrip trip = GetParam();
    ScratchFolder folder;
    // When the save option is itself the chunk option, the saved file is already the first chunk
    // and no first.bin is written; ProgramChunk, for example, compares a.chunk with second.bin.
    const bool savesRawChunk = std::string(trip.saveOption) == trip.chunkOption;
    std::vector<std::string> first =
        with({trip.saveOption, folder.path(trip.file), "--program", "5"}, kCurve);
    if (!savesRawChunk) first.insert(first.end(), {trip.chunkOption, folder.path("first.bin")});
    host(first);
    // A second process loads the file into a fresh effect, selects program 5 again and writes the
    // chunk to compare.
    host({trip.loadOption, folder.path(trip.file), "--program", "5", trip.chunkOption,
          folder.path("second.bin")});
    const std::string before = readText(folder.path(savesRawChunk ? trip.file : "first.bin"));
    const std::string after = readText(folder.path("second.bin"));
    // Keeps two empty files from passing as equal.
    EXPECT_FALSE(before.empty());
    EXPECT_TRUE(before == after) << "the chunks differ (" << before.size() << " and "
                                 << after.size() << " bytes)";
}

INSTANTIATE_TEST_SUITE_P(
    Forms, HostPresetRoundTrip,
    ::testing::Values(RoundTrip{"ProgramPreset", "--save-preset", "a.fxp", "--load-preset",
                                "--save-program-chunk"},
                      RoundTrip{"BankPreset", "--save-preset", "a.fxb", "--load-preset",
                                "--save-bank-chunk"},
                      RoundTrip{"ProgramChunk", "--save-program-chunk", "a.chunk", "--load-chunk",
                                "--save-program-chunk"},
                      RoundTrip{"BankChunk", "--save-bank-chunk", "a.chunk", "--load-chunk",
                                "--save-bank-chunk"}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

TEST(HostPresets, LoadedProgramShowsItsSettings) {
    ScratchFolder folder;
    host(with({"--save-preset", folder.path("p.fxp")}, kCurve));
    const ToolRun run = runHost({"--load-preset", folder.path("p.fxp"), "--list"});
    ASSERT_EQ(0, run.status) << run.err;
    // The expected text includes the exact column padding of the listing.
    EXPECT_NE(std::string::npos, run.out.find("Gain 3                -6 dB")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("Q Factor 3            2.00")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("Centre Frequency 3    250 Hz")) << run.out;
}

TEST(HostPresets, LoadedBankKeepsEachProgramApart) {
    ScratchFolder folder;
    // Program 7 of the saved bank has the curve; loading the bank and selecting 7 brings it
    // back, while program 0 of the same bank has none.
    host(with({"--program", "7", "--save-preset", folder.path("b.fxb")}, kCurve));
    const ToolRun seven =
        runHost({"--load-preset", folder.path("b.fxb"), "--program", "7", "--list"});
    const ToolRun zero =
        runHost({"--load-preset", folder.path("b.fxb"), "--program", "0", "--list"});
    EXPECT_NE(std::string::npos, seven.out.find("Gain 3                -6 dB"));
    // Program 0 of the same bank keeps band 3 at 0 dB.
    EXPECT_NE(std::string::npos, zero.out.find("Gain 3                0 dB"));
}

TEST(HostPresets, ProgramPresetLandsInTheSelectedProgram) {
    ScratchFolder folder;
    host(with({"--save-preset", folder.path("p.fxp")}, kCurve));
    host({"--load-preset", folder.path("p.fxp"), "--program", "9", "--save-bank-chunk",
          folder.path("bank.bin"), "--save-program-chunk", folder.path("program.bin")});
    const std::string bank = readText(folder.path("bank.bin"));
    ASSERT_EQ(kBankChunk, bank.size());
    // The saved program chunk must equal slice 9 of the bank chunk, so the loaded preset landed in
    // program 9.
    EXPECT_TRUE(readText(folder.path("program.bin")) ==
                bank.substr(9 * kProgramChunk, kProgramChunk));
}
