// Drives the real launcher program, built with small payloads around the probe program
// (see CMakeLists.txt), through its run sequence: unpacking, the environment protocol,
// exit statuses, supervision, signals and the removal of the unpack directory.

#include "LauncherHarness.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <poll.h>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace launcher_test;

namespace {

// The probe's "ready" on a line of its own: its echo of the arguments ("arg\t2\t--ready")
// comes earlier, before its signal handlers are in place.
const std::string kReadyLine = "\nready\n";

// An unresolvable path gives an empty string.
std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string dirName(const std::string& path) {
    // "/a/b/probe" gives "/a/b". A path with no slash comes back whole, because rfind returns npos
    // and substr then keeps everything.
    return path.substr(0, path.rfind('/'));
}

// The content the packer writes for a "data" entry, and the probe's checksum of it.
std::string patternBytes(size_t size) {
    // Byte i is ((i mod 251) * 131 + 7) mod 251, so byte 0 is 7 and byte 1 is 138, and the
    // sequence repeats every 251 bytes.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(((i % 251) * 131 + 7) % 251);
    return bytes;
}

std::string checksum(const std::string& bytes) {
    // Each byte is xored into a 64-bit state, which is then multiplied by a fixed constant,
    // wrapping modulo 2^64. The result is printed as 16 zero-padded lowercase hex digits.
    unsigned long long hash = 1469598103934665603ULL;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ULL;
    char text[17];
    snprintf(text, sizeof text, "%016llx", hash);
    return text;
}

struct Entry {
    std::string type;
    unsigned mode = 0;
    long long size = 0;
    std::string detail; // checksum or link target
};

// Each "entry" value is split into name, type, octal mode, size and the rest. For example
// "big.dat\tf\t644\t100000\t<hash>" gives mode 0644 (decimal 420). A repeated name overwrites the
// earlier entry, and a malformed number throws, which fails the test.
std::map<std::string, Entry> listing(const LaunchResult& r) {
    std::map<std::string, Entry> entries;
    for (const std::string& line : r.fields("entry")) {
        std::istringstream in(line);
        std::string name, type, mode, size, detail;
        std::getline(in, name, '\t');
        std::getline(in, type, '\t');
        std::getline(in, mode, '\t');
        std::getline(in, size, '\t');
        std::getline(in, detail);
        entries[name] = {type, static_cast<unsigned>(std::stoul(mode, nullptr, 8)),
                         std::stoll(size), detail};
    }
    return entries;
}

class LauncherRunTest : public ::testing::Test {
protected:
    // TMPDIR points at the fixture's private directory, so every unpack directory the launcher
    // creates is placed there and can be checked afterwards.
    LaunchOptions options() const {
        LaunchOptions o;
        o.tmpdir = m_tmp.path();
        return o;
    }
    const std::string& tmp() const { return m_tmp.path(); }
    void expectNoUnpackDirectory() const {
        EXPECT_EQ(unpackDirectories(tmp()), std::vector<std::string>{});
    }

private:
    TempDir m_tmp;
};

// --- exit statuses --------------------------------------------------------------------

class ExitStatusTest : public LauncherRunTest, public ::testing::WithParamInterface<int> {};

// An empty "self" field means the probe never printed anything, which separates "child not run"
// from a wrong status.
TEST_P(ExitStatusTest, ChildStatusBecomesTheLauncherStatus) {
    LaunchOptions o = options();
    o.args = {"--exit", std::to_string(GetParam())};
    LaunchResult r = runLauncher(ONEFILE_entries, o);
    EXPECT_EQ(r.exitCode, GetParam()) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.field("self"), "") << "the probe did not run";
    expectNoUnpackDirectory();
}

// 0 and 255 are the two ends of the range an exit status can carry.
INSTANTIATE_TEST_SUITE_P(Statuses, ExitStatusTest, ::testing::Values(0, 1, 3, 255));

// --- arguments and environment protocol ------------------------------------------------

TEST_F(LauncherRunTest, PassesArgumentsAndTheEnvironmentProtocol) {
    const std::string real = realPath(ONEFILE_entries);
    const std::string link = tmp() + "/link-to-launcher";
    // The launcher runs through a relative symlink from inside tmp, to check both the resolved
    // paths and the argv[0] it passes on.
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);

    LaunchOptions o = options();
    o.cwd = tmp();
    o.argv0 = "./link-to-launcher";
    o.args = {"first arg", "", "--exit", "0"};
    // Stale protocol variables are planted first, so the assertions show which ones the launcher
    // overwrites (RANDOM, TIME_US, PARENT, DIRECTORY, ORIGINAL_ARGV0), which it removes (START)
    // and that an unrelated one is kept.
    o.env = {{"VESKAR_ONEFILE_RANDOM", "stale"},     {"VESKAR_ONEFILE_TIME_US", "stale"},
             {"VESKAR_ONEFILE_START", "1_1"},        {"VESKAR_ONEFILE_PARENT", "1"},
             {"VESKAR_ONEFILE_DIRECTORY", "/stale"}, {"VESKAR_ORIGINAL_ARGV0", "stale"},
             {"VELLINOR_TEST_MARK", "kept"}};

    std::string previousSelf;
    for (int run = 0; run < 2; ++run) {
        LaunchResult r = runLauncher(link, o);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The probe sees the resolved launcher path as argument 0, and the empty argument survives
        // as "2\t".
        EXPECT_EQ(r.fields("arg"), (std::vector<std::string>{"0\t" + real, "1\tfirst arg", "2\t",
                                                             "3\t--exit", "4\t0"}));
        EXPECT_EQ(r.env("VESKAR_ORIGINAL_ARGV0"), "./link-to-launcher");
        EXPECT_EQ(r.env("VESKAR_ONEFILE_DIRECTORY"), dirName(real));
        EXPECT_EQ(r.env("VESKAR_ONEFILE_PARENT"), r.field("parent"));
        EXPECT_EQ(r.env("VESKAR_ONEFILE_START"), std::nullopt);
        EXPECT_EQ(r.env("VELLINOR_TEST_MARK"), "kept");
        const std::string random = r.env("VESKAR_ONEFILE_RANDOM").value_or("");
        const std::string timeUs = r.env("VESKAR_ONEFILE_TIME_US").value_or("");
        // RANDOM must be exactly 11 characters from letters, digits, '_' and '-', and TIME_US
        // exactly 6 digits.
        EXPECT_TRUE(std::regex_match(random, std::regex("[A-Za-z0-9_-]{11}"))) << random;
        EXPECT_TRUE(std::regex_match(timeUs, std::regex("[0-9]{6}"))) << timeUs;
        // The child can rebuild its directory from the variables it received.
        const std::string self = r.field("self");
        EXPECT_EQ(self,
                  tmp() + "/onefile_" + r.field("parent") + "_" + timeUs + "_" + random + "/probe");
        // The unpack directory must be gone once the launcher has ended.
        EXPECT_FALSE(fs::exists(dirName(self)));
        EXPECT_NE(self, previousSelf) << "two runs shared a directory";
        previousSelf = self;
    }
    expectNoUnpackDirectory();
}

// --- unpacking ---------------------------------------------------------------------------

struct ModeCase {
    mode_t umask;
    unsigned executable;
    unsigned data;
};

class UnpackModesTest : public LauncherRunTest, public ::testing::WithParamInterface<ModeCase> {};

// Files keep their packed mode masked by the umask, while directories are 0700 in every case; with
// umask 022 the expectations are 0745 for executables and 0644 for data.
TEST_P(UnpackModesTest, WritesEveryKindOfEntry) {
    const ModeCase& c = GetParam();
    LaunchOptions o = options();
    o.umask = c.umask;
    o.args = {"--list"};
    LaunchResult r = runLauncher(ONEFILE_entries, o);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const std::string big = checksum(patternBytes(100000));
    // Symlinks are listed with mode 0777 and their target as detail. A size of -1 skips the size
    // and checksum comparison.
    const std::map<std::string, Entry> expected = {
        {".", {"d", 0700, 0, "-"}},
        {"probe", {"f", c.executable, -1, ""}}, // size and checksum of the build's probe
        {"empty.dat", {"f", c.data, 0, checksum("")}},
        {"big.dat", {"f", c.data, 100000, big}},
        {"resources", {"d", 0700, 0, "-"}},
        {"resources/lang", {"d", 0700, 0, "-"}},
        {"resources/lang/lang_en.qm", {"f", c.data, 64, checksum(patternBytes(64))}},
        {"a", {"d", 0700, 0, "-"}},
        {"a/b", {"d", 0700, 0, "-"}},
        {"a/b/c", {"d", 0700, 0, "-"}},
        {"a/b/c/d", {"d", 0700, 0, "-"}},
        {"a/b/c/d/deep.txt", {"f", c.data, 5, checksum(patternBytes(5))}},
        {"tool", {"f", c.executable, 10, checksum(patternBytes(10))}},
        {"link-to-big", {"l", 0777, 0, "big.dat"}},
        {"exec-link", {"l", 0777, 0, "big.dat"}},
        {"replaced", {"l", 0777, 0, "big.dat"}},
    };
    const std::map<std::string, Entry> actual = listing(r);
    // The counts are compared first, so one unexpected extra entry fails the test even when every
    // expected entry is present.
    ASSERT_EQ(actual.size(), expected.size()) << r.out;
    for (const auto& [name, want] : expected) {
        auto found = actual.find(name);
        ASSERT_NE(found, actual.end()) << name;
        const Entry& got = found->second;
        EXPECT_EQ(got.type, want.type) << name;
        EXPECT_EQ(got.mode, want.mode) << name << std::oct << " mode " << got.mode;
        if (want.size >= 0) {
            EXPECT_EQ(got.size, want.size) << name;
            EXPECT_EQ(got.detail, want.detail) << name;
        }
    }
    // The probe's size is not fixed, but it must still be non-empty.
    EXPECT_GT(actual.at("probe").size, 0);
    expectNoUnpackDirectory();
}

INSTANTIATE_TEST_SUITE_P(Umasks, UnpackModesTest,
                         ::testing::Values(ModeCase{022, 0745, 0644}, ModeCase{077, 0700, 0600},
                                           ModeCase{002, 0765, 0664}));

TEST_F(LauncherRunTest, CreatesDirectoriesBeyondTheDirectoryCache) {
    LaunchOptions o = options();
    o.args = {"--list"};
    LaunchResult r = runLauncher(ONEFILE_manydirs, o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::map<std::string, Entry> entries = listing(r);
    // 1030 directories d0 to d1029, each holding an f, must all exist with mode 0700.
    for (int i = 0; i < 1030; ++i) {
        const std::string name = "d" + std::to_string(i) + "/f";
        ASSERT_TRUE(entries.count(name)) << name;
        EXPECT_EQ(entries.at("d" + std::to_string(i)).mode, 0700u);
    }
    expectNoUnpackDirectory();
}

TEST_F(LauncherRunTest, EmptyPayloadCreatesNothingAndFailsToExecute) {
    LaunchResult r = runLauncher(ONEFILE_empty, options());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    // Nothing was unpacked, so exec fails with ENOENT and the launcher exits with 2.
    EXPECT_EQ(r.err,
              std::string("Error, couldn't launch child (exec): ") + strerror(ENOENT) + "\n");
    expectNoUnpackDirectory();
}

TEST_F(LauncherRunTest, MissingHeaderIsReportedOnStandardOutput) {
    LaunchResult r = runLauncher(ONEFILE_noheader, options());
    EXPECT_EQ(r.exitCode, 2);
    // This failure is reported on standard output, and standard error stays empty.
    EXPECT_EQ(r.out, "Error, couldn't find attached data header.\n");
    EXPECT_EQ(r.err, "");
    expectNoUnpackDirectory();
}

struct TmpdirCase {
    const char* label;
    std::optional<std::string> tmpdir; // "@" stands for the test's own directory
    std::string parent;                // expected directory of the unpack directory
};

class TmpdirTest : public LauncherRunTest, public ::testing::WithParamInterface<TmpdirCase> {};

TEST_P(TmpdirTest, UnpacksBelowTheTemporaryDirectory) {
    const TmpdirCase& c = GetParam();
    // A leading "@" is replaced by the test directory, so "@//" becomes "<tmp>//".
    auto substitute = [&](std::string text) {
        if (text.compare(0, 1, "@") == 0)
            text = tmp() + text.substr(1);
        return text;
    };
    LaunchOptions o = options();
    o.tmpdir = c.tmpdir ? std::optional<std::string>(substitute(*c.tmpdir)) : std::nullopt;
    o.args = {"--exit", "0"};
    LaunchResult r = runLauncher(ONEFILE_entries, o);
    // For Empty and Root the parent is "", so the prefix is "/onefile_": the unpack directory is
    // expected directly below the root.
    const std::string prefix = substitute(c.parent) + "/onefile_";
    // Where "/" is not writable, only the error that names the path is checked.
    if (c.parent.empty() && access("/", W_OK) != 0) {
        // Not allowed to write to the root directory: the failure names the path.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.rfind("Error, failed to open '" + prefix, 0), 0u) << r.err;
        return;
    }
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string self = r.field("self");
    EXPECT_EQ(self.rfind(prefix, 0), 0u) << self;
    // Two dirName steps turn "<parent>/onefile_X/probe" into the parent. For Empty and Root that
    // is "", and appending "/" to both sides makes "" compare equal. For TrailingSlashes the
    // prefix check requires the slashes to be collapsed.
    EXPECT_EQ(dirName(dirName(self)) + "/", substitute(c.parent) + "/") << self;
    EXPECT_FALSE(fs::exists(dirName(self)));
}

// The label becomes the test name, for example Cases/TmpdirTest.Root.
INSTANTIATE_TEST_SUITE_P(Cases, TmpdirTest,
                         ::testing::Values(TmpdirCase{"Unset", std::nullopt, "/tmp"},
                                           TmpdirCase{"TrailingSlashes", "@//", "@"},
                                           TmpdirCase{"Empty", "", ""},
                                           TmpdirCase{"Root", "/", ""}),
                         [](const auto& p) { return std::string(p.param.label); });

// Makes TMPDIR so long that the long entry's target path ("<unpack dir>/n/" and 200
// characters) has exactly `length` characters. Runs in the forked launcher process,
// whose pid is part of the unpack directory's name.
void prepareLongTmpdir(const std::string& base, size_t length) {
    const size_t pidLength = std::to_string(getpid()).size();
    // The fixed part is "/onefile_", the pid, "_", 6 time digits, "_", 11 random characters, "/n/"
    // and 200. With a 5-digit pid that is 236, so length 4095 leaves 3859 characters for TMPDIR.
    const size_t fixed = strlen("/onefile_") + pidLength + 1 + 6 + 1 + 11 + strlen("/n/") + 200;
    const size_t tmpLength = length - fixed;
    std::string dir = base;
    while (dir.size() < tmpLength) {
        size_t rest = tmpLength - dir.size();
        // Components stay at most 200 characters long, and the last one fills the rest exactly.
        // With rest 150 the part is 149 (one slash plus 149). With rest 202, taking 200 would
        // leave 1, which only an empty component could fill, so 199 is taken and 1 is left for the
        // next part.
        size_t part = rest - 1 <= 200 ? rest - 1 : (rest - 201 == 1 ? 199 : 200);
        dir += "/" + std::string(part, 't');
        // The result of mkdir is not checked; a missing directory shows up later as a launcher
        // failure.
        mkdir(dir.c_str(), 0700);
    }
    setenv("TMPDIR", dir.c_str(), 1);
}

TEST_F(LauncherRunTest, TargetPathOf4095CharactersIsWrittenAndOf4096Aborts) {
    for (size_t length : {4095u, 4096u}) {
        SCOPED_TRACE(length);
        TempDir base;
        LaunchOptions o = options();
        o.args = {"--list"};
        const std::string basePath = base.path();
        // beforeExec runs in the forked process, so getpid there returns the launcher's pid, the
        // one that goes into the unpack directory name.
        o.beforeExec = [basePath, length] { prepareLongTmpdir(basePath, length); };
        LaunchResult r = runLauncher(ONEFILE_long, o);
        if (length == 4095) {
            ASSERT_EQ(r.exitCode, 0) << r.err;
            const std::string name = "n/" + std::string(200, 'x');
            // The directory of self, plus "/" and the 202-character name, adds up exactly to the
            // 4095-character target path.
            EXPECT_EQ(dirName(r.field("self")).size() + 1 + name.size(), 4095u);
            EXPECT_EQ(listing(r)[name].size, 3);
        } else {
            // One character more: the launcher dies from SIGABRT without printing anything and
            // does not remove its directory.
            EXPECT_EQ(r.termSignal, SIGABRT);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "");
            // What was unpacked before the abort stays on disk.
            bool probeLeft = false;
            // The search runs below base, because TMPDIR lies deep inside it.
            for (const auto& item : fs::recursive_directory_iterator(basePath))
                probeLeft |= item.path().filename() == "probe";
            EXPECT_TRUE(probeLeft);
        }
    }
}

// --- supervision and signals --------------------------------------------------------------

struct SignalCase {
    const char* label;
    int signalNumber;
};

class SignalToLauncherTest : public LauncherRunTest,
                             public ::testing::WithParamInterface<SignalCase> {};

// The child is not signalled by the launcher; it ends by itself within the grace period,
// the cleanup reaps it and the launcher reports 0, whatever the child's status was.
TEST_P(SignalToLauncherTest, ChildEndingWithinTheGraceIsNotKilled) {
    LaunchOptions o = options();
    o.args = {"--trap", "--ready", "--sleep", "400", "--exit", "5"};
    RunningLauncher running(ONEFILE_entries, o);
    ASSERT_TRUE(running.waitForOutput(kReadyLine));
    // Only the launcher's pid is signalled; the child has no direct reason to receive anything.
    kill(running.pid(), GetParam().signalNumber);
    LaunchResult r = running.finish();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The probe writes no "signal" line when no signal reached it.
    EXPECT_EQ(r.fields("signal"), std::vector<std::string>{}) << "the child was signalled";
    EXPECT_NE(r.out.find("slept\n"), std::string::npos) << "the child was cut short";
    expectNoUnpackDirectory();
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalToLauncherTest,
                         ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Quit", SIGQUIT},
                                           SignalCase{"Int", SIGINT}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(LauncherRunTest, ChildIgnoringTheGraceIsKilledAfterFiveSeconds) {
    // Two launchers side by side: one gets a single SIGTERM, the other a second one
    // during its grace period.
    LaunchOptions o = options();
    o.args = {"--trap", "--ready", "--sleep", "30000"};
    RunningLauncher once(ONEFILE_entries, o);
    RunningLauncher twice(ONEFILE_entries, o);
    ASSERT_TRUE(once.waitForOutput(kReadyLine));
    ASSERT_TRUE(twice.waitForOutput(kReadyLine));
    // Timing starts only after both probes are ready, so elapsed measures the grace period and not
    // the startup.
    const double signalled = monotonicSeconds();
    kill(once.pid(), SIGTERM);
    kill(twice.pid(), SIGTERM);
    usleep(1000 * 1000);
    // This second SIGTERM reaches "twice" about 1 s into its grace period.
    kill(twice.pid(), SIGTERM);
    LaunchResult a = once.finish();
    LaunchResult b = twice.finish();
    const double elapsed = monotonicSeconds() - signalled;

    // The launcher reports the killed child as 128 plus the signal number.
    EXPECT_EQ(a.exitCode, 128 + SIGKILL) << a.err;
    // The second signal's cleanup may reap the killed child itself (status 0).
    EXPECT_TRUE(b.exitCode == 128 + SIGKILL || b.exitCode == 0) << b.exitCode << b.err;
    for (const LaunchResult* r : {&a, &b}) {
        EXPECT_EQ(r->fields("signal"), std::vector<std::string>{}) << "the child was signalled";
        EXPECT_EQ(r->out.find("slept\n"), std::string::npos) << "the child was not killed";
        EXPECT_EQ(r->err, "");
    }
    // The grace period runs from the first SIGTERM; the second one must not shorten it.
    EXPECT_GE(elapsed, 4.9) << "the grace period was cut short";
    expectNoUnpackDirectory();
}

TEST_F(LauncherRunTest, InterruptToTheProcessGroupReachesTheChild) {
    LaunchOptions o = options();
    o.ownProcessGroup = true;
    o.args = {"--trap-exit", "7", "--ready", "--sleep", "30000"};
    RunningLauncher running(ONEFILE_entries, o);
    ASSERT_TRUE(running.waitForOutput(kReadyLine));
    // Signalling the whole group reaches the launcher and the probe alike; the probe records
    // SIGINT (2) and the launcher still exits with 0.
    kill(-running.pid(), SIGINT);
    LaunchResult r = running.finish();
    EXPECT_EQ(r.fields("signal"), std::vector<std::string>{"2"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    expectNoUnpackDirectory();
}

TEST_F(LauncherRunTest, SignalDuringUnpackingRemovesTheDirectory) {
    // The payload writes its entry "fifo" through a link into this FIFO; while the test
    // does not read, the launcher is stuck in the middle of its unpacking.
    const std::string fifo = tmp() + "/unpack.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets the read-only open succeed before any writer exists; a blocking open would
    // wait for the launcher.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    RunningLauncher running(ONEFILE_fifo, options());
    std::string received;
    char buffer[65536];
    struct pollfd pfd = {reader, POLLIN, 0};
    // Readable data means the launcher has opened the FIFO for the entry and is writing it, so the
    // SIGTERM arrives in the middle of the unpacking.
    ASSERT_EQ(poll(&pfd, 1, 20000), 1) << "the launcher never started writing the entry";
    kill(running.pid(), SIGTERM);
    for (;;) {
        ssize_t n = read(reader, buffer, sizeof buffer);
        if (n > 0) {
            received.append(buffer, static_cast<size_t>(n));
            continue;
        }
        // A read of 0 only counts as the writer closing once all 300000 bytes have arrived;
        // earlier it can simply mean no writer at that moment.
        if (n == 0 && received.size() >= 300000)
            break; // the writer closed the entry
        // EAGAIN means the FIFO is empty for now; poll then waits for more data or a hangup.
        ASSERT_TRUE(n == 0 || errno == EAGAIN);
        pfd.revents = 0;
        ASSERT_GE(poll(&pfd, 1, 20000), 0);
        if (pfd.revents & POLLHUP && received.size() >= 300000)
            break;
    }
    close(reader);
    LaunchResult r = running.finish();

    // The complete pattern arrives despite the SIGTERM, so the entry already being written is
    // finished.
    EXPECT_EQ(received, patternBytes(300000)) << "the entry was not written piece by piece";
    EXPECT_EQ(r.exitCode, 2);
    // After that entry, the next one (after.dat) fails to open, and the launcher exits with 2
    // after removing its directory.
    EXPECT_TRUE(std::regex_match(r.err, std::regex("Error, failed to open '" + tmp() +
                                                   "/onefile_[^/]+/after.dat' for writing.\n")))
        << r.err;
    EXPECT_EQ(r.out, "");
    expectNoUnpackDirectory();
    EXPECT_TRUE(fs::exists(fifo)) << "the removal followed a link";
}

// --- execution ------------------------------------------------------------------------------

TEST_F(LauncherRunTest, BusyProgramIsRetriedForAboutOneSecond) {
    const std::string busy = tmp() + "/busy-prog";
    fs::copy_file(LAUNCHER_PROBE, busy);
    fs::permissions(busy, fs::perms::owner_all);

    // Busy on every attempt: ten tries 100 ms apart, then the message.
    int writer = open(busy.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    LaunchResult failed = runLauncher(ONEFILE_busy, options());
    EXPECT_EQ(failed.exitCode, 2);
    EXPECT_EQ(failed.err,
              std::string("Error, couldn't launch child (exec): ") + strerror(ETXTBSY) + "\n");
    // Ten attempts 100 ms apart must take at least about 0.95 s in total.
    EXPECT_GE(failed.seconds, 0.95);
    expectNoUnpackDirectory();

    // Busy for the first attempts only: a later attempt runs the program.
    RunningLauncher running(ONEFILE_busy, options());
    // The writer closes after 350 ms, still inside the retry window, so a later attempt runs the
    // copied program, which "self" then names.
    usleep(350 * 1000);
    close(writer);
    LaunchResult started = running.finish();
    EXPECT_EQ(started.exitCode, 0) << started.err;
    EXPECT_EQ(started.field("self"), busy);
    expectNoUnpackDirectory();
}

TEST_F(LauncherRunTest, DeliveredExecutableAnswersHelp) {
    const std::string single = VELLINOR_SINGLE_FILE;
    // The test is skipped, not failed, when the executable was not built.
    if (access(single.c_str(), X_OK) != 0)
        GTEST_SKIP() << single << " has not been built";
    LaunchOptions o = options();
    o.args = {"--help"};
    // The offscreen platform lets the program answer without a display.
    o.env = {{"QT_QPA_PLATFORM", "offscreen"}};
    LaunchResult r = runLauncher(single, o);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    size_t lines = 0;
    for (char c : r.out)
        lines += c == '\n';
    // The help text must be exactly 7 lines, counted by newlines.
    EXPECT_EQ(lines, 7u) << r.out;
    expectNoUnpackDirectory();
}

} // namespace
