// A run ended from outside leaves nothing behind: SIGINT, SIGTERM and SIGHUP end it with one
// line and the signal's status, SIGKILL without a word, and none of them leaves an output or a
// temporary file, though the run was writing three outputs when the signal came.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/tools/audio_fixtures.h"
#include "tests/tools/scratch_folder.h"
#include "tests/tools/tool_runner.h"

namespace {
// How many files the process has open whose paths start with `prefix`: an output without a
// name shows in /proc as "<folder>/#<inode> (deleted)".
int filesOpenIn(pid_t pid, const std::string& prefix) {
    const std::string descriptors = "/proc/" + std::to_string(pid) + "/fd";
    DIR* listing = opendir(descriptors.c_str());
    if (!listing) return 0;
    int found = 0;
    while (dirent* entry = readdir(listing)) {
        char target[4096];
        const std::string link = descriptors + "/" + entry->d_name;
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0 && std::string(target, size_t(length)).rfind(prefix, 0) == 0) ++found;
    }
    closedir(listing);
    return found;
}

struct Interruption {
    int signal;
    const char* message; // the whole of stderr
};
} // namespace

TEST(HostInterruptions, EndTheRunWithoutLeavingAFile) {
    if (access("/proc/self/fd", R_OK) != 0) GTEST_SKIP() << "needs /proc to see the run's files";
    ScratchFolder inputs;
    // Block by block of one frame, twenty seconds take long enough to be caught in the middle.
    writeAudio(inputs.path("long.wav"), sineTone(440, 44100, 2, 20.0));
    const Interruption cases[] = {
        {SIGINT, "tarvic-host: error: interrupted by SIGINT; no output was written\n"},
        {SIGTERM, "tarvic-host: error: interrupted by SIGTERM; no output was written\n"},
        {SIGHUP, "tarvic-host: error: interrupted by SIGHUP; no output was written\n"},
        {SIGKILL, ""},
    };
    for (const Interruption& c : cases) {
        ScratchFolder folder;
        auto run = startHost({"-i", inputs.path("long.wav"), "-o", folder.path("out.wav"), "-b",
                              "1", "--plot", folder.path("plot.png"), "--save-preset",
                              folder.path("bank.fxb")});
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // All three outputs open: the preset and the plot are written, the audio is under way.
        while (run->running() && filesOpenIn(run->pid(), folder.path("")) < 3 &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(run->running()) << "the run ended before it could be interrupted";
        kill(run->pid(), c.signal);
        const ToolRun ended = run->finish();
        EXPECT_EQ(128 + c.signal, ended.status) << c.signal;
        EXPECT_EQ(c.message, ended.err);
        EXPECT_EQ(std::set<std::string>(), folder.entries()) << c.signal;
    }
}
