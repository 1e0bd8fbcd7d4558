/*
 * Defines the launcher's process-wide buffers and flags, and caches the executable's own path.
 * ownExecutablePath reads /proc/self/exe on its first call, and the test hook fills that cache so
 * later calls skip the read.
 */
#include "LauncherState.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace launcher {

char unpackDirectory[pathCapacity];
bool unpackStarted = false;
pid_t childPid = 0;
bool childReaped = false;
char programPath[pathCapacity];
volatile sig_atomic_t terminationPending = 0;

namespace {
char ownPath[pathCapacity];
bool ownPathKnown = false;
} // namespace

const char* ownExecutablePath() {
    if (!ownPathKnown) {
        memset(ownPath, 0, sizeof ownPath);
        // readlink writes no terminator; the zeroed buffer and the size minus one keep one in
        // place.
        if (readlink("/proc/self/exe", ownPath, sizeof ownPath - 1) < 0)
            abort();
        ownPathKnown = true;
    }
    return ownPath;
}

void setOwnExecutablePathForTesting(const char* path) {
    memset(ownPath, 0, sizeof ownPath);
    strncpy(ownPath, path, sizeof ownPath - 1);
    ownPathKnown = true;
}

} // namespace launcher
