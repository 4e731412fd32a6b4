#include "tools/host/design/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tools/host/outputs/interruptions.h"
#include "tools/host/run/host_error.h"

namespace {
// A display that takes the connection and then never answers must not hold the run for ever.
constexpr auto kConnectWait = std::chrono::seconds(5);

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

// XOpenDisplay on a thread of its own, given up after kConnectWait; a thread still waiting then
// is left behind, and the process ends at once after saying so (AbandonedCallError). Null when the
// server refused the connection.
Display* openDisplayInTime(const std::string& name) {
    struct Attempt {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        Display* display = nullptr;
    };
    auto attempt = std::make_shared<Attempt>();
    std::thread([attempt, name] {
        Display* display = XOpenDisplay(name.c_str());
        const std::lock_guard<std::mutex> lock(attempt->mutex);
        attempt->display = display;
        attempt->done = true;
        attempt->finished.notify_one();
    }).detach();
    std::unique_lock<std::mutex> lock(attempt->mutex);
    if (!attempt->finished.wait_for(lock, kConnectWait, [&] { return attempt->done; }))
        throw AbandonedCallError("the X display '" + name + "' does not answer (waited " +
                                 std::to_string(kConnectWait.count()) + " s)");
    return attempt->display;
}

// The child's side of starting Xvfb, between fork and exec, where only calls that are safe
// after a fork may be made: it ends with the tool however the tool ends, and holds none of the
// caller's streams, so a pipe the caller reads ends when the tool does.
constexpr int kReportDescriptor = 3;

[[noreturn]] void becomeServer(pid_t tool, int report, const char* const argv[]) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != tool) _exit(127); // the tool ended before the line above
    const int nothing = open("/dev/null", O_RDWR);
    if (nothing >= 0) {
        for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            dup2(nothing, stream);
    }
    // Only the report's descriptor stays open, as the one after the three streams.
    if (report != kReportDescriptor) dup2(report, kReportDescriptor);
    closefrom(kReportDescriptor + 1);
    execvp("Xvfb", const_cast<char* const*>(argv));
    _exit(127);
}
} // namespace

XSession::XSession() {
    const char* name = std::getenv("DISPLAY");
    if (name && *name) connection = openDisplayInTime(name);
    if (!connection) startPrivateServer();
}

XSession::XSession(const char* option) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        throw HostError(std::string(option) + " needs an X display, and DISPLAY is not set");
    connection = openDisplayInTime(name);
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
    const std::string fd = std::to_string(kReportDescriptor);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          "1024x1024x24", "-nolisten",  "tcp",      nullptr};
    const pid_t tool = getpid();
    server = fork();
    if (server == 0) becomeServer(tool, report[1], argv);
    close(report[1]);
    if (server < 0) {
        close(report[0]);
        throw HostError("no X display to draw the editor on, and Xvfb could not be started");
    }
    registerChildProcess(server);
    const std::string number = readDisplayNumber(report[0], 10000);
    close(report[0]);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        stopPrivateServer();
        throw HostError("the private X server for the editor picture did not start");
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    connection = openDisplayInTime(":" + number);
    if (!connection) {
        stopPrivateServer();
        throw HostError("cannot connect to the private X server for the editor picture");
    }
}

void XSession::stopPrivateServer() {
    if (server <= 0) return;
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    forgetChildProcess();
    server = -1;
}
