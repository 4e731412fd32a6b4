// A disk that fills up: nothing is left behind, and the one line names the file the user asked
// for and the system's cause, for every kind of output, whether the disk is full from the start
// or fills in the middle of the audio. The disks are small tmpfs mounts in a mount namespace
// of the test's own; where the system refuses those the test is skipped.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/tools/audio_fixtures.h"
#include "tests/tools/scratch_folder.h"
#include "tests/tools/tool_runner.h"

namespace {
// A tmpfs of `kilobytes` at `path`, unmounted again at the end.
class SmallDisk {
  public:
    SmallDisk(const std::string& path, int kilobytes) : path(path) {
        mkdir(path.c_str(), 0755);
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        mounted = mount("tarvic-test", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted) umount2(path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ready() const { return mounted; }
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    // Writes zeros until the disk refuses more.
    void fill() const {
        std::ofstream filler(file("filler"), std::ios::binary);
        const std::string block(4096, '\0');
        while (filler.write(block.data(), std::streamsize(block.size())))
            filler.flush();
    }

  private:
    std::string path;
    bool mounted = false;
};

// Mounts made here stay in this process and its children: a namespace of its own, in which
// no mount propagates back to the system's.
bool ownMountNamespace() {
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

struct FullDiskCase {
    std::vector<std::string> arguments; // "@" starts a name on the disk, "%" one in the inputs
    std::string target;                 // the output the message must name
};

std::vector<std::string> resolved(const std::vector<std::string>& arguments, const SmallDisk& disk,
                                  const ScratchFolder& inputs) {
    std::vector<std::string> out;
    for (const std::string& argument : arguments) {
        if (argument[0] == '@')
            out.push_back(disk.file(argument.substr(1)));
        else if (argument[0] == '%')
            out.push_back(inputs.path(argument.substr(1)));
        else
            out.push_back(argument);
    }
    return out;
}

void expectRefusal(const ToolRun& run, const std::string& target) {
    EXPECT_EQ(1, run.status) << run.err;
    EXPECT_EQ("tarvic-host: error: cannot write '" + target + "': No space left on device\n",
              run.err);
}
} // namespace

TEST(HostFullDisk, EveryOutputNamesItsFileAndTheCauseAndLeavesNothing) {
    if (!ownMountNamespace()) GTEST_SKIP() << "the system refuses a mount namespace for the test";
    ScratchFolder inputs, disks;
    writeAudio(inputs.path("short.wav"), sineTone(440, 44100, 2, 0.2));
    writeAudio(inputs.path("long.wav"), sineTone(440, 44100, 2, 3.0));
    SmallDisk full(disks.path("full"), 64), roomy(disks.path("roomy"), 64);
    if (!full.ready() || !roomy.ready()) GTEST_SKIP() << "the system refuses to mount a tmpfs";
    full.fill();
    unsetenv("DISPLAY"); // the editor picture on a private server

    const std::vector<FullDiskCase> fromTheStart = {
        {{"--save-preset", "@p.fxp"}, "p.fxp"},
        {{"--save-preset", "@b.fxb"}, "b.fxb"},
        {{"--save-program-chunk", "@p.bin"}, "p.bin"},
        {{"--save-bank-chunk", "@b.bin"}, "b.bin"},
        {{"--plot", "@plot.png"}, "plot.png"},
        {{"--editor-picture", "@editor.png"}, "editor.png"},
        {{"-i", "%short.wav", "-o", "@out.wav"}, "out.wav"},
        {{"-i", "%short.wav", "-o", "@out.flac"}, "out.flac"},
    };
    for (const FullDiskCase& c : fromTheStart) {
        expectRefusal(runHost(resolved(c.arguments, full, inputs)), full.file(c.target));
        EXPECT_EQ(std::set<std::string>{"filler"}, full.entries()) << c.target;
    }
    // The audio fills the roomier disk in the middle of the writing.
    for (const char* name : {"big.wav", "big.flac"}) {
        const std::string target = roomy.file(name);
        expectRefusal(runHost({"-i", inputs.path("long.wav"), "-o", target}), target);
        EXPECT_TRUE(roomy.entries().empty()) << name;
    }
}
