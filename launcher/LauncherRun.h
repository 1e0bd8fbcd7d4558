#pragma once

// The launcher's run sequence: environment protocol, unpacking, running and supervising
// the child, cleanup.

namespace launcher {

// The whole run; returns the launcher's exit status. `payloadEnd` (the end of the
// embedded data, as the linker placed it) only serves to map the stream's pages ahead of
// the extraction; the stream itself is read up to its end marker.
int launcherMain(int argc, char** argv, const unsigned char* payloadStream,
                 const unsigned char* payloadEnd);

// Waits up to 5 s (25 polls 200 ms apart) for a still running child, then sends it
// SIGKILL; removes unpackDirectory once unpacking has started. Safe to run repeatedly.
void launcherCleanup();

// Removes a directory tree without following symbolic links. 0 on success.
int removeDirectoryTree(const char* path);

// Handler for SIGINT, SIGQUIT and SIGTERM: only records the signal. The main flow keeps
// these signals blocked while it works and runs the cleanup itself at safe points, so no
// file operation, allocation or message is ever interrupted by the cleanup.
void onTerminationSignal(int signalNumber);

// A safe point: lets pending termination signals in and runs the cleanup for them.
void handlePendingTermination();

// Writes "<message>: <strerror(errorNumber)>" and a newline to standard error.
void printErrorWithReason(const char* message, int errorNumber);

} // namespace launcher
