// Batches of files through the tool: every output holds the bytes a run on its file alone
// writes, whatever the number of jobs; presets, plots and the listing are made once; a file that
// fails is reported by name while the others are written; refusals come before anything runs;
// and an interruption keeps the files done and nothing of the others.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/tools/audio_fixtures.h"
#include "tests/tools/scratch_folder.h"
#include "tests/tools/tool_runner.h"

namespace {
const std::vector<std::string> kSettings = {
    "--program", "2",     "--set", "Gain 3=-4.5", "--set", "Centre Frequency 3=250",
    "--set",     "0=0.8", "-b",    "300"};

AudioData withFormat(AudioData audio, int format) {
    audio.format = format;
    return audio;
}

// Four inputs of different rates, channels and formats, by name in the folder's order.
void writeInputs(const std::string& folder) {
    makeFolder(folder);
    writeAudio(folder + "/four.wav",
               withFormat(sineTone(330, 22050, 2, 0.9, true), SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    writeAudio(folder + "/one.wav", sineTone(440, 44100, 2, 1.3, true));
    writeAudio(folder + "/three.aiff",
               withFormat(sineTone(1000, 96000, 2, 0.5, true), SF_FORMAT_AIFF | SF_FORMAT_PCM_24));
    writeAudio(folder + "/two.flac",
               withFormat(sineTone(250, 48000, 1, 0.7), SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// A quarter of the file overwritten from its middle on: a decoder opens it, then meets frames it
// cannot read.
void damageTheMiddle(const std::string& path) {
    const auto size = std::filesystem::file_size(path);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(size / 2));
    file << std::string(size / 4, '\xA5');
}
} // namespace

struct JobsCase {
    const char* jobs;
    bool keepFormat;
};

void PrintTo(const JobsCase& c, std::ostream* out) {
    *out << "-j " << c.jobs << (c.keepFormat ? " --keep-format" : "");
}

class HostBatchOutputs : public ::testing::TestWithParam<JobsCase> {};

TEST_P(HostBatchOutputs, AreTheBytesOfRunsOnEachFileAlone) {
    const JobsCase c = GetParam();
    ScratchFolder folder;
    writeInputs(folder.path("in"));
    std::vector<std::string> settings = kSettings;
    if (c.keepFormat) settings.push_back("--keep-format");
    const std::pair<const char*, const char*> files[] = {{"four.wav", "four.wav"},
                                                         {"one.wav", "one.wav"},
                                                         {"three.aiff", "three.wav"},
                                                         {"two.flac", "two.flac"}};

    makeFolder(folder.path("alone"));
    ToolRun firstAlone;
    for (const auto& [input, output] : files) {
        std::vector<std::string> alone = {"-i", folder.path("in/") + input, "-o",
                                          folder.path("alone/") + output};
        // The settings' outputs of a batch come from its first file's rate.
        if (std::string(input) == "four.wav")
            alone = joined(alone, {"--list", "--save-preset", folder.path("alone.fxb")});
        const ToolRun run = runHost(joined(alone, settings));
        ASSERT_EQ(0, run.status) << run.err;
        if (std::string(input) == "four.wav") firstAlone = run;
    }

    makeFolder(folder.path("batch"));
    const ToolRun batch = runHost(
        joined({"-i", folder.path("in"), "-o", folder.path("batch/"), "-j", c.jobs, "--list",
                "--save-preset", folder.path("batch.fxb"), "--plot", folder.path("plot.png")},
               settings));
    ASSERT_EQ(0, batch.status) << batch.err;
    EXPECT_EQ("", batch.err);
    EXPECT_EQ(firstAlone.out, batch.out); // the listing, once
    EXPECT_EQ(readText(folder.path("alone.fxb")), readText(folder.path("batch.fxb")));
    EXPECT_TRUE(fileExists(folder.path("plot.png")));
    std::set<std::string> expectedNames;
    for (const auto& [input, output] : files) {
        expectedNames.insert(output);
        const std::string alone = readText(folder.path("alone/") + output);
        ASSERT_FALSE(alone.empty()) << output;
        EXPECT_TRUE(alone == readText(folder.path("batch/") + output)) << output;
    }
    EXPECT_EQ(expectedNames, ScratchFolder::entriesOf(folder.path("batch")));
}

INSTANTIATE_TEST_SUITE_P(Jobs, HostBatchOutputs,
                         ::testing::Values(JobsCase{"1", false}, JobsCase{"2", true},
                                           JobsCase{"7", false}),
                         [](const ::testing::TestParamInfo<JobsCase>& info) {
                             return std::string("Jobs") + info.param.jobs +
                                    (info.param.keepFormat ? "KeepingFormat" : "");
                         });

// Several -i files and a folder mix; one file into a folder takes its own name.
TEST(HostBatch, FilesAndFoldersMixAndOneFileGoesIntoAFolder) {
    ScratchFolder folder;
    writeInputs(folder.path("in"));
    writeAudio(folder.path("extra.wav"), sineTone(440, 44100, 1, 0.2));
    makeFolder(folder.path("out"));
    const ToolRun run = runHost(
        {"-i", folder.path("extra.wav"), "-i", folder.path("in/"), "-o", folder.path("out")});
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_EQ((std::set<std::string>{"extra.wav", "four.wav", "one.wav", "three.wav", "two.flac"}),
              ScratchFolder::entriesOf(folder.path("out")));

    makeFolder(folder.path("single"));
    const ToolRun single =
        runHost({"-i", folder.path("in/three.aiff"), "-o", folder.path("single/")});
    ASSERT_EQ(0, single.status) << single.err;
    EXPECT_TRUE(readText(folder.path("out/three.wav")) ==
                readText(folder.path("single/three.wav")));
}

TEST(HostBatch, FailedFilesAreReportedByNameAndTheOthersWritten) {
    ScratchFolder folder;
    makeFolder(folder.path("in"));
    makeFolder(folder.path("out"));
    writeAudio(folder.path("in/good1.wav"), sineTone(440, 44100, 2, 0.3));
    writeAudio(folder.path("in/good2.wav"), sineTone(440, 44100, 1, 0.3));
    writeAudio(folder.path("in/taken.wav"), sineTone(440, 44100, 1, 0.3));
    writeText(folder.path("out/taken.wav"), "keep me");
    writeText(folder.path("in/text.wav"), "not audio at all\n");
    writeAudio(folder.path("in/three.wav"), sineTone(440, 44100, 3, 0.1));
    // Opens well, fails while it is processed.
    writeAudio(folder.path("in/damaged.flac"),
               withFormat(sineTone(440, 48000, 2, 6.0, true), SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    damageTheMiddle(folder.path("in/damaged.flac"));

    const ToolRun run = runHost({"-i", folder.path("in"), "-i", folder.path("missing.wav"), "-o",
                                 folder.path("out/"), "-j", "2"});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ((std::set<std::string>{"good1.wav", "good2.wav", "taken.wav"}),
              ScratchFolder::entriesOf(folder.path("out")));
    EXPECT_EQ("keep me", readText(folder.path("out/taken.wav")));
    EXPECT_EQ(sineTone(440, 44100, 2, 0.3).frames(),
              readAudio(folder.path("out/good1.wav")).frames());

    const std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(6u, lines.size()) << run.err;
    for (const char* name : {"text.wav", "missing.wav", "three.wav", "damaged.flac", "taken.wav"})
        EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(),
                                   [&](const std::string& line) {
                                       return line.rfind("tarvic-host: error: ", 0) == 0 &&
                                              line.find(name) != std::string::npos;
                                   }))
            << name << " in\n"
            << run.err;
    EXPECT_EQ("tarvic-host: error: 5 of 7 files failed", lines.back());
}

// Mistakes of the command line end the run before any file is read or written.
TEST(HostBatch, RefusalsComeBeforeAnythingRuns) {
    ScratchFolder folder;
    makeFolder(folder.path("a"));
    makeFolder(folder.path("b"));
    makeFolder(folder.path("out"));
    writeAudio(folder.path("a/x.wav"), sineTone(440, 44100, 2, 0.2));
    writeAudio(folder.path("b/x.wav"), sineTone(440, 44100, 2, 0.2));
    writeAudio(folder.path("b/y.wav"), sineTone(440, 44100, 2, 0.2));
    const std::vector<std::string> saves = {"--save-preset", folder.path("saved.fxp")};
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"-i", folder.path("a"), "-i", folder.path("b"), "-o", folder.path("out/")},
         "would both be written to"},
        {{"-i", folder.path("b"), "-o", folder.path("out.wav")}, "is not a folder"},
        {{"-i", folder.path("b"), "-o", folder.path("b/"), "--overwrite"},
         "would be written over the input"},
        {{"-i", folder.path("b"), "-o", folder.path("out/"), "--plot", folder.path("out/y.wav")},
         "is both the output of"},
        // A picture over an input of the folder would be written before that file is read.
        {{"-i", folder.path("b"), "-o", folder.path("out/"), "--plot", folder.path("b/x.wav"),
          "--overwrite"},
         "is both an input and the --plot output"},
        {{"-i", folder.path("b"), "-o", folder.path("out/"), "--save-bank-chunk",
          folder.path("a/../b/y.wav"), "--overwrite"},
         "are the same file"},
        {{"-i", folder.path("b")}, "go together"},
        {{"-i", folder.path("b"), "-o", folder.path("out/"), "--edit"},
         "--edit designs for one file"},
        {{"-i", folder.path("b"), "-o", folder.path("out/"), "--set", "Gain 11=1"},
         "unknown parameter"},
    };
    const std::set<std::string> before = folder.entries();
    for (const auto& c : cases) {
        const ToolRun run = runHost(joined(c.arguments, saves));
        EXPECT_EQ(1, run.status) << c.message;
        EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
        EXPECT_EQ(before, folder.entries()) << c.message;
        EXPECT_TRUE(ScratchFolder::entriesOf(folder.path("out")).empty()) << c.message;
    }
}

// One long file and two short ones on two jobs: the short ones are placed while the long one
// runs; SIGINT then ends the batch, keeping them and the preset, and nothing of the long one.
TEST(HostBatch, InterruptionKeepsTheFilesDoneAndNothingOfTheOthers) {
    ScratchFolder folder;
    makeFolder(folder.path("in"));
    makeFolder(folder.path("out"));
    // Block by block of one frame, a minute takes long enough to be caught in the middle.
    writeAudio(folder.path("in/long.wav"),
               withFormat(sineTone(440, 48000, 1, 60.0), SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    writeAudio(folder.path("in/short1.wav"), sineTone(440, 44100, 2, 0.1));
    writeAudio(folder.path("in/short2.wav"), sineTone(440, 44100, 2, 0.1));
    auto run = startHost({"-i", folder.path("in"), "-o", folder.path("out/"), "-j", "2", "-b", "1",
                          "--save-preset", folder.path("out/bank.fxb")});
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (run->running() && !fileExists(folder.path("out/short2.wav")) &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(run->running()) << "the batch ended before it could be interrupted";
    kill(run->pid(), SIGINT);
    const ToolRun ended = run->finish();
    EXPECT_EQ(128 + SIGINT, ended.status);
    EXPECT_EQ("tarvic-host: error: interrupted by SIGINT; unfinished files were not written\n",
              ended.err);
    EXPECT_EQ((std::set<std::string>{"bank.fxb", "short1.wav", "short2.wav"}),
              ScratchFolder::entriesOf(folder.path("out")));
}
