// Ending a run on SIGINT, SIGTERM or SIGHUP. Outputs are written to files without a name where
// the system allows it, which vanish with the process whatever ends it; what is left to tidy is
// registered here: named temporary files (on file systems without unnamed files) and a private
// X server. The handler removes and stops those, says on stderr that the run was interrupted
// and ends the process by the same signal, so the caller sees how it ended.
#pragma once

#include <sys/types.h>

#include <string>

// Installs the handler; `toolName` starts its message.
void catchInterruptions(const char* toolName);

// From here on the three signals wait on this thread: the run completes what it is doing
// (placing its outputs) and ends as it would have, and a signal that arrives meanwhile is
// dropped with it. Threads started while they wait inherit the waiting, and never take them.
void holdInterruptions();
// Lets them through again on this thread; one that came meanwhile ends the run now.
void releaseInterruptions();

// From here on the handler's message says that outputs of unfinished work were not written,
// rather than that no output was: a batch places each file as it is done.
void noteOutputsPlaced();

// A file that the handler removes, however many there are, registered before it is made, as it
// must be when several threads make them: the handler waits for files begun and not yet made
// before its last look. Answers a slot (call temporaryFileMade once the file is made or failed,
// and forgetTemporaryFile when it is gone or placed), -1 for a path too long to hold (then the
// file is removed only by the normal path), or kRunEnding when the run is ending (make
// nothing). Any thread may call these.
constexpr int kRunEnding = -2;
int beginTemporaryFile(const std::string& path);
void temporaryFileMade();
void forgetTemporaryFile(int slot);

// A child process that the handler stops (SIGTERM); one at a time.
void registerChildProcess(pid_t child);
void forgetChildProcess();
