// The estimator against results of the reference implementation (python3-zxcvbn),
// recorded by tools/zxcvbn/make_corpus.py.
#include "zxcvbn/Zxcvbn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Expected {
    std::string password; // UTF-8
    int score = 0;
    std::string guesses;
    double guessesLog10 = 0;
    double crackSeconds = 0;
    std::string warning;
    std::string suggestions;
};

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto tab = line.find('\t', start);
        out.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return out;
        start = tab + 1;
    }
}

std::string fromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<Expected> loadCorpus(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read the corpus " + path);
    std::vector<Expected> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto f = splitTabs(line);
        if (f.size() != 7)
            throw std::runtime_error("bad corpus line: " + line);
        Expected e;
        e.password = fromHex(f[0]);
        e.score = std::stoi(f[1]);
        e.guesses = f[2];
        e.guessesLog10 = std::stod(f[3]);
        e.crackSeconds = std::stod(f[4]);
        e.warning = f[5];
        e.suggestions = f[6];
        out.push_back(std::move(e));
    }
    return out;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? " | " : "") + parts[i];
    return out;
}

// Printable form of a password: non-printable ASCII as \xNN.
std::string printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// Number of passwords of the corpus whose results differ, with a report of the first.
void expectMatchesReference(const std::vector<Expected>& corpus) {
    std::size_t mismatches = 0;
    std::ostringstream report;
    for (const auto& e : corpus) {
        const auto r = zxcvbn::estimate_utf8(e.password);
        std::vector<std::string> diffs;
        auto differ = [&](const char* field, const std::string& expected, const std::string& got) {
            diffs.push_back(std::string(field) + ": expected [" + expected + "] got [" + got + "]");
        };
        if (r.score != e.score)
            differ("score", std::to_string(e.score), std::to_string(r.score));
        // Where even the crack time overflows a double the estimator may skip the exact
        // count; everything it reports is infinite there anyway.
        const bool pastDouble = std::isinf(e.crackSeconds);
        if (r.guesses_decimal != e.guesses && !(pastDouble && r.guesses_decimal == "inf"))
            differ("guesses", e.guesses, r.guesses_decimal);
        // Past the range of a double the reference's log10 overflows to inf; the
        // estimator gives the logarithm of the exact guesses instead (still compared
        // exactly above).
        if (!(r.guesses_log10 == e.guessesLog10 ||
              std::fabs(r.guesses_log10 - e.guessesLog10) <= 1e-9))
            differ("guesses_log10", std::to_string(e.guessesLog10),
                   std::to_string(r.guesses_log10));
        if (r.crack_seconds_offline_slow != e.crackSeconds)
            differ("crack_seconds", std::to_string(e.crackSeconds),
                   std::to_string(r.crack_seconds_offline_slow));
        if (r.warning != e.warning)
            differ("warning", e.warning, r.warning);
        if (joined(r.suggestions) != e.suggestions)
            differ("suggestions", e.suggestions, joined(r.suggestions));
        if (!diffs.empty()) {
            ++mismatches;
            if (mismatches <= 40) {
                report << "password \"" << printable(e.password) << "\"\n";
                for (const auto& d : diffs)
                    report << "    " << d << "\n";
            }
        }
    }
    EXPECT_EQ(mismatches, 0u) << mismatches << " of " << corpus.size() << " passwords differ:\n"
                              << report.str();
}

// ZXCVBN_CORPUS in the environment points the test at another corpus file.
const char* corpusOverride() {
    const char* path = std::getenv("ZXCVBN_CORPUS");
    return path && *path ? path : nullptr;
}

TEST(ZxcvbnParity, MatchesReferenceOnCorpus) {
    const auto corpus = loadCorpus(corpusOverride() ? corpusOverride() : ZXCVBN_CORPUS);
    if (!corpusOverride()) {
        ASSERT_GE(corpus.size(), 2000u);
    }
    expectMatchesReference(corpus);
}

// Long structured inputs (150-300 characters: word chains, dates, digit runs, keyboard
// walks, repeats, l33t chains, and a few long runs of one unit each), where the
// optimal-sequence search keeps the most partial results and its tie-breaks are
// easiest to get wrong. The runs end in small estimates after long searches: nearly
// every partial result there lies past the search's upper bound.
TEST(ZxcvbnParity, MatchesReferenceOnLongStructuredInputs) {
    if (corpusOverride())
        GTEST_SKIP() << "corpus overridden";
    const auto corpus = loadCorpus(ZXCVBN_LONG_CORPUS);
    ASSERT_GE(corpus.size(), 80u);
    expectMatchesReference(corpus);
}

// Inputs on which the reference itself raises an exception: the estimator gives a
// sound answer instead.
TEST(ZxcvbnRobustness, RatesInputsTheReferenceCannot) {
    const auto empty = zxcvbn::estimate_utf8("");
    EXPECT_EQ(empty.score, 0);
    EXPECT_EQ(empty.guesses, 1);
    EXPECT_EQ(empty.warning, "");
    ASSERT_EQ(empty.suggestions.size(), 2u);

    // a six-character digit run ending in a newline makes the reference's date
    // parser call int("\n")
    const auto digits = zxcvbn::estimate_utf8("12345\n");
    EXPECT_GT(digits.guesses, 1);

    // a keyboard walk with hundreds of turns overflows the reference's float pow()
    std::string walk;
    for (int k = 0; k < 600; ++k)
        walk += k % 2 ? "w" : "q";
    walk += "zx!";
    const auto r = zxcvbn::estimate_utf8(walk);
    EXPECT_GE(r.score, 0);
    EXPECT_LE(r.score, 4);
}

TEST(ZxcvbnRobustness, LongInputsAreRatedWhole) {
    // No truncation: a weak run of 4000 characters followed by a random tail rates above
    // the run alone, and a long random input is past every figure a double holds.
    const std::string run(4000, 'a');
    const auto weak = zxcvbn::estimate_utf8(run);
    const auto tailed = zxcvbn::estimate_utf8(run + "Kq7!vZ2@xP9#");
    EXPECT_LT(weak.guesses, 1e6);
    EXPECT_GT(tailed.guesses, weak.guesses * 1e10);

    std::string pw;
    const std::string pool = "Kq7!vZ2@xP9#mW4$";
    // A fixed linear congruential walk over the pool: no repeats or sequences to find.
    std::uint32_t x = 12345;
    for (int k = 0; k < 4096; ++k) {
        x = x * 1103515245u + 12345u;
        pw.push_back(pool[(x >> 16) % 16]);
    }
    const auto full = zxcvbn::estimate_utf8(pw);
    EXPECT_TRUE(std::isinf(full.guesses_log10));
    EXPECT_TRUE(std::isinf(full.crack_seconds_offline_slow));
    EXPECT_EQ(full.score, 4);
    EXPECT_EQ(full.warning, "");
    EXPECT_TRUE(full.suggestions.empty());
}

} // namespace
