#pragma once

// Starts a real launcher executable as a child process with a controlled environment,
// umask and process group, and collects what it and its child write.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace launcher_test {

struct LaunchOptions {
    std::vector<std::string> args;                         // after argv[0]
    std::optional<std::string> argv0;                      // default: the launcher path
    std::optional<std::string> tmpdir;                     // nullopt: TMPDIR unset
    std::map<std::string, std::optional<std::string>> env; // nullopt: unset
    mode_t umask = 022;
    std::string cwd;
    bool ownProcessGroup = false;
    // Runs in the forked process just before it executes the launcher (whose process id
    // is then getpid()).
    std::function<void()> beforeExec;
};

struct LaunchResult {
    int exitCode = -1;  // -1 when ended by a signal
    int termSignal = 0; // the signal that ended it, or 0
    std::string out;
    std::string err;
    double seconds = 0; // from start to end

    // Values of "key<TAB>value" lines of the probe.
    std::string field(const std::string& key) const;
    std::vector<std::string> fields(const std::string& key) const;
    std::optional<std::string> env(const std::string& name) const;
};

class RunningLauncher {
public:
    RunningLauncher(const std::string& launcher, const LaunchOptions& options);
    ~RunningLauncher();
    RunningLauncher(const RunningLauncher&) = delete;
    RunningLauncher& operator=(const RunningLauncher&) = delete;

    pid_t pid() const { return m_pid; }
    // Reads standard output until it holds `text`; false after the timeout or at its end.
    bool waitForOutput(const std::string& text, int timeoutMs = 20000);
    // Waits for the end (SIGKILL to the whole group after the timeout) and collects.
    LaunchResult finish(int timeoutMs = 30000);

private:
    bool pump(int timeoutMs);

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    std::string m_outText;
    std::string m_errText;
    double m_started = 0;
    bool m_finished = false;
};

LaunchResult runLauncher(const std::string& launcher, const LaunchOptions& options);

double monotonicSeconds();

// Entries named onefile_* in a directory.
std::vector<std::string> unpackDirectories(const std::string& directory);

// A fresh directory below /tmp, removed with everything in it at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace launcher_test
