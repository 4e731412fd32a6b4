// The tool reads, processes and writes on threads of their own. A failure on the reading or
// the writing side in the middle of a file must still end the run as any other failure does:
// one line on stderr, a non-zero exit, and no output, neither whole nor partial.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "tests/tools/audio_fixtures.h"
#include "tests/tools/scratch_folder.h"
#include "tests/tools/tool_runner.h"

namespace {
std::vector<std::string> namesIn(const ScratchFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path("")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void expectRefusedWithoutOutput(const ToolRun& run, const ScratchFolder& folder,
                                const std::vector<std::string>& inputs, const std::string& says) {
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos, run.err.find(says)) << run.err;
    EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
    EXPECT_EQ(inputs, namesIn(folder));
}

// While alive, files this process and its children write may grow to `bytes` only; a write
// beyond fails (the signal the kernel would send instead is ignored).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

  private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};
} // namespace

TEST(HostPipeline, AWriteFailingInTheMiddleLeavesNoOutput) {
    ScratchFolder folder;
    // Six seconds of stereo float: about 2.3 MB to write, many runs of frames past the limit.
    writeAudio(folder.path("in.wav"), sineTone(440, 48000, 2, 6.0, true));
    ToolRun run;
    {
        const FileSizeLimit limit(512 * 1024);
        run = runHost({"-i", folder.path("in.wav"), "-o", folder.path("out.wav")});
    }
    expectRefusedWithoutOutput(run, folder, {"in.wav"}, "cannot write");
}

TEST(HostPipeline, AnInputDamagedInTheMiddleLeavesNoOutput) {
    ScratchFolder folder;
    AudioData input = sineTone(440, 48000, 2, 6.0, true);
    input.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    writeAudio(folder.path("in.flac"), input);
    // The stream's middle overwritten: the decoder meets frames it cannot read.
    const auto size = std::filesystem::file_size(folder.path("in.flac"));
    std::fstream file(folder.path("in.flac"), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(size / 2));
    file << std::string(size / 4, '\xA5');
    file.close();
    const ToolRun run = runHost({"-i", folder.path("in.flac"), "-o", folder.path("out.wav")});
    expectRefusedWithoutOutput(run, folder, {"in.flac"}, "in.flac");
}
