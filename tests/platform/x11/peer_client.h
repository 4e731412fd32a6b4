// Another X program for the tests: its own connection and a window of its own, served by a
// thread of its own. Our code waits for other programs' answers from inside its dispatch, on the
// test's thread, so the other side must answer on another one. The drag source and the
// selection peer are built on it.
#pragma once

#include "platform/x11/xlib.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace x11_test {

class PeerClient {
  public:
    PeerClient(const PeerClient&) = delete;
    PeerClient& operator=(const PeerClient&) = delete;

    ::Window window() const { return window_; }

  protected:
    PeerClient();
    virtual ~PeerClient();

    // Starts the thread that serves the window's events; the last step of a constructor.
    void start();
    // Ends it; the first step of a destructor, before what `serve` uses goes.
    void stop();
    // Runs `command` on the peer's thread and waits for it.
    void onPeerThread(const std::function<void()>& command);
    // An event for the peer, on its thread.
    virtual void serve(const XEvent& event) = 0;
    Atom atom(const std::string& name);
    // The owner's answer to `request`, saying the data is in `property` (None: refused).
    static XEvent selectionNotify(const XSelectionRequestEvent& request, Atom property);

    Display* display_;
    ::Window window_;
    std::mutex mutex_; // guards what the test's thread and the peer's thread share

  private:
    void run();

    std::condition_variable changed_;
    std::deque<std::function<void()>> commands_;
    size_t commandsDone_ = 0;
    size_t commandsPosted_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// Errors on connections of the tests' peers are counted here instead of ending the process
// (their windows' partners may be gone); errors elsewhere go to the handler that was there
// before. Installed by the first peer, so a plug-in that installs its own later passes them on.
unsigned long sourceErrors();

} // namespace x11_test
