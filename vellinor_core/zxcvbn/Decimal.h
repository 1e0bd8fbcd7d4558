#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Decimal arithmetic with the semantics of Python's decimal module under its default
// context (28 significant digits, round-half-even), for non-negative values.  The
// estimator's search compares products of guesses in that arithmetic, so ties and
// near-ties must come out exactly as they do there.
namespace zxcvbn::detail {

__extension__ typedef unsigned __int128 u128;

// An exact non-negative value: digits * 10^exp. `digits` has no leading zeros and no
// trailing zeros ("0" with exp 0 for zero).
struct BigDecimal {
    std::string digits = "0";
    int64_t exp = 0;
    bool infinite = false;

    static BigDecimal fromUInt(uint64_t v);
    static BigDecimal fromDouble(double v); // exact binary value; +inf allowed
    static BigDecimal pow10(int64_t e);
    static BigDecimal factorial(int n);

    // The digits as base-1e9 limbs, kept for values that are multiplied often.
    std::vector<uint32_t> limbs;
    void keepLimbs();
};

// A value with at most 28 significant digits: coef * 10^exp with the coefficient scaled
// to exactly 28 digits (or zero), so that comparing is comparing (exp, coef); `sig`
// counts the significant digits (the rest of coef are trailing zeros).
struct Dec28 {
    u128 coef = 0;
    int64_t exp = 0;
    int sig = 0;
    bool infinite = false;

    static Dec28 fromUInt(uint64_t v);
    static Dec28 pow10(int64_t e);
    static Dec28 inf();
};

BigDecimal toBig(const Dec28& v);
// Rounds an exact value to 28 significant digits, half to even.
Dec28 round28(const BigDecimal& v);
// round28(a * b)
Dec28 mulRound(const BigDecimal& a, const BigDecimal& b);
Dec28 mulRound(const BigDecimal& a, const Dec28& b);
// round28(a * 10^aExp * b)
Dec28 mulRoundSmall(uint64_t a, int64_t aExp, const Dec28& b);
// round28(a * 10^shift) without arithmetic: a shifted.
Dec28 shifted(Dec28 a, int64_t shift);
// round28(a + 10^p)
Dec28 addPow10Round(const Dec28& a, int64_t p);

int compare(const Dec28& a, const Dec28& b);
inline bool operator<(const Dec28& a, const Dec28& b) {
    return compare(a, b) < 0;
}
inline bool operator<=(const Dec28& a, const Dec28& b) {
    return compare(a, b) <= 0;
}

int digitCount(u128 v);
// The value as the nearest double (+inf beyond range); `shift` scales by 10^shift first.
double toDouble(const Dec28& v, int64_t shift = 0);
double log10Of(const Dec28& v);
// "<digits>e<exp>" or "inf".
std::string canonical(const Dec28& v);

} // namespace zxcvbn::detail
