/*
 * Tests the SecureRandom helpers both statistically and against their contract. randbelow, choice
 * and shuffle must each pass a Pearson chi-square test against uniform counts, empty ranges must
 * throw, and a failing byte source must raise std::system_error instead of falling back. chiSquare
 * sums the squared deviations from the uniform expected count, and chiCritical gives the bound
 * each statistic must stay under.
 */
#include "common/SecureRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <string>
#include <system_error>

namespace {

// Pearson's chi-square statistic of observed counts against a uniform expectation.
double chiSquare(const std::vector<long>& counts, long total) {
    const double expected = static_cast<double>(total) / static_cast<double>(counts.size());
    double chi = 0;
    for (long c : counts)
        chi += (static_cast<double>(c) - expected) * (static_cast<double>(c) - expected) / expected;
    return chi;
}

// Upper critical value at p = 0.0001 via the Wilson-Hilferty approximation.
double chiCritical(int dof) {
    // This is the normal deviate for the p = 0.0001 tail, so a correct generator exceeds the bound
    // about once in ten thousand checks. Example: dof 2 gives t = 1 - 0.111 + 3.719 * 0.333 ≈
    // 2.129, and a bound of about 2 * 9.64 ≈ 19.3.
    const double z = 3.719;
    const double k = static_cast<double>(dof);
    const double t = 1 - 2 / (9 * k) + z * std::sqrt(2 / (9 * k));
    return k * t * t * t;
}

TEST(SecureRandom, RandbelowIsUniform) {
    // 96 is just past 64: a modulo draw from 7 bits would favour the first 32 values
    // twice over; 3 and 92 cover small and pool-sized ranges.
    for (std::uint64_t n : {3ULL, 92ULL, 96ULL}) {
        std::vector<long> counts(n, 0);
        const long draws = 200000;
        for (long i = 0; i < draws; ++i)
            ++counts[SecureRandom::randbelow(n)];
        EXPECT_LT(chiSquare(counts, draws), chiCritical(static_cast<int>(n - 1))) << "n=" << n;
    }
}

TEST(SecureRandom, ChoiceIsUniform) {
    const std::string pool = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!@#";
    std::map<char, long> seen;
    const long draws = 200000;
    for (long i = 0; i < draws; ++i)
        ++seen[SecureRandom::choice(pool)];
    // All 65 pool characters are distinct, so each must be drawn at least once for the map sizes
    // to match.
    ASSERT_EQ(seen.size(), pool.size());
    std::vector<long> counts;
    for (auto& [c, n] : seen)
        counts.push_back(n);
    EXPECT_LT(chiSquare(counts, draws), chiCritical(static_cast<int>(pool.size() - 1)));
}

TEST(SecureRandom, ShuffleGivesEveryPermutationEqually) {
    std::map<std::string, long> seen;
    const long draws = 60000;
    for (long i = 0; i < draws; ++i) {
        std::string s = "abcd";
        SecureRandom::shuffle(s.begin(), s.end());
        ++seen[s];
    }
    // Four distinct letters have 4! = 24 orders. With 60000 draws, each order is expected 2500
    // times.
    ASSERT_EQ(seen.size(), 24u);
    std::vector<long> counts;
    for (auto& [p, n] : seen)
        counts.push_back(n);
    EXPECT_LT(chiSquare(counts, draws), chiCritical(23));
}

TEST(SecureRandom, RejectsEmptyRanges) {
    EXPECT_THROW(SecureRandom::randbelow(0), std::invalid_argument);
    EXPECT_THROW(SecureRandom::choice(std::string()), std::invalid_argument);
    // A range of one is valid and can only return 0.
    EXPECT_EQ(SecureRandom::randbelow(1), 0u);
}

TEST(SecureRandom, FailingSourceIsAnErrorNotAFallback) {
    // The replacement source reports failure on every call.
    SecureRandom::setSourceForTesting([](void*, std::size_t) { return false; });
    EXPECT_THROW(SecureRandom::randbelow(10), std::system_error);
    EXPECT_THROW(SecureRandom::bytes(16), std::system_error);
    // nullptr restores the default source. This line runs even if an expectation above fails,
    // because EXPECT_THROW does not return early.
    SecureRandom::setSourceForTesting(nullptr);
    EXPECT_EQ(SecureRandom::bytes(16).size(), 16u);
}

TEST(SecureRandom, BytesDifferBetweenCalls) {
    EXPECT_NE(SecureRandom::bytes(32), SecureRandom::bytes(32));
}

} // namespace
