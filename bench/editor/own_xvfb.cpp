/*
 * Starts a private Xvfb that picks its own free display number. The server writes that number back
 * through a pipe, and DISPLAY is set to it. The destructor terminates and reaps the server.
 */
#include "bench/editor/own_xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The digits the server writes, or -1 when it writes nothing within ten seconds or dies.
int readDisplayNumber(int fd) {
    std::string text;
    char c = 0;
    pollfd waiting{fd, POLLIN, 0};
    // Each byte gets up to ten seconds, and reading stops at a newline, end of file or error.
    while (poll(&waiting, 1, 10000) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        text += c;
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::atoi(text.c_str());
}

} // namespace

OwnXvfb::OwnXvfb() {
    int reported[2];
    if (pipe(reported) != 0) return;
    server_ = fork();
    if (server_ == 0) {
        close(reported[0]);
        // The server's start-up chatter would mix with the benchmark's table.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        const std::string fd = std::to_string(reported[1]);
        // With -displayfd, Xvfb picks a free display and writes its number to that descriptor.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        // Reached only when exec fails.
        _exit(127);
    }
    // With the parent's write end closed, the read sees end of file once the child exits.
    close(reported[1]);
    if (server_ > 0) display_ = readDisplayNumber(reported[0]);
    close(reported[0]);
    if (display_ >= 0)
        setenv("DISPLAY", (":" + std::to_string(display_)).c_str(), 1);
    else
        std::fprintf(stderr, "Xvfb did not start within 10 seconds\n");
}

OwnXvfb::~OwnXvfb() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
}
