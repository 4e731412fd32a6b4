// The spectrum picture from the tool: drawn beside the processed audio without changing a bit
// of it, for inputs of any length and channel count, refused without an input, and written
// whole or not at all like every other output.
#include <gtest/gtest.h>

#include <cairo.h>

#include <set>

#include "tests/tools/audio_fixtures.h"
#include "tests/tools/scratch_folder.h"
#include "tests/tools/tool_runner.h"

namespace {
const std::vector<std::string> kBoost = {"--set", "Gain 4=12", "--set", "Centre Frequency 4=1000"};

std::vector<std::string> withBoost(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), kBoost.begin(), kBoost.end());
    return arguments;
}

// The picture's size, or 0 x 0 when it is no PNG.
std::pair<int, int> pictureSize(const std::string& path) {
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    std::pair<int, int> size{0, 0};
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS)
        size = {cairo_image_surface_get_width(picture), cairo_image_surface_get_height(picture)};
    cairo_surface_destroy(picture);
    return size;
}
} // namespace

TEST(HostSpectrum, DrawsThePictureAndLeavesTheAudioAsItWas) {
    ScratchFolder folder;
    writeAudio(folder.path("in.wav"), sineTone(1000, 48000, 2, 2.0, true));
    const ToolRun plain =
        runHost(withBoost({"-i", folder.path("in.wav"), "-o", folder.path("plain.wav")}));
    ASSERT_EQ(0, plain.status) << plain.err;
    const ToolRun run =
        runHost(withBoost({"-i", folder.path("in.wav"), "-o", folder.path("out.wav"), "--spectrum",
                           folder.path("spectrum.png")}));
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.err);
    EXPECT_EQ((std::pair<int, int>{1000, 620}), pictureSize(folder.path("spectrum.png")));
    EXPECT_EQ(readText(folder.path("plain.wav")), readText(folder.path("out.wav")));
    EXPECT_EQ((std::set<std::string>{"in.wav", "plain.wav", "out.wav", "spectrum.png"}),
              folder.entries());
}

struct InputCase {
    const char* name;
    int channels;
    double seconds;
};

class HostSpectrumInput : public ::testing::TestWithParam<InputCase> {};

// Mono, shorter than one segment of the analysis, and empty: each has its picture.
TEST_P(HostSpectrumInput, HasItsPicture) {
    const InputCase input = GetParam();
    ScratchFolder folder;
    writeAudio(folder.path("in.wav"), sineTone(440, 44100, input.channels, input.seconds));
    const ToolRun run = runHost({"-i", folder.path("in.wav"), "-o", folder.path("out.flac"),
                                 "--spectrum", folder.path("spectrum.png")});
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ((std::pair<int, int>{1000, 620}), pictureSize(folder.path("spectrum.png")));
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostSpectrumInput,
                         ::testing::Values(InputCase{"mono", 1, 1.0}, InputCase{"short", 2, 0.01},
                                           InputCase{"empty", 2, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run that fails while the input is already being read and analysed, here because the
// library gives no effect, ends with its message: the reading thread stops before the
// spectra it feeds are gone. (The sanitizer builds catch the use of a freed spectrum.)
TEST(HostSpectrum, FailingBeforeTheAudioStopsTheReadingCleanly) {
    ScratchFolder folder;
    writeAudio(folder.path("in.wav"), sineTone(440, 48000, 2, 10.0, true));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ToolRun run =
            runTool({"--plugin", TARVIC_NO_EFFECT_PLUGIN_PATH, "-i", folder.path("in.wav"), "-o",
                     folder.path("out.wav"), "--spectrum", folder.path("spectrum.png")});
        EXPECT_EQ(1, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.err.find("returned no effect")) << run.err;
        EXPECT_EQ(std::string::npos, run.err.find("Sanitizer")) << run.err;
    }
    EXPECT_EQ(std::set<std::string>{"in.wav"}, folder.entries());
}

// Without an input there is nothing to show, and a batch has no one file to show: each is
// refused with its reason, and the other outputs asked for are not written.
TEST(HostSpectrum, NeedsOneInputFile) {
    ScratchFolder folder;
    writeAudio(folder.path("a.wav"), sineTone(440, 44100, 2, 0.2));
    writeAudio(folder.path("b.wav"), sineTone(440, 44100, 2, 0.2));
    const std::string png = folder.path("spectrum.png"), plot = folder.path("curve.png");
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--spectrum", png, "--plot", plot}, "--input"},
        {{"-i", folder.path("a.wav"), "-i", folder.path("b.wav"), "-o", folder.path("out/"),
          "--spectrum", png, "--plot", plot},
         "one --input"}};
    for (const auto& [arguments, reason] : cases) {
        const ToolRun run = runHost(arguments);
        EXPECT_EQ(1, run.status);
        EXPECT_NE(std::string::npos, run.err.find("--spectrum")) << run.err;
        EXPECT_NE(std::string::npos, run.err.find(reason)) << run.err;
        EXPECT_EQ((std::set<std::string>{"a.wav", "b.wav"}), folder.entries());
    }
}

// A picture that cannot be written takes the processed audio with it, and one in the way is
// kept unless --overwrite.
TEST(HostSpectrum, IsWrittenWholeOrNotAtAll) {
    ScratchFolder folder;
    writeAudio(folder.path("in.wav"), sineTone(440, 44100, 2, 0.5));
    const std::vector<std::string> audio = {"-i", folder.path("in.wav"), "-o",
                                            folder.path("out.wav")};

    std::vector<std::string> arguments = audio;
    arguments.insert(arguments.end(), {"--spectrum", folder.path("missing/spectrum.png")});
    const ToolRun noFolder = runHost(arguments);
    EXPECT_EQ(1, noFolder.status);
    EXPECT_NE(std::string::npos, noFolder.err.find("missing/spectrum.png")) << noFolder.err;
    EXPECT_EQ(std::set<std::string>{"in.wav"}, folder.entries());

    writeText(folder.path("spectrum.png"), "mine");
    arguments = audio;
    arguments.insert(arguments.end(), {"--spectrum", folder.path("spectrum.png")});
    const ToolRun inTheWay = runHost(arguments);
    EXPECT_EQ(1, inTheWay.status);
    EXPECT_EQ("mine", readText(folder.path("spectrum.png")));
    EXPECT_EQ((std::set<std::string>{"in.wav", "spectrum.png"}), folder.entries());

    arguments.push_back("--overwrite");
    ASSERT_EQ(0, runHost(arguments).status);
    EXPECT_EQ((std::pair<int, int>{1000, 620}), pictureSize(folder.path("spectrum.png")));
}
