// A connection to an X server for drawing the editor: the user's display when there is one,
// otherwise a private Xvfb server started for this run and stopped with it. The effect opens
// its own connection through DISPLAY, so both meet on the same server.
#pragma once

#include <sys/types.h>

#include <X11/Xlib.h>

class XSession {
  public:
    // Throws HostError when neither the user's display nor a private server can be reached.
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    Display* display() const { return connection; }

  private:
    void startPrivateServer();
    void stopPrivateServer();

    Display* connection = nullptr;
    pid_t server = -1;
};
