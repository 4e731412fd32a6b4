/*
 * Starts the built host as a child process, with stdin from /dev/null and stdout and stderr sent
 * to files in the run's own scratch folder, then waits for it and reads those files back into a
 * ToolRun. StartedTool owns the child: finish reaps it and sets the pid to -1, and the destructor
 * kills and reaps only a child not yet finished. runTool runs to completion, runHost does the same
 * with --plugin first, and startHost hands back a run still going.
 */
#include "tests/tools/tool_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace {
std::vector<std::string> withPlugin(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{"--plugin", TARVIC_PLUGIN_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
}
} // namespace

StartedTool::StartedTool(const std::vector<std::string>& arguments, const ToolLaunch& launch) {
    const std::string outPath =
        launch.standardOutput.empty() ? streams.path("stdout") : launch.standardOutput;
    const std::string errPath = streams.path("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Wrapper words come first, so argv[0] is the wrapper when there is one, found on PATH by
    // posix_spawnp.
    std::vector<std::string> words = launch.wrapper;
    words.push_back(TARVIC_HOST_PATH);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into words, which must stay alive until the spawn call returns.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // posix_spawnp returns an error number rather than setting errno; child holds a pid only when
    // it returns zero.
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    standardOutputRead = launch.standardOutput.empty();
    if (failed) throw std::runtime_error("cannot start " TARVIC_HOST_PATH);
}

StartedTool::~StartedTool() {
    if (child <= 0) return;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

bool StartedTool::running() const {
    siginfo_t info{};
    // WNOWAIT leaves the child unreaped so finish can still collect its status; si_pid stays 0
    // while it has not exited.
    return waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

ToolRun StartedTool::finish() {
    int status = 0;
    waitpid(child, &status, 0);
    child = -1;
    ToolRun run;
    // A run killed by SIGKILL, signal 9, reads 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = standardOutputRead ? readText(streams.path("stdout")) : "";
    run.err = readText(streams.path("stderr"));
    return run;
}

ToolRun runTool(const std::vector<std::string>& arguments) {
    return StartedTool(arguments).finish();
}

ToolRun runHost(const std::vector<std::string>& arguments) {
    return runTool(withPlugin(arguments));
}

std::unique_ptr<StartedTool> startHost(const std::vector<std::string>& arguments,
                                       const ToolLaunch& launch) {
    return std::make_unique<StartedTool>(withPlugin(arguments), launch);
}
