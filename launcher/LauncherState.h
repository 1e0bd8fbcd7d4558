#pragma once

// Process-wide state of the launcher. The launcher is a small single-threaded program
// written as plain procedures over these fixed buffers; nothing here is allocated.

#include <csignal>
#include <sys/types.h>

namespace launcher {

constexpr unsigned pathCapacity = 4096;     // every path: at most 4095 characters
constexpr unsigned nameCapacity = 1024;     // entry names, link targets, token names
constexpr unsigned stagingCapacity = 32768; // one piece of file content in transit

// The per-run directory that receives the payload.
extern char unpackDirectory[pathCapacity];
// Set once the payload header has been accepted; from then on a cleanup removes
// unpackDirectory.
extern bool unpackStarted;
// The child's process id (0 = no child) and whether it has been reaped already.
extern pid_t childPid;
extern bool childReaped;
// Full path of the first payload entry: the program that is executed.
extern char programPath[pathCapacity];
// Set by the signal handler; the main flow runs the cleanup when it sees it.
extern volatile sig_atomic_t terminationPending;

// The target of /proc/self/exe, read once and cached (cut at 4095 bytes). Aborts when
// the link cannot be read.
const char* ownExecutablePath();
// Test hook: replaces the cached own path.
void setOwnExecutablePathForTesting(const char* path);

} // namespace launcher
