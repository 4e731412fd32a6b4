// A connection to an X server for the editor: the user's display when there is one, otherwise,
// for a picture, a private Xvfb server started for this run and stopped with it. The effect
// opens its own connection through DISPLAY, so both meet on the same server.
#pragma once

#include <sys/types.h>

#include <X11/Xlib.h>

class XSession {
  public:
    // Throws HostError when neither the user's display nor a private server can be reached.
    XSession();
    // The user's display only, for a window the user works in; throws HostError, its message
    // starting with `option`, when DISPLAY is not set or cannot be reached.
    explicit XSession(const char* option);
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
