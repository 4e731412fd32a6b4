// An Xvfb server of the benchmark's own: started with -displayfd so that the server picks a free
// display number and reports it once it takes connections, DISPLAY set to it, and the server
// stopped when this object goes.
#pragma once

#include <sys/types.h>

class OwnXvfb {
  public:
    OwnXvfb();
    ~OwnXvfb();
    OwnXvfb(const OwnXvfb&) = delete;
    OwnXvfb& operator=(const OwnXvfb&) = delete;

    bool running() const { return display_ >= 0; }

  private:
    pid_t server_ = -1;
    int display_ = -1;
};
