/*
 * Runs the launcher from start to finish. launcherMain resets per-run environment variables,
 * expands the unpack directory, blocks termination signals, checks and unpacks the attached
 * payload, then forks. The child executes programPath and the parent supervises it until it ends.
 * Signal handlers only set terminationPending. The main flow acts on it at safe points, where
 * launcherCleanup waits for or kills the child and removes the unpack directory. childPid,
 * childReaped, unpackStarted, unpackDirectory and terminationPending carry the state between these
 * steps.
 */
#include "LauncherRun.h"

#include "LauncherState.h"
#include "PathTemplate.h"
#include "PayloadUnpacker.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace launcher {

namespace {

constexpr const char* unpackTemplate = "{TEMP}/onefile_{PID}_{TIME_US}_{RANDOM}";

// The three termination signals plus SIGCHLD, which wakes the wait for the child.
sigset_t launcherSignals;
// The mask the launcher was started with; the child gets it back before it executes.
sigset_t originalMask;
// The mask during the wait for the child: the original one with SIGCHLD open.
sigset_t waitMask;

// Does nothing, but having a handler makes SIGCHLD interrupt sigsuspend, which it would not do
// under the default action of ignoring it.
void onChildEvent(int) {}

void installSignalHandlers() {
    sigemptyset(&launcherSignals);
    sigaddset(&launcherSignals, SIGINT);
    sigaddset(&launcherSignals, SIGQUIT);
    sigaddset(&launcherSignals, SIGTERM);
    sigaddset(&launcherSignals, SIGCHLD);
    // Blocks all four before installing the handlers and saves the starting mask, so no signal can
    // run a handler before the first safe point.
    sigprocmask(SIG_BLOCK, &launcherSignals, &originalMask);
    waitMask = originalMask;
    sigdelset(&waitMask, SIGCHLD);

    struct sigaction action;
    memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = onTerminationSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGQUIT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    action.sa_handler = onChildEvent;
    // With SA_NOCLDSTOP, stopping or continuing the child sends no SIGCHLD, so only its
    // termination wakes the wait.
    action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigaction(SIGCHLD, &action, nullptr);
}

// Runs in the forked child before exec, so the program starts with default actions and the
// launcher's original mask, not with termination signals blocked.
void restoreSignalsForChild() {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    action.sa_handler = SIG_DFL;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGQUIT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGCHLD, &action, nullptr);
    sigprocmask(SIG_SETMASK, &originalMask, nullptr);
}

void setVariable(const char* name, const char* value) {
    if (setenv(name, value, 1) != 0)
        abort();
}

void setOwnDirectoryVariable() {
    char directory[pathCapacity];
    strcpy(directory, ownExecutablePath());
    char* slash = strrchr(directory, '/');
    // Example: "/opt/app/run" gives "/opt/app", "/run" gives "/", and a bare "run" gives ".".
    if (slash == nullptr)
        strcpy(directory, ".");
    else if (slash == directory)
        directory[1] = '\0';
    else
        *slash = '\0';
    setVariable("VESKAR_ONEFILE_DIRECTORY", directory);
}

[[noreturn]] void executeProgram(char** argv) {
    restoreSignalsForChild();
    char* fallbackArgv[2] = {nullptr, nullptr};
    if (argv[0] == nullptr)
        argv = fallbackArgv; // started with an empty argument vector
    // The child always sees the launcher's own path as argv[0]. The name it was invoked under
    // travels in VESKAR_ORIGINAL_ARGV0.
    argv[0] = const_cast<char*>(ownExecutablePath());
    int error = 0;
    // ETXTBSY means the file is still open for writing, so exec is retried up to 10 times, 100 ms
    // apart. Any other error stops at once.
    for (int attempt = 0; attempt < 10; ++attempt) {
        execv(programPath, argv);
        error = errno;
        if (error != ETXTBSY)
            break;
        usleep(100000);
    }
    printErrorWithReason("Error, couldn't launch child (exec)", error);
    // _exit skips atexit handlers and stdio flushing, which belong to the parent's copy of the
    // process state.
    _exit(2);
}

int superviseChild() {
    for (;;) {
        if (terminationPending != 0) {
            terminationPending = 0;
            launcherCleanup();
        }
        // A cleanup triggered by a signal may have reaped the child already, and its status is
        // lost, so 0 is reported.
        if (childReaped)
            return 0; // the cleanup reaped it: its status is unknown
        int status = 0;
        pid_t result = waitpid(childPid, &status, WNOHANG);
        if (result == childPid) {
            childReaped = true;
            if (WIFSIGNALED(status))
                return 128 + WTERMSIG(status);
            return WEXITSTATUS(status);
        }
        if (result < 0) {
            if (errno == EINTR)
                continue;
            // ECHILD means there is no child left to wait for. Any other failure gives 2.
            return errno == ECHILD ? 0 : 2;
        }
        // Sleeps until SIGCHLD or a termination signal; no signal can slip in between
        // the poll above and this wait because both are blocked until here.
        sigsuspend(&waitMask);
    }
}

// Maps the stream's pages in one call instead of one page fault per 64 KiB during the
// extraction. Only a hint: failures change nothing.
void preparePayloadPages(const unsigned char* begin, const unsigned char* end) {
#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif
    const uintptr_t pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // madvise needs a page-aligned start, so begin is rounded down. With 4096-byte pages, 0x12345
    // becomes 0x12000 and the length grows by 0x345.
    uintptr_t first = reinterpret_cast<uintptr_t>(begin) & ~(pageSize - 1);
    size_t length = static_cast<size_t>(reinterpret_cast<uintptr_t>(end) - first);
    void* address = reinterpret_cast<void*>(first);
    // Where MADV_POPULATE_READ is rejected, MADV_WILLNEED is the weaker fallback. Neither result
    // is checked further.
    if (madvise(address, length, MADV_POPULATE_READ) != 0)
        madvise(address, length, MADV_WILLNEED);
}

} // namespace

void onTerminationSignal(int) {
    terminationPending = 1;
}

void handlePendingTermination() {
    // Restoring the original mask for a moment lets any pending termination signal run its
    // handler. Blocking again before reading the flag closes the window.
    sigprocmask(SIG_SETMASK, &originalMask, nullptr);
    sigprocmask(SIG_BLOCK, &launcherSignals, nullptr);
    if (terminationPending != 0) {
        terminationPending = 0;
        launcherCleanup();
    }
}

void printErrorWithReason(const char* message, int errorNumber) {
    fprintf(stderr, "%s: %s\n", message, strerror(errorNumber));
}

void launcherCleanup() {
    // Skipped when no child exists or it is already reaped, which keeps repeated calls harmless.
    if (childPid != 0 && !childReaped) {
        bool sendKill = false;
        int sleeps = 0;
        for (;;) {
            pid_t result = waitpid(childPid, nullptr, WNOHANG);
            // An interrupted waitpid is retried without counting as a sleep.
            if (result < 0 && errno == EINTR)
                continue;
            // ECHILD means the child is already gone, so it is treated as reaped.
            if (result == childPid || (result < 0 && errno == ECHILD)) {
                childReaped = true;
                break;
            }
            if (result < 0) {
                perror("waitpid");
                sendKill = true;
                break;
            }
            struct timespec pause = {0, 200 * 1000 * 1000};
            nanosleep(&pause, nullptr); // cut short or not, it counts as 200 ms
            if (++sleeps == 25) {
                sendKill = true;
                break;
            }
        }
        // SIGKILL is sent without waiting afterwards, so childReaped stays false.
        if (sendKill)
            kill(childPid, SIGKILL);
    }
    // unpackStarted is set before unpacking begins, so a partly filled directory is removed as
    // well.
    if (unpackStarted)
        removeDirectoryTree(unpackDirectory);
}

int removeDirectoryTree(const char* path) {
    DIR* directory = opendir(path);
    if (directory == nullptr)
        return -1;
    size_t pathLength = strlen(path);
    while (const struct dirent* entry = readdir(directory)) {
        const char* name = entry->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        // Room for path, the '/', name and the terminating NUL, hence +2.
        size_t size = pathLength + strlen(name) + 2;
        char* childPath = static_cast<char*>(malloc(size));
        if (childPath == nullptr) {
            fputs("Error, couldn't allocate memory.\n", stdout);
            exit(2);
        }
        snprintf(childPath, size, "%s/%s", path, name);
        struct stat status;
        // lstat does not follow symbolic links, so a link to a directory is unlinked as a link and
        // never descended into.
        if (lstat(childPath, &status) != 0) {
            free(childPath);
            closedir(directory);
            return -1;
        }
        int result = S_ISDIR(status.st_mode) ? removeDirectoryTree(childPath) : unlink(childPath);
        free(childPath);
        if (result != 0) {
            closedir(directory);
            return result;
        }
    }
    closedir(directory);
    rmdir(path);
    return 0;
}

int launcherMain(int argc, char** argv, const unsigned char* payloadStream,
                 const unsigned char* payloadEnd) {
    // Every run draws new per-run values.
    unsetenv("VESKAR_ONEFILE_START");
    unsetenv("VESKAR_ONEFILE_TIME_US");
    unsetenv("VESKAR_ONEFILE_RANDOM");
    char pidText[32];
    snprintf(pidText, sizeof pidText, "%ld", static_cast<long>(getpid()));
    setVariable("VESKAR_ONEFILE_PARENT", pidText);

    // The unpack directory name comes from the template's placeholders. A failed expansion aborts
    // before any signal setup or unpacking.
    if (!expandPathTemplate(unpackDirectory, unpackTemplate, sizeof unpackDirectory)) {
        fprintf(stderr, "Error, couldn't runtime expand spec '%s'.\n", unpackTemplate);
        abort();
    }

    installSignalHandlers();
    // First safe point: a termination signal that arrived during setup is handled here, before the
    // payload is touched.
    handlePendingTermination();

    if (!checkPayloadHeader(payloadStream)) {
        fputs("Error, couldn't find attached data header.\n", stdout);
        exit(2);
    }
    // From here on, any cleanup also removes unpackDirectory.
    unpackStarted = true;
    preparePayloadPages(payloadStream, payloadEnd);
    unpackPayload();

    setOwnDirectoryVariable();
    setVariable("VESKAR_ORIGINAL_ARGV0", argc > 0 && argv[0] != nullptr ? argv[0] : "");
    // Second safe point, so a signal during unpacking stops the run before a child is forked.
    handlePendingTermination();

    // Flushing before fork keeps buffered output from being written twice, once by each process.
    fflush(stdout);
    pid_t pid = fork();
    if (pid < 0) {
        int error = errno;
        // The cleanup removes the unpacked files before the launcher exits with status 2.
        launcherCleanup();
        printErrorWithReason("Error, couldn't launch child (fork)", error);
        exit(2);
    }
    if (pid == 0)
        executeProgram(argv);
    // Set only in the parent after a successful fork. Until then, a cleanup finds childPid 0 and
    // skips the wait.
    childPid = pid;

    int status = superviseChild();
    // If supervision ended with the child reaped, this only removes the unpack directory.
    // Otherwise it first waits for the child or kills it.
    launcherCleanup();
    return status;
}

} // namespace launcher
