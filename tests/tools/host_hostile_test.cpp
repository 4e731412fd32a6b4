// The tool used as a hostile but realistic user uses it: a standard output that cannot be
// written, thousands of files under a low open-file limit, many jobs interrupted on a file
// system without unnamed files, the tool killed while its private X server runs, a display that
// takes the connection and never answers, entries of an input folder that are not files, and an
// input that shrinks while it is read. Each ends in one line and an honest status, and leaves
// no file and no process behind.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include "tests/tools/audio_fixtures.h"
#include "tests/tools/scratch_folder.h"
#include "tests/tools/tool_runner.h"

namespace {

using Clock = std::chrono::steady_clock;

// Polls `done` every few milliseconds for at most `seconds`.
bool waitFor(const std::function<bool()>& done, int seconds) {
    const auto giveUp = Clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (Clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

size_t entriesStartingWith(const std::string& folder, const std::string& prefix) {
    const std::set<std::string> entries = ScratchFolder::entriesOf(folder);
    return size_t(std::count_if(entries.begin(), entries.end(), [&](const std::string& name) {
        return name.rfind(prefix, 0) == 0;
    }));
}

// The processes whose parent is `parent`, from /proc.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    DIR* listing = opendir("/proc");
    if (!listing) return children;
    while (dirent* entry = readdir(listing)) {
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("PPid:", 0) != 0) continue;
            if (std::atoi(line.c_str() + 5) == parent) children.push_back(pid);
            break;
        }
    }
    closedir(listing);
    return children;
}

std::string commandOf(pid_t pid) {
    std::string command;
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), command);
    return command;
}

bool processGone(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("State:", 0) == 0) return line.find('Z') != std::string::npos;
    return true;
}

// Sets an environment variable for the runs started in its lifetime.
class Environment {
  public:
    Environment(const char* name, const std::string& value) : name(name) {
        if (const char* before = std::getenv(name)) previous = before;
        setenv(name, value.c_str(), 1);
    }
    ~Environment() {
        if (previous.empty())
            unsetenv(name);
        else
            setenv(name, previous.c_str(), 1);
    }

  private:
    const char* name;
    std::string previous;
};

// A WAV header of stereo 32-bit float samples at 44.1 kHz over `bytes` of silence, made without
// taking the room: the file is sparse.
void writeSparseWave(const std::string& path, uint32_t bytes) {
    std::string header;
    const auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            header += char((value >> (8 * i)) & 0xFF);
    };
    header += "RIFF";
    put(36 + bytes, 4);
    header += "WAVEfmt ";
    put(16, 4);
    put(3, 2); // float samples
    put(2, 2);
    put(44100, 4);
    put(44100 * 8, 4);
    put(8, 2);
    put(32, 2);
    header += "data";
    put(bytes, 4);
    writeText(path, header);
    if (truncate(path.c_str(), off_t(header.size()) + off_t(bytes)) != 0)
        throw std::runtime_error("cannot make " + path);
}

} // namespace

TEST(HostHostile, AStandardOutputThatCannotBeWrittenFailsTheRun) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "needs /dev/full";
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--list"}, "tarvic-host: error: cannot write the listing: No space left on device\n"},
        {{"--help"}, "tarvic-host: error: cannot write the help: No space left on device\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = startHost(c.arguments, ToolLaunch{{}, "/dev/full"})->finish();
        EXPECT_EQ(1, run.status) << c.message;
        EXPECT_EQ(c.message, run.err);
    }
}

// 3000 files at -j 4096 with at most 1024 files open: the jobs are lowered to fit, once said,
// and every file is processed.
TEST(HostHostile, ABatchKeepsWithinTheOpenFileLimit) {
    ScratchFolder folder;
    makeFolder(folder.path("in"));
    makeFolder(folder.path("out"));
    const AudioData tiny = sineTone(440, 44100, 1, 0.005);
    for (int i = 0; i < 3000; ++i)
        writeAudio(folder.path("in/" + std::to_string(i) + ".wav"), tiny);
    const ToolRun run =
        startHost({"-i", folder.path("in"), "-o", folder.path("out/"), "-j", "4096", "-q"},
                  ToolLaunch{{"prlimit", "--nofile=1024:1024", "--"}, ""})
            ->finish();
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(3000u, ScratchFolder::entriesOf(folder.path("out")).size());
    EXPECT_EQ("tarvic-host: 3000 jobs lowered to 240: the process may open 1024 files at once\n",
              run.err);
}

// Where outputs cannot be unnamed files, each is a named temporary file until it is placed: an
// interruption removes all of them, however many jobs have one.
TEST(HostHostile, AnInterruptedBatchLeavesNoTemporaryFileOfAnyJob) {
    ScratchFolder folder;
    makeFolder(folder.path("in"));
    makeFolder(folder.path("out"));
    // One long file under a hundred names (links, which take no more room): every job is at
    // work on its own copy when the signal comes.
    writeSparseWave(folder.path("take.wav"), 1u << 28);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(0, link(folder.path("take.wav").c_str(),
                          folder.path("in/" + std::to_string(i) + ".wav").c_str()));
    const Environment preload("LD_PRELOAD", TARVIC_NO_UNNAMED_FILES_PATH);
    // A sanitizer's runtime would otherwise insist on coming first.
    const Environment order("ASAN_OPTIONS", "verify_asan_link_order=0");
    auto run = startHost({"-i", folder.path("in"), "-o", folder.path("out/"), "-j", "100", "-q"});
    const std::string out = folder.path("out");
    ASSERT_TRUE(waitFor([&] { return entriesStartingWith(out, "tarvic-host.partial-") > 64; }, 60))
        << "every job has begun its output";
    kill(run->pid(), SIGINT);
    const ToolRun ended = run->finish();
    EXPECT_EQ(128 + SIGINT, ended.status) << ended.err;
    EXPECT_EQ(0u, entriesStartingWith(out, "tarvic-host.partial-"));
}

// The private X server of --editor-picture goes when the tool goes, even by SIGKILL, and never
// holds the caller's streams: a reader of the tool's output sees it end.
TEST(HostHostile, ThePrivateXServerEndsWithTheTool) {
    ScratchFolder folder;
    const std::string pipe = folder.path("stdout");
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const Environment noDisplay("DISPLAY", "");
    auto run = startHost({"--editor-picture", folder.path("editor.png"), "--set", "Gain 1=6"},
                         ToolLaunch{{}, pipe});
    std::vector<pid_t> servers;
    const auto serverRuns = [&] {
        servers = childrenOf(run->pid());
        return servers.size() == 1 && commandOf(servers[0]) == "Xvfb";
    };
    ASSERT_TRUE(waitFor(serverRuns, 20)) << "the tool started its X server";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(run->pid(), SIGKILL);
    run->finish();
    for (pid_t server : servers)
        EXPECT_TRUE(waitFor([&] { return processGone(server); }, 10)) << "server " << server;
    // Every writer of the pipe has gone: reading finds its end, not "try again".
    char byte;
    EXPECT_TRUE(waitFor([&] { return read(reader, &byte, 1) == 0; }, 10));
    close(reader);
}

// A display that takes the connection and then never answers holds the run for a few seconds
// at most.
TEST(HostHostile, ADisplayThatNeverAnswersIsGivenUp) {
    const int number = 7000 + int(getpid() % 1000);
    mkdir("/tmp/.X11-unix", 01777);
    const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(number);
    unlink(socketPath.c_str());
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, listen(listener, 8)); // connections are taken by the kernel, never answered
    const std::string display = ":" + std::to_string(number);
    const Environment silent("DISPLAY", display);
    ScratchFolder folder;
    for (const char* option : {"--edit", "--editor-picture"}) {
        std::vector<std::string> arguments{option};
        if (std::string(option) == "--editor-picture") arguments.push_back(folder.path("e.png"));
        const auto start = Clock::now();
        const ToolRun run = runHost(arguments);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(20)) << option;
        EXPECT_EQ(1, run.status) << option;
        EXPECT_EQ("tarvic-host: error: the X display '" + display +
                      "' does not answer (waited 5 s)\n",
                  run.err)
            << option;
    }
    EXPECT_TRUE(folder.entries().empty());
    close(listener);
    unlink(socketPath.c_str());
}

// An entry of an input folder named like audio but not a file is named with the reason it is
// left out; the files of the folder are processed.
TEST(HostHostile, EntriesOfAFolderThatAreNotFilesAreNamed) {
    ScratchFolder folder;
    makeFolder(folder.path("in/folder.wav"));
    makeFolder(folder.path("out"));
    writeAudio(folder.path("in/take.wav"), sineTone(440, 44100, 2, 0.1));
    ASSERT_EQ(0,
              symlink(folder.path("in/missing.wav").c_str(), folder.path("in/gone.wav").c_str()));
    ASSERT_EQ(0, symlink(folder.path("in/loop.wav").c_str(), folder.path("in/loop.wav").c_str()));
    const ToolRun run = runHost({"-i", folder.path("in"), "-o", folder.path("out/"), "-q"});
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(std::set<std::string>{"take.wav"}, ScratchFolder::entriesOf(folder.path("out")));
    for (const std::string& line :
         {"skipped '" + folder.path("in/folder.wav") + "': a folder",
          "skipped '" + folder.path("in/gone.wav") + "': a link to nothing",
          "skipped '" + folder.path("in/loop.wav") + "': a loop of links"})
        EXPECT_NE(std::string::npos, run.err.find(line)) << run.err;
}

// An input cut short while it is read fails the run, naming the file, and writes nothing.
TEST(HostHostile, AnInputThatShrinksWhileReadIsNamed) {
    ScratchFolder inputs;
    const std::string input = inputs.path("long.wav");
    writeSparseWave(input, 1u << 31); // about 100 minutes, which take the run seconds
    ScratchFolder folder;
    auto run = startHost({"-i", input, "-o", folder.path("out.wav"), "-q"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(run->running());
    ASSERT_EQ(0, truncate(input.c_str(), 4096));
    const ToolRun ended = run->finish();
    EXPECT_EQ(1, ended.status);
    EXPECT_NE(std::string::npos, ended.err.find("the input '" + input + "' ended after "))
        << ended.err;
    EXPECT_NE(std::string::npos, ended.err.find("it changed while it was read")) << ended.err;
    EXPECT_TRUE(folder.entries().empty());
}
