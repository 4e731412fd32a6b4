// Bad input: every refusal is one line on stderr with a non-zero exit, and no output of the
// run appears, neither whole nor partial (no temporary file is left beside the targets).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "tests/tools/audio_fixtures.h"
#include "tests/tools/scratch_folder.h"
#include "tests/tools/tool_runner.h"

namespace {
// The files a case starts with; the outputs it asks for come on top.
void writeFixtures(const ScratchFolder& folder) {
    // stereo.wav is the input most cases read; it must be a valid two-channel file so that each
    // refusal comes from the one fault the case puts in, not from the input itself.
    writeAudio(folder.path("stereo.wav"), sineTone(440, 44100, 2, 0.2));
    AudioData surround = sineTone(440, 44100, 3, 0.1);
    // Three channels, so the ThreeChannels case is refused for its channel count alone.
    writeAudio(folder.path("three.wav"), surround);
    AudioData floatFlacSource = sineTone(440, 44100, 2, 0.1);
    writeAudio(folder.path("float.wav"), floatFlacSource);
    // Ends in .wav but holds plain text, so only the content can give it away.
    writeText(folder.path("text.wav"), "not audio at all\n");
    writeText(folder.path("not-a-plugin.so"), "not a library\n");
    // Not audio at all; the test checks afterwards that these exact bytes are still there, so no
    // refusal may have replaced the file.
    writeText(folder.path("existing.wav"), "keep me");
}

// An .fxp made by hand: the given id and chunk size, everything else right.
std::string programPreset(uint32_t pluginId, uint32_t chunkSize) {
    // The bytes are appended one field after another; each field is four bytes, most significant
    // first.
    std::string bytes;
    const auto put = [&](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char((value >> shift) & 0xFF);
    };
    // Seven fixed words (28 bytes) and then 28 zero bytes, which puts the chunk size at byte 56
    // and the chunk itself at byte 60.
    put(0x43636E4B);
    // Placeholder for the length of the rest of the file; it is patched once every byte has been
    // appended.
    put(0);
    put(0x46504368);
    put(1);
    put(pluginId);
    put(1);
    put(16);
    bytes += std::string(28, '\0');
    put(chunkSize);
    // The chunk is all zeros, so only its size and the id can make the preset wrong.
    bytes += std::string(chunkSize, '\0');
    // Counts everything after the first eight bytes. For chunkSize 864 the file is 60 + 864 = 924
    // bytes, so 916 is written; for 863 it is 915. This must run after the last append, or the
    // count is short.
    const uint32_t rest = uint32_t(bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = char((rest >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

// A mono 8-bit WAV of a few silent frames whose header gives `rate`.
std::string waveAtRate(uint32_t rate) {
    std::string bytes;
    // Unlike programPreset, the WAV fields are written least significant byte first.
    const auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
    };
    bytes += "RIFF";
    // Length of the rest of the file: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the data
    // header make 36, plus 64 sample bytes. Together with the first 8 bytes, the file is 108 bytes
    // long.
    put(36 + 64, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // integer samples
    put(1, 2); // one channel
    put(rate, 4);
    // With one channel of one byte per frame, the bytes a second equal the frames a second, so the
    // field is simply `rate`.
    put(rate, 4); // bytes a second
    // One byte per frame, followed by 8 bits per sample.
    put(1, 2);
    put(8, 2);
    bytes += "data";
    put(64, 4);
    // 0x80 is the midpoint of unsigned 8-bit samples, so these 64 frames are silence.
    bytes += std::string(64, char(0x80));
    return bytes;
}

// The preset case that must pass the id check (short.fxp) uses this id, so that it fails on its
// chunk size alone.
constexpr uint32_t kTarvicId = 0x33786E39;
} // namespace

struct ErrorCase {
    const char* name;
    // Only an argument whose first character is '@' is resolved. An "@" inside a value such as
    // "Gain 1=24.5" would be left as it is.
    std::vector<std::string> arguments; // "@" starts a name in the scratch folder
    // Matched as a substring of stderr after the same '@' resolution, so it may name files in the
    // scratch folder.
    const char* message;                // part of the one-line error
    // Expected exit status. In these cases 2 goes with refusals of the command line itself (bad
    // --jobs, -r, no arguments, an unknown option), and 1 goes with everything else.
    int status;
};

class HostErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(HostErrors, RefusesWithOneLineAndLeavesNoOutput) {
    const ErrorCase error = GetParam();
    ScratchFolder folder;
    writeFixtures(folder);
    // The right chunk size under another id: this preset can only be refused for its id.
    writeText(folder.path("other-id.fxp"), programPreset(0x41424344, 864));
    // The right id with a chunk one byte short of 864: this preset can only be refused for its
    // size.
    writeText(folder.path("short.fxp"), programPreset(kTarvicId, 863));
    writeText(folder.path("one-hertz.wav"), waveAtRate(1));
    // 0x7FFFFFFF is 2147483647, the rate that InputAtTheLargestRate expects to see named in the
    // message.
    writeText(folder.path("huge-rate.wav"), waveAtRate(0x7FFFFFFF));
    writeText(folder.path("junk.bin"), std::string(100, 'j'));
    // truncate needs an existing file, so an empty one is written first.
    writeText(folder.path("huge.fxp"), "");
    // 1 << 30 is 1073741824 bytes, the size the HugePreset and HugeChunk messages quote.
    EXPECT_EQ(0, truncate(folder.path("huge.fxp").c_str(), 1 << 30)); // sparse: takes no room
    makeFolder(folder.path("sub"));
    // A second name for stereo.wav, so that an output given as link.wav writes over the input
    // under another spelling.
    EXPECT_EQ(0, symlink(folder.path("stereo.wav").c_str(), folder.path("link.wav").c_str()));
    AudioData mp3 = sineTone(440, 44100, 2, 0.2);
    // MP3 can be read but not written, so keeping its sample format for a .wav output has to be
    // refused.
    mp3.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    writeAudio(folder.path("take.mp3"), mp3);
    // Taken after every fixture is in place, so any file the run leaves behind changes the set: a
    // partial output or a temporary file.
    const std::set<std::string> before = folder.entries();

    // "@" starts a name in the scratch folder, in the arguments and in the message.
    const auto inFolder = [&](const std::string& text) {
        // A bare "@" becomes the folder itself, which the cases that need a folder in place of a
        // file rely on.
        std::string resolved = text;
        for (size_t at; (at = resolved.find('@')) != std::string::npos;)
            resolved.replace(at, 1, folder.path(""));
        return resolved;
    };
    std::vector<std::string> arguments;
    bool pluginGiven = false;
    for (const std::string& argument : error.arguments) {
        // Arguments such as option values and "/dev/null" pass through unchanged.
        arguments.push_back(argument[0] == '@' ? inFolder(argument) : argument);
        // A case that names its own plug-in goes through runTool; every other case goes through
        // runHost.
        pluginGiven = pluginGiven || argument == "--plugin";
    }
    // Unlike the arguments, the expected message is always resolved, whatever its first character.
    const ToolRun run = pluginGiven ? runTool(arguments) : runHost(arguments);

    EXPECT_EQ(error.status, run.status) << run.err;
    // rfind with position 0 only tests whether stderr begins with the prefix.
    EXPECT_EQ(0, run.err.rfind("tarvic-host: error: ", 0)) << run.err;
    // Exactly one newline means exactly one line, and no warnings before the error.
    EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(inFolder(error.message))) << run.err;
    EXPECT_EQ(before, folder.entries());
    // Checks that the content of existing.wav is unchanged, not just that the name is still there.
    EXPECT_EQ("keep me", readText(folder.path("existing.wav")));
}

// Every case asks for all kinds of output, so none of them may slip through.
std::vector<std::string> withOutputs(std::vector<std::string> arguments) {
    // Three outputs of different kinds are added, each named with '@' so the test resolves them
    // into the folder. None of them may exist after a refusal.
    for (const char* output :
         {"--plot", "@plot.png", "--save-preset", "@saved.fxp", "--save-bank-chunk", "@bank.bin"})
        arguments.push_back(output);
    return arguments;
}

// Each case's name becomes its test name, so the names must stay unique and contain only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostErrors,
    ::testing::Values(
        ErrorCase{"MissingInput", withOutputs({"-i", "@missing.wav", "-o", "@out.wav"}), "input '",
                  1},
        ErrorCase{"InputIsNoFile", withOutputs({"-i", "/dev/null", "-o", "@out.wav"}),
                  "is not a file", 1},
        ErrorCase{"FolderIntoAFile", withOutputs({"-i", "@", "-o", "@out.wav"}), "is not a folder",
                  1},
        ErrorCase{"OneFileIntoAMissingFolder",
                  withOutputs({"-i", "@stereo.wav", "-o", "@missing/"}), "output folder '", 1},
        ErrorCase{"NoJobs", withOutputs({"-j", "0", "-i", "@stereo.wav", "-o", "@out/"}), "--jobs",
                  2},
        ErrorCase{"UnsupportedInput", withOutputs({"-i", "@text.wav", "-o", "@out.wav"}),
                  "cannot read", 1},
        ErrorCase{"ThreeChannels", withOutputs({"-i", "@three.wav", "-o", "@out.wav"}),
                  "only mono and stereo", 1},
        ErrorCase{"UnsupportedOutput", withOutputs({"-i", "@stereo.wav", "-o", "@out.mp3"}),
                  ".wav or .flac", 1},
        ErrorCase{"FloatKeptIntoFlac",
                  withOutputs({"-i", "@float.wav", "-o", "@out.flac", "--keep-format"}),
                  "cannot hold the input's sample format", 1},
        ErrorCase{"InputWithoutOutput", withOutputs({"-i", "@stereo.wav"}), "go together", 1},
        ErrorCase{"ExistingOutput", withOutputs({"-i", "@stereo.wav", "-o", "@existing.wav"}),
                  "exists (use --overwrite", 1},
        ErrorCase{"OutputNamedTwice",
                  {"--plot", "@same", "--save-program-chunk", "@same"},
                  "is both the --plot output and the --save-program-chunk output",
                  1},
        // No output may be written over a file the run reads, under any spelling, and two
        // outputs are one file however they are spelled: refused before any work.
        ErrorCase{"PlotOverTheInput",
                  {"-i", "@stereo.wav", "-o", "@out.wav", "--plot", "@stereo.wav", "--overwrite"},
                  "'@stereo.wav' is both an input and the --plot output",
                  1},
        ErrorCase{
            "SpectrumOverTheInput",
            {"-i", "@stereo.wav", "-o", "@out.wav", "--spectrum", "@./stereo.wav", "--overwrite"},
            "(the --spectrum output) and '@stereo.wav' (an input) are the same file",
            1},
        ErrorCase{"ChunkOverTheInput",
                  {"-i", "@stereo.wav", "-o", "@out.wav", "--save-program-chunk",
                   "@sub/../stereo.wav", "--overwrite"},
                  "are the same file",
                  1},
        ErrorCase{"BankChunkOverTheInputThroughALink",
                  {"-i", "@stereo.wav", "-o", "@out.wav", "--save-bank-chunk", "@link.wav",
                   "--overwrite"},
                  "are the same file",
                  1},
        ErrorCase{"EditorPictureOverTheInput",
                  {"-i", "@stereo.wav", "-o", "@out.wav", "--editor-picture", "@stereo.wav",
                   "--overwrite"},
                  "is both an input and the --editor-picture output",
                  1},
        ErrorCase{"OutputOverTheInput",
                  {"-i", "@stereo.wav", "-o", "@./stereo.wav", "--overwrite"},
                  "are the same file",
                  1},
        ErrorCase{
            "PlotOverTheOutputSpelledOtherwise",
            {"-i", "@stereo.wav", "-o", "@o.wav", "--plot", "@./o.wav", "--overwrite"},
            "(the --plot output) and '@o.wav' (the output of '@stereo.wav') are the same file",
            1},
        ErrorCase{"PlotOverTheOutputWithoutOverwrite",
                  {"-i", "@stereo.wav", "-o", "@o.wav", "--plot", "@sub/../o.wav"},
                  "are the same file",
                  1},
        ErrorCase{"SavedChunkOverTheLoadedOne",
                  {"--load-chunk", "@junk.bin", "--save-bank-chunk", "@./junk.bin", "--overwrite"},
                  "(the --save-bank-chunk output) and '@junk.bin' (the --load-chunk file) are the "
                  "same file",
                  1},
        ErrorCase{"SavedPresetOverThePlugin",
                  {"--plugin", "@not-a-plugin.so", "--save-preset", "@not-a-plugin.fxp", "--plot",
                   "@not-a-plugin.so", "--overwrite"},
                  "is both the plug-in and the --plot output",
                  1},
        ErrorCase{
            "PresetOfAnotherPlugin",
            withOutputs({"--load-preset", "@other-id.fxp", "-i", "@stereo.wav", "-o", "@out.wav"}),
            "plug-in id 'ABCD', not '3xn9'", 1},
        ErrorCase{"PresetOfWrongSize", withOutputs({"--load-preset", "@short.fxp"}),
                  "chunk of 863 bytes", 1},
        ErrorCase{"NotAPreset", withOutputs({"--load-preset", "@junk.bin"}), "no 'CcnK'", 1},
        ErrorCase{"ChunkOfWrongSize", withOutputs({"--load-chunk", "@junk.bin"}),
                  "bank chunk 13824", 1},
        // Nothing larger than the largest valid bank is read at all.
        ErrorCase{"HugePreset", withOutputs({"--load-preset", "@huge.fxp"}),
                  "preset '@huge.fxp' has 1073741824 bytes, more than any valid one (13984)", 1},
        ErrorCase{"HugeChunk", withOutputs({"--load-chunk", "@huge.fxp"}),
                  "has 1073741824 bytes, more than any valid one (13824)", 1},
        ErrorCase{"AudioFileAsPreset", withOutputs({"--load-preset", "@stereo.wav"}),
                  "more than any valid one", 1},
        ErrorCase{
            "EmptyJobs", withOutputs({"-j", "", "-i", "@stereo.wav", "-o", "@out/"}),
            "--jobs: the files processed at once must be a whole number from 1 to 4096, not ''", 2},
        ErrorCase{"FractionalJobs", withOutputs({"-j", "1.5", "-i", "@stereo.wav", "-o", "@out/"}),
                  "not '1.5'", 2},
        ErrorCase{"KeptFormatThatCannotBeWritten",
                  withOutputs({"-i", "@take.mp3", "-o", "@out.wav", "--keep-format"}),
                  "in the input's sample format, which can be read but not written", 1},
        ErrorCase{"PresetIsAFolder", withOutputs({"--load-preset", "@"}), "is not a file", 1},
        ErrorCase{"ChunkIsAFolder", withOutputs({"--load-chunk", "@"}), "is not a file", 1},
        ErrorCase{"SampleRateNaN", withOutputs({"-r", "nan"}), "'nan' is no sample rate", 2},
        ErrorCase{"SampleRateInfinite", withOutputs({"-r", "inf"}), "'inf' is no sample rate", 2},
        ErrorCase{"SampleRateTooLow", withOutputs({"-r", "999"}), "rates from 1000 to 1000000", 2},
        ErrorCase{"InputAtOneHertz", withOutputs({"-i", "@one-hertz.wav", "-o", "@out.wav"}),
                  "sample rate of 1 Hz", 1},
        ErrorCase{"InputAtTheLargestRate", withOutputs({"-i", "@huge-rate.wav", "-o", "@out.wav"}),
                  "sample rate of 2147483647 Hz", 1},
        ErrorCase{"SavedPresetExtension",
                  {"--save-preset", "@saved.txt", "--plot", "@plot.png", "--save-bank-chunk",
                   "@bank.bin"},
                  "must end in .fxp",
                  1},
        ErrorCase{"UnknownParameter", withOutputs({"--set", "Gain 11=1"}),
                  "unknown parameter 'Gain 11'", 1},
        ErrorCase{"MalformedSetting", withOutputs({"--set", "Gain 1"}), "NAME=VALUE", 1},
        ErrorCase{"ValueAboveRange", withOutputs({"--set", "Gain 1=24.5"}),
                  "ranges from -36 to 24 (--force", 1},
        ErrorCase{"ValueBelowRange", withOutputs({"--set", "Q Factor 2=0.4"}),
                  "ranges from 0.5 to 20", 1},
        ErrorCase{"NormalisedAboveOne", withOutputs({"--set", "3=1.01"}), "from 0 to 1", 1},
        ErrorCase{"IndexBeyondParameters", withOutputs({"--set", "30=0.5"}), "no parameter 30", 1},
        ErrorCase{"ProgramBeyondBank", withOutputs({"--program", "16"}),
                  "program 16 does not exist", 1},
        ErrorCase{"PluginThatIsNoLibrary", withOutputs({"--plugin", "@not-a-plugin.so", "--list"}),
                  "cannot load plug-in", 1},
        ErrorCase{"PluginWithoutEffect",
                  withOutputs({"--plugin", TARVIC_NO_EFFECT_PLUGIN_PATH, "--list"}),
                  "returned no effect", 1},
        ErrorCase{"NothingToDo", {}, "nothing to do", 2},
        ErrorCase{"UnknownOption", withOutputs({"--louder"}), "louder", 2}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// The counterparts of two refusals: --force and --overwrite let the run through.
TEST(HostErrorOverrides, ForceAcceptsAValueBeyondTheRange) {
    // 30 lies beyond the top of the -36 to 24 range that ValueAboveRange is refused for. --list
    // then shows the value that was accepted.
    const ToolRun run = runHost({"--set", "Gain 1=30", "--force", "--list"});
    ASSERT_EQ(0, run.status) << run.err;
    // The exact spacing of the listing is part of what is matched.
    EXPECT_NE(std::string::npos, run.out.find("Gain 1                30 dB"));
}

TEST(HostErrorOverrides, OverwriteReplacesAnExistingOutput) {
    ScratchFolder folder;
    writeFixtures(folder);
    // The same files as ExistingOutput, now with --overwrite.
    const ToolRun run = runHost(
        {"-i", folder.path("stereo.wav"), "-o", folder.path("existing.wav"), "--overwrite"});
    ASSERT_EQ(0, run.status) << run.err;
    // The replaced file holds as many frames as stereo.wav, so it is the processed audio and not
    // the old text.
    EXPECT_EQ(sineTone(440, 44100, 2, 0.2).frames(),
              readAudio(folder.path("existing.wav")).frames());
}

// The drawing libraries are loaded only by runs that draw: with cairo unloadable, a run with a
// picture is refused in one line naming it and writes nothing, and a run that only processes
// goes on as before.
TEST(HostMissingLibraries, ARunThatDrawsRefusesAndOneThatProcessesWorks) {
    ScratchFolder folder;
    writeFixtures(folder);
    // A file that claims the library's name but cannot be loaded.
    writeText(folder.path("libcairo.so.2"), "not a library\n");
    // The dynamic loader searches LD_LIBRARY_PATH before the system folders, so runs started while
    // it is set find the broken libcairo.so.2 first.
    setenv("LD_LIBRARY_PATH", folder.path("").c_str(), 1);
    const ToolRun drawing = runHost({"-i", folder.path("stereo.wav"), "-o",
                                     folder.path("drawn.wav"), "--plot", folder.path("plot.png")});
    // Run under the same environment, so any difference between the two runs comes from drawing
    // alone.
    const ToolRun processing =
        runHost({"-i", folder.path("stereo.wav"), "-o", folder.path("processed.wav")});
    // Cleared so that tests run later in this process are not affected.
    unsetenv("LD_LIBRARY_PATH");

    EXPECT_EQ(1, drawing.status);
    EXPECT_NE(std::string::npos, drawing.err.find("cannot load the libraries for pictures and "
                                                  "windows: "))
        << drawing.err;
    EXPECT_NE(std::string::npos, drawing.err.find("libcairo.so.2")) << drawing.err;
    EXPECT_EQ(1, std::count(drawing.err.begin(), drawing.err.end(), '\n'));
    // The audio output is missing as well, so the run was refused before any processing, not only
    // before drawing.
    EXPECT_FALSE(fileExists(folder.path("drawn.wav")));
    EXPECT_FALSE(fileExists(folder.path("plot.png")));
    ASSERT_EQ(0, processing.status) << processing.err;
    EXPECT_TRUE(fileExists(folder.path("processed.wav")));
}
