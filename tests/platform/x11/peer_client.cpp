// Another X program for the tests: its own connection and window, served by its own thread.
#include "tests/platform/x11/peer_client.h"

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace x11_test {
namespace {

// Counts errors on any peer's connection; atomic because the handler runs on whichever thread made
// the failing call, and the test's thread reads it through sourceErrors.
std::atomic<unsigned long> errorsOnSources{0};
// The handler in place when the first peer installed ours; errors on connections that are no
// peer's go to it.
XErrorHandler handlerBefore = nullptr;
std::mutex sourceDisplaysMutex;
// The connections of the peers alive now: each constructor adds its own and each destructor
// removes it, under sourceDisplaysMutex, since the handler may look them up from any peer's
// thread.
std::vector<Display*> sourceDisplays;

bool isSourceDisplay(Display* display) {
    std::lock_guard<std::mutex> lock(sourceDisplaysMutex);
    return std::find(sourceDisplays.begin(), sourceDisplays.end(), display) != sourceDisplays.end();
}

// Answers 0 for a peer's connection, so the error is only counted; with no earlier handler, errors
// elsewhere are dropped as well.
int countSourceErrors(Display* display, XErrorEvent* error) {
    if (isSourceDisplay(display)) {
        ++errorsOnSources;
        return 0;
    }
    return handlerBefore ? handlerBefore(display, error) : 0;
}

void installErrorHandler() {
    static std::once_flag installed;
    // Installing only once matters: a second install would make handlerBefore our own handler, and
    // an error on another connection would then call countSourceErrors without end.
    std::call_once(installed, [] { handlerBefore = XSetErrorHandler(countSourceErrors); });
}

Display* openDisplay() {
    // Up to 20 tries 5 ms apart, about 100 ms in all, before the test fails with an exception.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr)) return display;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    throw std::runtime_error("no X server: run under run_with_xvfb.sh");
}

} // namespace

unsigned long sourceErrors() {
    return errorsOnSources;
}

PeerClient::PeerClient() {
    installErrorHandler();
    display_ = openDisplay();
    {
        std::lock_guard<std::mutex> lock(sourceDisplaysMutex);
        // Registered before the window is created, so errors from creating it already count as the
        // peer's.
        sourceDisplays.push_back(display_);
    }
    // The peer's 1x1 window, left unmapped here; as a child of the root it needs no parent of the
    // test's.
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
}

PeerClient::~PeerClient() {
    // The thread is joined before the connection closes, since run keeps calling Xlib on display_
    // until it returns.
    stop();
    XCloseDisplay(display_); // takes the window with it, if it is still there
    std::lock_guard<std::mutex> lock(sourceDisplaysMutex);
    // Removed only after XCloseDisplay, so errors reported while closing are still counted.
    sourceDisplays.erase(std::remove(sourceDisplays.begin(), sourceDisplays.end(), display_),
                         sourceDisplays.end());
}

void PeerClient::start() {
    // Makes the server take the constructor's requests on this thread before the peer's thread
    // starts using the connection.
    XSync(display_, False);
    thread_ = std::thread([this] { run(); });
}

void PeerClient::stop() {
    // Stop without start, or a second stop, does nothing, so both a derived destructor and this
    // one may call it.
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // run returns only once the queue is empty, so commands posted before stop still run.
        stopping_ = true;
    }
    thread_.join();
}

Atom PeerClient::atom(const std::string& name) {
    return XInternAtom(display_, name.c_str(), False);
}

XEvent PeerClient::selectionNotify(const XSelectionRequestEvent& request, Atom property) {
    XEvent notify{};
    XSelectionEvent& answer = notify.xselection;
    answer.type = SelectionNotify;
    answer.requestor = request.requestor;
    answer.selection = request.selection;
    answer.target = request.target;
    answer.time = request.time;
    answer.property = property;
    return notify;
}

// Each pass runs at most one queued command; only with none queued does it serve the pending
// events and then wait up to 2 ms on the socket.
void PeerClient::run() {
    for (;;) {
        std::function<void()> command;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_ && commands_.empty()) return;
            if (!commands_.empty()) {
                command = std::move(commands_.front());
                commands_.pop_front();
            }
        }
        if (command) {
            command();
            // Syncing before counting the command done means its requests have reached the server,
            // and any error from them has been counted, by the time onPeerThread returns.
            XSync(display_, False);
            std::lock_guard<std::mutex> lock(mutex_);
            ++commandsDone_;
            changed_.notify_all();
            continue;
        }
        // XPending flushes and reads what the socket holds; serve is only ever called on this
        // thread.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            serve(event);
        }
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        // Posting a command does not wake poll, so this 2 ms timeout bounds how long a new command
        // or a stop waits to be seen.
        poll(&connection, 1, 2);
    }
}

void PeerClient::onPeerThread(const std::function<void()>& command) {
    std::unique_lock<std::mutex> lock(mutex_);
    commands_.push_back(command);
    // Commands run in the order posted, so the call whose command was posted third returns once
    // commandsDone_ reaches 3. Called from inside a command it would wait for ever, because run is
    // busy running that command.
    const size_t mine = ++commandsPosted_;
    changed_.wait(lock, [&] { return commandsDone_ >= mine; });
}

} // namespace x11_test
