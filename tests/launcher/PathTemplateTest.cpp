// Unit tests of the unpack-path template expansion.

#include "PathTemplate.h"
#include "LauncherState.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <regex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using launcher::expandPathTemplate;

namespace {

// The variables that expansion reads or stores. The fixture saves and clears each one before a
// test and restores it afterwards, so a test sees neither the caller's environment nor per-run
// values stored by an earlier test.
const char* const touchedVariables[] = {"TMPDIR",
                                        "HOME",
                                        "XDG_CACHE_HOME",
                                        "VESKAR_ONEFILE_PARENT",
                                        "VESKAR_ONEFILE_START",
                                        "VESKAR_ONEFILE_TIME_US",
                                        "VESKAR_ONEFILE_RANDOM"};

using Env = std::vector<std::pair<const char*, const char*>>; // nullptr value: unset

// Clears the variables the expansion reads and restores them afterwards.
class PathTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : touchedVariables) {
            const char* value = getenv(name);
            // std::optional keeps "unset" apart from "set to empty". The TempEmpty and TempUnset
            // rows expand differently, so restoring must bring back the exact state.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            // With TMPDIR unset, {TEMP} falls back to /tmp. Clearing the VESKAR_ONEFILE_* values
            // makes each test draw fresh per-run values instead of reusing stored ones.
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (auto& [name, value] : m_saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
        launcher::setOwnExecutablePathForTesting("");
    }
    // Entries are applied in order, and a nullptr value unsets the variable, so a later entry for
    // the same name wins.
    static void apply(const Env& env) {
        for (const auto& [name, value] : env) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    // Expands into a buffer of exactly capacity bytes. It returns nullopt when expandPathTemplate
    // reports failure, and otherwise the text up to the first NUL.
    static std::optional<std::string> expand(const std::string& pathTemplate,
                                             size_t capacity = 4096) {
        // Filling with '#' instead of zeros means a result only reads back as expected when the
        // expansion wrote its own terminator.
        std::vector<char> out(capacity, '#');
        if (!expandPathTemplate(out.data(), pathTemplate.c_str(), capacity))
            return std::nullopt;
        return std::string(out.data());
    }

private:
    // The names point at the string literals in touchedVariables, which outlive every test.
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

// One table row: the template, the variables to set on top of the cleared environment, an optional
// executable path and the expected text. The expected value is nullopt when expansion must report
// failure.
struct ExpansionCase {
    const char* label;
    const char* pathTemplate;
    Env env;
    const char* ownPath; // nullptr: the test program's own path
    std::optional<std::string> expected;
};

// Deriving from PathTemplateTest gives every row the same cleared-and-restored environment.
class ExpansionTable : public PathTemplateTest,
                       public ::testing::WithParamInterface<ExpansionCase> {};

TEST_P(ExpansionTable, ExpandsAsExpected) {
    const ExpansionCase& c = GetParam();
    // Applied after SetUp cleared everything, so any variable not listed in the row stays unset.
    apply(c.env);
    if (c.ownPath != nullptr)
        launcher::setOwnExecutablePathForTesting(c.ownPath);
    EXPECT_EQ(expand(c.pathTemplate), c.expected);
}

// Each row's label becomes the test name through the lambda, so labels must be unique identifiers.
// Worked rows: "/var/tmp///" followed by "/x" gives "/var/tmp/x", because repeated slashes are
// dropped. In "{A{TEMP}" the second '{' discards the partial name "A". A relative XDG_CACHE_HOME
// is ignored in favour of HOME plus "/.cache". ".BIN" is dropped from {PROGRAM_BASE} only when the
// dot is present.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ExpansionTable,
    ::testing::Values(
        ExpansionCase{"TempUnset", "{TEMP}/onefile", {}, nullptr, "/tmp/onefile"},
        ExpansionCase{
            "TempTrailingSlashes", "{TEMP}/x", {{"TMPDIR", "/var/tmp///"}}, nullptr, "/var/tmp/x"},
        ExpansionCase{"TempEmpty", "{TEMP}/x", {{"TMPDIR", ""}}, nullptr, "/x"},
        ExpansionCase{"TempRoot", "{TEMP}/x", {{"TMPDIR", "/"}}, nullptr, "/x"},
        // The removal works on the whole output, literal text included.
        ExpansionCase{"SlashRemovalReachesLiteral", "a//{TEMP}", {{"TMPDIR", "/"}}, nullptr, "a"},
        ExpansionCase{"TokenCase", "{temp}|{Temp}|{TEMP}", {{"TMPDIR", "/t"}}, nullptr, "/t|/t|/t"},
        ExpansionCase{"UnknownToken", "{TEMP}/{FOO}", {}, nullptr, std::nullopt},
        ExpansionCase{"EmptyTemplate", "", {}, nullptr, ""},
        ExpansionCase{"UnclosedTokenDropped", "abc{TEMP", {}, nullptr, "abc"},
        ExpansionCase{"BraceRestartsName", "{A{TEMP}", {{"TMPDIR", "/t"}}, nullptr, "/t"},
        ExpansionCase{"LoneClosingBraceIsLiteral", "a}b", {}, nullptr, "a}b"},
        ExpansionCase{
            "HomeTrailingSlash", "{HOME}/x", {{"HOME", "/home/u/"}}, nullptr, "/home/u/x"},
        ExpansionCase{
            "CacheAbsolute", "{CACHE_DIR}/v", {{"XDG_CACHE_HOME", "/c/"}}, nullptr, "/c/v"},
        ExpansionCase{"CacheRelativeFallsBackToHome",
                      "{CACHE_DIR}",
                      {{"XDG_CACHE_HOME", "rel/cache"}, {"HOME", "/home/u"}},
                      nullptr,
                      "/home/u/.cache"},
        ExpansionCase{"PidFromParent", "{PID}", {{"VESKAR_ONEFILE_PARENT", "123"}}, nullptr, "123"},
        ExpansionCase{"StoredValuesReused",
                      "{TIME_US}-{TIME}-{RANDOM}",
                      {{"VESKAR_ONEFILE_TIME_US", "u"},
                       {"VESKAR_ONEFILE_START", "s"},
                       {"VESKAR_ONEFILE_RANDOM", "r"}},
                      nullptr,
                      "u-s-r"},
        ExpansionCase{"Program", "{PROGRAM}", {}, "/opt/v/Vellinor.BIN", "/opt/v/Vellinor.BIN"},
        ExpansionCase{
            "ProgramBaseDropsBin", "{PROGRAM_BASE}", {}, "/opt/v/Vellinor.BIN", "/opt/v/Vellinor"},
        ExpansionCase{"ProgramBaseKeepsBinWithoutDot",
                      "{PROGRAM_BASE}",
                      {},
                      "/opt/v/vellinorbin",
                      "/opt/v/vellinorbin"},
        ExpansionCase{"ProgramBaseShort", "{PROGRAM_BASE}", {}, "bin", "bin"},
        ExpansionCase{"ProgramDir", "{PROGRAM_DIR}/x", {}, "/opt/v/vellinor", "/opt/v/x"},
        ExpansionCase{"ProgramDirAtRoot", "{PROGRAM_DIR}", {}, "/vellinor", "/"},
        ExpansionCase{"ProgramDirEmpty", "{PROGRAM_DIR}", {}, "", std::nullopt}),
    [](const auto& p) { return std::string(p.param.label); });

// Without VESKAR_ONEFILE_PARENT, {PID} is this process's id and nothing is stored. With HOME
// unset, {HOME} comes from the password database entry of the real user.
TEST_F(PathTemplateTest, ProcessValuesWithoutEnvironment) {
    EXPECT_EQ(expand("{PID}"), std::to_string(getpid()));
    EXPECT_EQ(getenv("VESKAR_ONEFILE_PARENT"), nullptr) << "the pid is not stored";

    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(expand("{HOME}"), std::string(entry->pw_dir));
}

// The first expansion draws the per-run values and stores them in the environment. The random text
// is 11 URL-safe characters, {TIME_US} is six digits, and {TIME} is two numbers joined by '_', the
// second without leading zeros.
TEST_F(PathTemplateTest, PerRunValuesAreStoredAndReused) {
    auto first = expand("{RANDOM} {TIME_US} {TIME}");
    ASSERT_TRUE(first);
    EXPECT_TRUE(
        std::regex_match(*first, std::regex("[A-Za-z0-9_-]{11} [0-9]{6} [0-9]+_(0|[1-9][0-9]*)")))
        << *first;
    const char* random = getenv("VESKAR_ONEFILE_RANDOM");
    const char* timeUs = getenv("VESKAR_ONEFILE_TIME_US");
    const char* start = getenv("VESKAR_ONEFILE_START");
    ASSERT_TRUE(random && timeUs && start);
    // Each token's text equals its stored variable, which is what lets a child process reproduce
    // the same path.
    EXPECT_EQ(*first, std::string(random) + " " + timeUs + " " + start);
    // A second expansion, as the child would do it, gives the same text.
    EXPECT_EQ(expand("{RANDOM} {TIME_US} {TIME}"), first);

    // Without the stored value a new random text is drawn.
    unsetenv("VESKAR_ONEFILE_RANDOM");
    // The new draw is compared with the first 11 characters of the first result, the earlier
    // random text.
    EXPECT_NE(expand("{RANDOM}"), std::string(first->substr(0, 11)));
}

// Capacity counts the terminator. "abcd" fits in 5 bytes, and in 4 bytes expansion reports failure
// instead of truncating.
TEST_F(PathTemplateTest, CapacityLimits) {
    // A literal needs room for itself and the terminator.
    EXPECT_EQ(expand("abcd", 5), "abcd");
    EXPECT_EQ(expand("abcd", 4), std::nullopt);
    // A token value of capacity - 1 characters fits into an empty output.
    setenv("TMPDIR", "/123456789", 1);
    // Ten characters plus the NUL exactly fill 11 bytes.
    EXPECT_EQ(expand("{TEMP}", 11), "/123456789");
    // Token names are limited to 1023 characters.
    EXPECT_EQ(expand("{" + std::string(1024, 'T') + "}"), std::nullopt);
}

using PathTemplateDeathTest = PathTemplateTest;

// Unlike literal text, a token value that does not fit aborts instead of returning false. The
// threadsafe style re-runs this test in a fresh child up to each statement, so the setenv above
// also takes effect there.
TEST_F(PathTemplateDeathTest, AbortsOnValuesThatDoNotFitOrAreMalformed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("TMPDIR", "/123456789", 1);
    // 10 characters plus the NUL need 11 bytes but only 10 are given.
    EXPECT_EXIT(expand("{TEMP}", 10), ::testing::KilledBySignal(SIGABRT), "");
    // "x" plus 10 characters plus the NUL need 12 bytes, one more than 11.
    EXPECT_EXIT(expand("x{TEMP}", 11), ::testing::KilledBySignal(SIGABRT), "");
    // An empty, non-numeric or negative stored parent id aborts rather than falling back to
    // getpid().
    for (const char* parent : {"", "12a", "-1"}) {
        setenv("VESKAR_ONEFILE_PARENT", parent, 1);
        EXPECT_EXIT(expand("{PID}"), ::testing::KilledBySignal(SIGABRT), "") << parent;
    }
}

// Eight bytes are 64 bits. Eleven characters of 6 bits each hold 66, so no padding is written and
// the last character carries only 4 bits. The 12-byte buffer leaves room for the terminator.
TEST(RandomText, EncodesEightBytesAsElevenUrlSafeCharacters) {
    struct {
        unsigned char bytes[8];
        const char* text;
    } cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7}, "AAECAwQFBgc"},
        {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "__________8"},
        {{0xfb, 0xef, 0xbe, 0xfb, 0xef, 0xbe, 0xfb, 0xe0}, "----------A"},
    };
    for (const auto& c : cases) {
        char text[12];
        launcher::encodeRandomText(c.bytes, text);
        EXPECT_STREQ(text, c.text);
    }
}

// Each of the first three bytes is the low byte of a successive xorshift state. Seed 0 would stay
// 0 forever under xorshift, and the test expects it to produce the same bytes as seed 1.
TEST(RandomText, FallbackGeneratorIsXorshift32) {
    unsigned char fromOne[8];
    unsigned char fromZero[8];
    launcher::xorshiftBytes(1, fromOne);
    launcher::xorshiftBytes(0, fromZero);
    // xorshift32(13, 17, 5) from 1: 270369, 67634689, 2647435461, ...
    EXPECT_EQ(fromOne[0], 270369u & 0xff);
    EXPECT_EQ(fromOne[1], 67634689u & 0xff);
    EXPECT_EQ(fromOne[2], 2647435461u & 0xff);
    EXPECT_EQ(std::vector<unsigned char>(fromZero, fromZero + 8),
              std::vector<unsigned char>(fromOne, fromOne + 8));
}

} // namespace
