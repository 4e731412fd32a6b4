/*
 * Opens the X connection the editor is drawn on. It uses the user's display when DISPLAY opens.
 * Otherwise it spawns Xvfb, reads its display number back through a pipe and writes it into
 * DISPLAY, so later connections reach the same server. The constructor taking an option name
 * refuses instead of starting a server. The destructor closes the connection before stopping the
 * server.
 */
#include "tools/host/x_session.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tools/host/host_error.h"
#include "tools/host/interruptions.h"

extern char** environ;

namespace {
// Xvfb writes its display number to this descriptor once it accepts connections.
std::string readDisplayNumber(int fd, int waitMilliseconds) {
    std::string number;
    pollfd ready{fd, POLLIN, 0};
    while (poll(&ready, 1, waitMilliseconds) > 0) {
        char text[16];
        const ssize_t got = read(fd, text, sizeof text);
        if (got <= 0) break;
        number.append(text, size_t(got));
        if (number.find('\n') != std::string::npos) break;
    }
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r'))
        number.pop_back();
    return number;
}
} // namespace

XSession::XSession() {
    // A display that is set but will not open falls back to the private server instead of failing.
    if (std::getenv("DISPLAY")) connection = XOpenDisplay(nullptr);
    if (!connection) startPrivateServer();
}

XSession::XSession(const char* option) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        throw HostError(std::string(option) + " needs an X display, and DISPLAY is not set");
    connection = XOpenDisplay(nullptr);
    if (!connection)
        throw HostError(std::string(option) + ": cannot open the X display '" + name + "'");
}

XSession::~XSession() {
    if (connection) XCloseDisplay(connection);
    stopPrivateServer();
}

void XSession::startPrivateServer() {
    int report[2];
    if (pipe(report) != 0) throw HostError("cannot start an X server for the editor picture");
    const std::string fd = std::to_string(report[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          "1024x1024x24", "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, report[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    const int failed =
        posix_spawnp(&server, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child keeps its inherited write end. Closing ours means a server that dies without
    // writing ends the read at end of file instead of waiting out the timeout.
    close(report[1]);
    if (!failed) registerChildProcess(server);
    if (failed) {
        close(report[0]);
        server = -1;
        throw HostError("no X display to draw the editor on, and Xvfb could not be started");
    }
    const std::string number = readDisplayNumber(report[0], 10000);
    close(report[0]);
    if (number.empty()) {
        stopPrivateServer();
        throw HostError("the private X server for the editor picture did not start");
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    connection = XOpenDisplay(nullptr);
    if (!connection) {
        stopPrivateServer();
        throw HostError("cannot connect to the private X server for the editor picture");
    }
}

void XSession::stopPrivateServer() {
    // server is -1 before any start and after every stop, so a repeated stop, or the destructor
    // after a failed start, does nothing.
    if (server <= 0) return;
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    forgetChildProcess();
    server = -1;
}
