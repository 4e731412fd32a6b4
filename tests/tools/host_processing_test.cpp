// Audio files through the tool: the filter acts at the file's own sample rate, mono runs
// through the left channel, the block size changes nothing, and the output's format follows
// its extension or, on request, the input's sample format.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "tests/tools/audio_fixtures.h"
#include "tests/tools/scratch_folder.h"
#include "tests/tools/tool_runner.h"
#include "tools/host/plugin/effect_instance.h"
#include "tools/host/plugin/plugin_library.h"

namespace {
double decibels(double ratio) {
    return 20 * std::log10(ratio);
}

// A band of +12 dB, Q 10, centred on 1 kHz.
const std::vector<std::string> kBoostAt1k = {"--set", "Gain 1=12", "--set",
                                             "Centre Frequency 1=1000"};

AudioData processed(const ScratchFolder& folder, const AudioData& input,
                    std::vector<std::string> arguments, const std::string& output = "out.wav") {
    writeAudio(folder.path("in.wav"), input);
    arguments.insert(arguments.end(), {"-i", folder.path("in.wav"), "-o", folder.path(output)});
    const ToolRun run = runHost(arguments);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.err);
    return readAudio(folder.path(output));
}
// What the effect itself makes of `input`, driven here block by block through its record as
// the tool should drive it: mono feeds both inputs and keeps the left output.
AudioData processedDirectly(const AudioData& input,
                            const std::vector<std::pair<int32_t, float>>& settings,
                            int32_t blockSize) {
    PluginLibrary library(TARVIC_PLUGIN_PATH);
    EffectInstance effect(library);
    effect.prepare(float(input.sampleRate), blockSize);
    effect.selectProgram(effect.currentProgram());
    for (const auto& [index, value] : settings)
        effect.setParameter(index, value);
    const size_t frames = input.frames();
    std::vector<float> left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = input.samples[i * input.channels];
        right[i] = input.samples[i * input.channels + input.channels - 1];
    }
    for (size_t done = 0; done < frames; done += size_t(blockSize)) {
        const int32_t count = int32_t(std::min<size_t>(size_t(blockSize), frames - done));
        effect.process(left.data() + done, right.data() + done, count);
    }
    AudioData output = input;
    for (size_t i = 0; i < frames; ++i) {
        output.samples[i * input.channels] = left[i];
        if (input.channels == 2) output.samples[i * 2 + 1] = right[i];
    }
    return output;
}
} // namespace

struct ToneCase {
    int sampleRate;
    double toneFrequency;
    double expectedGainDb;
};

class HostToneGain : public ::testing::TestWithParam<ToneCase> {};

// A band designed at another rate than the file's would sit off the tone: at 96 kHz a band
// designed for 44.1 kHz lands near 2.2 kHz and leaves a 1 kHz tone almost untouched.
TEST_P(HostToneGain, BandActsAtTheFilesRate) {
    const ToneCase tone = GetParam();
    ScratchFolder folder;
    const AudioData input = sineTone(tone.toneFrequency, tone.sampleRate, 2, 1.0);
    const AudioData output = processed(folder, input, kBoostAt1k);
    ASSERT_EQ(input.frames(), output.frames());
    EXPECT_EQ(tone.sampleRate, output.sampleRate);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_NEAR(tone.expectedGainDb,
                    decibels(settledRms(output, channel) / settledRms(input, channel)), 0.2);
}

INSTANTIATE_TEST_SUITE_P(Rates, HostToneGain,
                         ::testing::Values(ToneCase{44100, 1000, 12}, ToneCase{48000, 1000, 12},
                                           ToneCase{96000, 1000, 12}, ToneCase{22050, 1000, 12},
                                           ToneCase{48000, 100, 0}, ToneCase{96000, 8000, 0}),
                         [](const ::testing::TestParamInfo<ToneCase>& info) {
                             return "Rate" + std::to_string(info.param.sampleRate) + "Tone" +
                                    std::to_string(int(info.param.toneFrequency));
                         });

// A preset's bands are designed again when it is loaded; the file's rate must already be in
// the effect then, or a curve saved at 44.1 kHz would act off its centre at 96 kHz.
TEST(HostProcessing, LoadedPresetActsAtTheFilesRate) {
    ScratchFolder folder;
    std::vector<std::string> save = kBoostAt1k;
    save.insert(save.end(), {"--sample-rate", "44100", "--save-preset", folder.path("boost.fxp")});
    ASSERT_EQ(0, runHost(save).status);
    const AudioData input = sineTone(1000, 96000, 2, 1.0);
    const AudioData output = processed(folder, input, {"--load-preset", folder.path("boost.fxp")});
    EXPECT_NEAR(12.0, decibels(settledRms(output, 0) / settledRms(input, 0)), 0.2);
}

TEST(HostProcessing, MonoRunsThroughTheLeftChannelAndStaysMono) {
    ScratchFolder folder;
    const AudioData mono = sineTone(1000, 48000, 1, 0.5, false);
    AudioData stereo = sineTone(1000, 48000, 2, 0.5, false);
    const AudioData monoOut = processed(folder, mono, kBoostAt1k, "mono.wav");
    const AudioData stereoOut = processed(folder, stereo, kBoostAt1k, "stereo.wav");
    ASSERT_EQ(1, monoOut.channels);
    ASSERT_EQ(mono.frames(), monoOut.frames());
    for (size_t i = 0; i < monoOut.frames(); ++i)
        ASSERT_EQ(stereoOut.samples[2 * i], monoOut.samples[i]) << "frame " << i;
}

TEST(HostProcessing, ChannelsAreFilteredApart) {
    ScratchFolder folder;
    // Left carries 300 Hz, right 1 kHz besides the shared tone: only the right is boosted.
    const AudioData input = sineTone(5000, 48000, 2, 1.0, true);
    const AudioData output = processed(folder, input, kBoostAt1k);
    const double left = decibels(settledRms(output, 0) / settledRms(input, 0));
    const double right = decibels(settledRms(output, 1) / settledRms(input, 1));
    EXPECT_NEAR(0.0, left, 0.3);
    EXPECT_GT(right, 3.0);
}

TEST(HostProcessing, BlockSizeChangesNoSample) {
    ScratchFolder folder;
    const AudioData input = sineTone(440, 44100, 2, 0.3, true);
    const AudioData reference = processed(folder, input, kBoostAt1k, "reference.wav");
    for (const char* blockSize : {"1", "7", "4096", "100000"}) {
        std::vector<std::string> arguments = kBoostAt1k;
        arguments.insert(arguments.end(), {"--block-size", blockSize});
        const AudioData output =
            processed(folder, input, arguments, std::string("block") + blockSize + ".wav");
        EXPECT_EQ(reference.samples, output.samples) << "block size " << blockSize;
    }
}

// Every sample lands where it belongs, over many of the tool's reads and writes, in stereo and
// in mono.
TEST(HostProcessing, OutputIsTheEffectsOwnProcessing) {
    for (const int channels : {2, 1}) {
        ScratchFolder folder;
        const AudioData input = sineTone(440, 44100, channels, 2.1, true);
        const AudioData output =
            processed(folder, input, {"--set", "0=0.8", "--set", "20=0.3", "--block-size", "300"});
        const AudioData expected = processedDirectly(input, {{0, 0.8f}, {20, 0.3f}}, 300);
        ASSERT_EQ(expected.samples.size(), output.samples.size()) << channels << " channels";
        EXPECT_TRUE(expected.samples == output.samples) << channels << " channels";
    }
}

struct FormatCase {
    const char* inputName;
    int inputFormat;
    const char* outputName;
    bool keepFormat;
    int expectedFormat;
};

class HostFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(HostFormats, ReadsWhatLibsndfileReadsAndWritesByExtension) {
    const FormatCase format = GetParam();
    ScratchFolder folder;
    AudioData input = sineTone(1000, 44100, 2, 0.5);
    input.format = format.inputFormat;
    writeAudio(folder.path(format.inputName), input);
    std::vector<std::string> arguments = {"-i", folder.path(format.inputName), "-o",
                                          folder.path(format.outputName)};
    if (format.keepFormat) arguments.push_back("--keep-format");
    const ToolRun run = runHost(arguments);
    ASSERT_EQ(0, run.status) << run.err;
    const AudioData output = readAudio(folder.path(format.outputName));
    EXPECT_EQ(format.expectedFormat, output.format);
    EXPECT_EQ(2, output.channels);
    EXPECT_EQ(44100, output.sampleRate);
    EXPECT_EQ(input.frames(), output.frames());
    // Every band at 0 dB: the sound passes, whatever the formats.
    EXPECT_NEAR(0.0, decibels(settledRms(output, 0) / settledRms(input, 0)), 0.3);
    // Space reserved for the samples while writing holds no block past the file's end.
    struct stat file;
    ASSERT_EQ(0, stat(folder.path(format.outputName).c_str(), &file));
    const int64_t block = file.st_blksize;
    EXPECT_LE(int64_t(file.st_blocks) * 512, (int64_t(file.st_size) + block - 1) / block * block);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostFormats,
    ::testing::Values(FormatCase{"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "out.wav", false,
                                 SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                      FormatCase{"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "out.wav", true,
                                 SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                      FormatCase{"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "out.flac", false,
                                 SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
                      FormatCase{"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "out.FLAC", true,
                                 SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                      FormatCase{"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, "out.wav", true,
                                 SF_FORMAT_WAV | SF_FORMAT_PCM_24},
                      FormatCase{"in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, "out.flac", false,
                                 SF_FORMAT_FLAC | SF_FORMAT_PCM_24}),
    [](const ::testing::TestParamInfo<FormatCase>& info) {
        std::string name = std::string(info.param.inputName) + "_to_" + info.param.outputName +
                           (info.param.keepFormat ? "_kept" : "");
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

TEST(HostProgress, StaysOffWhenStderrIsNotATerminal) {
    ScratchFolder folder;
    writeAudio(folder.path("long.wav"), sineTone(440, 8000, 1, 12.0));
    const ToolRun run = runHost({"-i", folder.path("long.wav"), "-o", folder.path("out.wav")});
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.err);
}

// A FLAC stream may leave its sample count open (0 in its header, as an encoder writing to a
// pipe leaves it): it is read to its end.
TEST(HostProcessing, FlacOfUnknownLengthIsReadToItsEnd) {
    ScratchFolder folder;
    AudioData input = sineTone(440, 44100, 2, 0.3);
    input.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    writeAudio(folder.path("known.flac"), input);
    std::string bytes = readText(folder.path("known.flac"));
    ASSERT_EQ("fLaC", bytes.substr(0, 4));
    // The 36-bit sample count of STREAMINFO: the low half of byte 21 and bytes 22 to 25.
    bytes[21] = char(bytes[21] & 0xF0);
    for (size_t i = 22; i <= 25; ++i)
        bytes[i] = 0;
    writeText(folder.path("unknown.flac"), bytes);
    const ToolRun run = runHost({"-i", folder.path("unknown.flac"), "-o", folder.path("out.wav")});
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ(input.frames(), readAudio(folder.path("out.wav")).frames());
}

// The longest name a folder allows: nothing is added to it while the output is written.
TEST(HostProcessing, OutputOfTheLongestNameIsWritten) {
    ScratchFolder folder;
    const AudioData input = sineTone(440, 44100, 2, 0.2);
    writeAudio(folder.path("in.wav"), input);
    const std::string name = std::string(251, 'o') + ".wav";
    const ToolRun run = runHost({"-i", folder.path("in.wav"), "-o", folder.path(name)});
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ(input.frames(), readAudio(folder.path(name)).frames());
    EXPECT_EQ((std::set<std::string>{"in.wav", name}), folder.entries());
}
