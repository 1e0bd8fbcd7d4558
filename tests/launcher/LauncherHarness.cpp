/*
 * Runs a launcher executable in a forked child with a chosen environment, umask, working directory
 * and optional process group, and collects its standard output and error through two close-on-exec
 * pipes. RunningLauncher owns the child pid and the read ends of both pipes. pump polls those
 * pipes and appends what it reads to two text buffers. waitForOutput and finish call pump in a
 * loop until a monotonic deadline, and finish then reaps the child and turns its wait status into
 * a LaunchResult, which splits the output into tab-separated key lines. TempDir and
 * unpackDirectories give each test a private directory and a way to look for leftover onefile_
 * entries in it.
 */
#include "LauncherHarness.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace launcher_test {

// Monotonic time is unaffected by changes to the wall clock; 2 s plus 500000000 ns gives 2.5.
double monotonicSeconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// An absent key and an empty value both give an empty string here; use fields or env to tell them
// apart.
std::string LaunchResult::field(const std::string& key) const {
    auto all = fields(key);
    return all.empty() ? std::string() : all.front();
}

// A line matches only when it starts with the key and a tab, so key "arg" never matches an
// "args\t..." line.
std::vector<std::string> LaunchResult::fields(const std::string& key) const {
    std::vector<std::string> values;
    std::string prefix = key + "\t";
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        // A final line with no newline is still examined; end + 1 then passes the size and the
        // loop stops.
        if (end == std::string::npos)
            end = out.size();
        std::string line = out.substr(start, end - start);
        if (line.compare(0, prefix.size(), prefix) == 0)
            values.push_back(line.substr(prefix.size()));
        start = end + 1;
    }
    return values;
}

std::optional<std::string> LaunchResult::env(const std::string& name) const {
    // Comparing the name together with "=" keeps "PATH" from matching "PATHX=..."; the first match
    // wins, and a missing variable gives nullopt rather than "".
    for (const std::string& entry : fields("env"))
        if (entry.compare(0, name.size() + 1, name + "=") == 0)
            return entry.substr(name.size() + 1);
    return std::nullopt;
}

RunningLauncher::RunningLauncher(const std::string& launcher, const LaunchOptions& options) {
    std::vector<std::string> environment;
    // Inherited entries are kept except TMPDIR and any name listed in options.env, so a nullopt
    // value there leaves the variable unset in the child.
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (name == "TMPDIR" || options.env.count(name) != 0)
            continue;
        environment.push_back(entry);
    }
    if (options.tmpdir)
        environment.push_back("TMPDIR=" + *options.tmpdir);
    for (const auto& [name, value] : options.env)
        if (value)
            environment.push_back(name + "=" + *value);

    std::vector<std::string> args;
    // This only changes argv[0]; execv is still given the launcher path.
    args.push_back(options.argv0.value_or(launcher));
    args.insert(args.end(), options.args.begin(), options.args.end());

    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        abort();
    // The clock starts before fork, so the reported seconds include the child's setup.
    m_started = monotonicSeconds();
    m_pid = fork();
    if (m_pid == 0) {
        // setpgid is called in the child and again in the parent, so the group exists whichever
        // process runs first after fork.
        if (options.ownProcessGroup)
            setpgid(0, 0);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        umask(options.umask);
        // A failed chdir ends the child with status 120 before anything is executed; a failed
        // execv gives 127.
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0)
            _exit(120);
        // putenv keeps the pointer it is given, so the strings in environment must outlive the
        // exec; they do, because this copy lives until execv or _exit.
        clearenv();
        for (std::string& entry : environment)
            putenv(entry.data());
        // Runs after the environment is in place, so the hook can still change variables such as
        // TMPDIR.
        if (options.beforeExec)
            options.beforeExec();
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Start with default dispositions and an empty mask, like a shell would.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execv(launcher.c_str(), argv.data());
        _exit(127);
    }
    if (options.ownProcessGroup && m_pid > 0)
        setpgid(m_pid, m_pid);
    // Closing the parent's write ends lets reads reach end of file once the child and every
    // process that inherited the pipes have closed them.
    close(outPipe[1]);
    close(errPipe[1]);
    m_out = outPipe[0];
    m_err = errPipe[0];
}

RunningLauncher::~RunningLauncher() {
    // If finish never ran, the direct child is killed and reaped, so no zombie is left; its
    // process group is not signalled.
    if (!m_finished && m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0)
        close(m_out);
    if (m_err >= 0)
        close(m_err);
}

// Reads what is available; false when both pipes are at their end or nothing came in time.
bool RunningLauncher::pump(int timeoutMs) {
    struct pollfd fds[2];
    int count = 0;
    if (m_out >= 0)
        fds[count++] = {m_out, POLLIN, 0};
    if (m_err >= 0)
        fds[count++] = {m_err, POLLIN, 0};
    // With both pipes closed there is nothing to poll, so it sleeps at most 10 ms to keep the
    // callers' loops from spinning.
    if (count == 0) {
        usleep(static_cast<useconds_t>(std::min(timeoutMs, 10)) * 1000);
        return false;
    }
    int ready = poll(fds, static_cast<nfds_t>(count), timeoutMs);
    // A timeout gives false; an interrupted poll gives true, so callers keep looping.
    if (ready <= 0)
        return ready < 0 && errno == EINTR;
    for (int i = 0; i < count; ++i) {
        if (fds[i].revents == 0)
            continue;
        char buffer[65536];
        // Each ready pipe is read once per call, up to 64 KiB; any rest is picked up on the next
        // call.
        ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        bool isOut = fds[i].fd == m_out;
        if (n > 0) {
            (isOut ? m_outText : m_errText).append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            // Closing the pipe and storing -1 is how finish learns that this stream is complete.
            close(fds[i].fd);
            (isOut ? m_out : m_err) = -1;
        }
    }
    return true;
}

bool RunningLauncher::waitForOutput(const std::string& text, int timeoutMs) {
    double deadline = monotonicSeconds() + timeoutMs / 1000.0;
    // The whole buffer is searched on each pass, so text split across two reads is still found.
    while (m_outText.find(text) == std::string::npos) {
        int left = static_cast<int>((deadline - monotonicSeconds()) * 1000);
        if (left <= 0 || !pump(left))
            return m_outText.find(text) != std::string::npos;
    }
    return true;
}

LaunchResult RunningLauncher::finish(int timeoutMs) {
    double deadline = monotonicSeconds() + timeoutMs / 1000.0;
    LaunchResult result;
    int status = 0;
    bool reaped = false;
    for (;;) {
        // Reaping and draining are separate conditions: the loop ends only when the child is
        // reaped and both pipes have reached their end.
        if (!reaped && waitpid(m_pid, &status, WNOHANG) == m_pid) {
            reaped = true;
            result.seconds = monotonicSeconds() - m_started;
        }
        if (reaped && m_out < 0 && m_err < 0)
            break;
        int left = static_cast<int>((deadline - monotonicSeconds()) * 1000);
        if (left <= 0) {
            // A hung launcher or a grandchild that keeps the pipes open.
            kill(-m_pid, SIGKILL);
            // kill(-m_pid) reaches the group only when the child leads one (ownProcessGroup);
            // otherwise it fails, and this direct kill still ends the child.
            kill(m_pid, SIGKILL);
            if (!reaped) {
                waitpid(m_pid, &status, 0);
                reaped = true;
                result.seconds = monotonicSeconds() - m_started;
            }
            result.err += "[harness: timed out]";
            break;
        }
        // The 50 ms cap makes waitpid get rechecked regularly even while the pipes stay silent.
        pump(std::min(left, 50));
    }
    // Tells the destructor that the child is already reaped.
    m_finished = true;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.termSignal = WTERMSIG(status);
    result.out += m_outText;
    // Collected stderr comes first, so a timeout marker ends up at the very end.
    result.err = m_errText + result.err;
    return result;
}

LaunchResult runLauncher(const std::string& launcher, const LaunchOptions& options) {
    RunningLauncher running(launcher, options);
    return running.finish();
}

// Returns bare names in readdir order; a directory that cannot be opened gives an empty list.
std::vector<std::string> unpackDirectories(const std::string& directory) {
    std::vector<std::string> found;
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr)
        return found;
    while (const dirent* entry = readdir(dir))
        if (strncmp(entry->d_name, "onefile_", 8) == 0)
            found.emplace_back(entry->d_name);
    closedir(dir);
    return found;
}

TempDir::TempDir() {
    char pattern[] = "/tmp/vellinor-launcher-test-XXXXXX";
    // mkdtemp fills in the XXXXXX in place and creates the directory with mode 0700; a failure
    // aborts the test binary.
    if (mkdtemp(pattern) == nullptr)
        abort();
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error code overload keeps removal failures from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace launcher_test
