/*
 * Non-negative decimal arithmetic in two forms. BigDecimal holds exact digit strings, multiplied
 * through base-1e9 limb vectors. Dec28 holds a u128 coefficient scaled to exactly 28 digits, so
 * values compare by (exp, coef). Every result that becomes a Dec28 passes through one
 * round-half-even step (round28, or the inline rounding in mulRoundSmall), and makeDec28 restores
 * the 28-digit form, so a carry to 10^28 is folded back into the exponent.
 */
#include "zxcvbn/Decimal.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zxcvbn::detail {
namespace {

// Significant digits of a Dec28, and the width every nonzero coefficient is scaled to.
constexpr int kPrecision = 28;
constexpr uint32_t kLimbBase = 1000000000u;

using Limbs = std::vector<uint32_t>; // base 1e9, least significant first

// Powers 10^0 to 10^38, built once on first call; 10^38 still fits in 128 unsigned bits.
const u128* powersOfTen() {
    static const auto table = [] {
        static u128 t[39];
        t[0] = 1;
        for (int i = 1; i < 39; ++i)
            t[i] = t[i - 1] * 10;
        return t;
    }();
    return table;
}

// Cuts the string into 9-digit chunks from the right, least significant first: "12345678901"
// becomes {345678901, 12}.
Limbs toLimbs(const std::string& digits) {
    Limbs out;
    int end = static_cast<int>(digits.size());
    while (end > 0) {
        const int start = end >= 9 ? end - 9 : 0;
        uint32_t v = 0;
        for (int i = start; i < end; ++i)
            v = v * 10 + static_cast<uint32_t>(digits[static_cast<std::size_t>(i)] - '0');
        out.push_back(v);
        end = start;
    }
    return out;
}

// Drops zero high limbs, prints the top limb unpadded and each lower limb as exactly 9 digits: {5,
// 1} gives "1000000005". An empty vector gives "0".
std::string fromLimbs(const Limbs& limbs) {
    std::size_t top = limbs.size();
    while (top > 1 && limbs[top - 1] == 0)
        --top;
    if (top == 0)
        return "0";
    std::string out = std::to_string(limbs[top - 1]);
    char buf[10];
    for (std::size_t k = top - 1; k-- > 0;) {
        uint32_t v = limbs[k];
        for (int d = 8; d >= 0; --d) {
            buf[d] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        out.append(buf, 9);
    }
    return out;
}

// Each limb product is below 10^18 and each carry is small, so the sums stay within 64 bits. The
// result may carry zero high limbs, which fromLimbs skips.
Limbs mulLimbs(const Limbs& a, const Limbs& b) {
    std::vector<uint64_t> acc(a.size() + b.size() + 1, 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const uint64_t cur = acc[i + j] + static_cast<uint64_t>(a[i]) * b[j] + carry;
            acc[i + j] = cur % kLimbBase;
            carry = cur / kLimbBase;
        }
        std::size_t k = i + b.size();
        while (carry) {
            const uint64_t cur = acc[k] + carry;
            acc[k] = cur % kLimbBase;
            carry = cur / kLimbBase;
            ++k;
        }
    }
    Limbs out(acc.size());
    for (std::size_t i = 0; i < acc.size(); ++i)
        out[i] = static_cast<uint32_t>(acc[i]);
    return out;
}

void mulSmall(Limbs& a, uint32_t m) {
    uint64_t carry = 0;
    for (auto& limb : a) {
        const uint64_t cur = static_cast<uint64_t>(limb) * m + carry;
        limb = static_cast<uint32_t>(cur % kLimbBase);
        carry = cur / kLimbBase;
    }
    while (carry) {
        a.push_back(static_cast<uint32_t>(carry % kLimbBase));
        carry /= kLimbBase;
    }
}

// Moves trailing zeros of the digit string into the exponent.
void normalize(std::string& digits, int64_t& exp) {
    // Keeps at least one digit, so an all-zero string becomes "0".
    std::size_t lead = 0;
    while (lead + 1 < digits.size() && digits[lead] == '0')
        ++lead;
    if (lead)
        digits.erase(0, lead);
    // Zero always gets exponent 0, so equal zeros have one form.
    if (digits == "0") {
        exp = 0;
        return;
    }
    std::size_t end = digits.size();
    while (end > 1 && digits[end - 1] == '0')
        --end;
    // "12300" with exp -5 becomes "123" with exp -3.
    exp += static_cast<int64_t>(digits.size() - end);
    digits.resize(end);
}

std::string toString128(u128 v) {
    if (v == 0)
        return "0";
    // 128-bit divisions are slow: split off chunks of 19 digits, then work in 64 bits
    constexpr uint64_t kChunk = 10000000000000000000ull; // 10^19
    char buf[48];
    int pos = 48;
    while (v) {
        uint64_t chunk = static_cast<uint64_t>(v % kChunk);
        v /= kChunk;
        // A chunk is zero-padded to 19 digits only while higher digits remain. For 10^19 the first
        // chunk writes 19 zeros and the next writes "1", with no leading zero.
        for (int d = 0; d < 19 && (chunk != 0 || v != 0); ++d) {
            buf[--pos] = static_cast<char>('0' + static_cast<int>(chunk % 10));
            chunk /= 10;
        }
    }
    return std::string(buf + pos, static_cast<std::size_t>(48 - pos));
}

// Strips trailing zeros, counts the remaining digits d and scales the coefficient up to 28 digits.
// For 1200 at exp 0: 12 at exp 2, d = 2, coef 12·10^26, exp -24. Callers pass at most 28
// significant digits. Zero keeps coef 0, exp 0, sig 0.
Dec28 makeDec28(u128 coef, int64_t exp) {
    Dec28 r;
    if (coef == 0)
        return r;
    while (coef % 10 == 0) {
        coef /= 10;
        ++exp;
    }
    int d = 1;
    while (d < 39 && coef >= powersOfTen()[d])
        ++d;
    r.sig = d;
    r.coef = coef * powersOfTen()[kPrecision - d];
    r.exp = exp - (kPrecision - d);
    return r;
}

// The value with trailing zeros stripped: (coefficient, exponent).
std::pair<u128, int64_t> reduced(const Dec28& v) {
    // Undoes the scaling: sig 2 with coef 12·10^26 and exp -24 gives (12, 2).
    const int zeros = kPrecision - v.sig;
    return {v.coef / powersOfTen()[zeros], v.exp + zeros};
}

} // namespace

// Decimal digits of v, 1 for zero, at most 39.
int digitCount(u128 v) {
    const auto* p = powersOfTen();
    int d = 1;
    while (d < 39 && v >= p[d])
        ++d;
    return d;
}

BigDecimal BigDecimal::fromUInt(uint64_t v) {
    BigDecimal r;
    r.digits = std::to_string(v);
    normalize(r.digits, r.exp);
    return r;
}

BigDecimal BigDecimal::fromDouble(double v) {
    BigDecimal r;
    if (std::isinf(v)) {
        r.infinite = true;
        return r;
    }
    if (v == 0)
        return r;
    int e2 = 0;
    const double frac = std::frexp(v, &e2); // v = frac * 2^e2, 0.5 <= frac < 1
    // frac·2^53 is an integer in [2^52, 2^53). Since m·2^-k equals m·5^k·10^-k, negative powers of
    // two become multiplications by 5. For 0.75: mantissa 3·2^51 at e2 -53, reduced to 3 at e2 -2,
    // giving 75 with exp -2.
    auto mant = static_cast<uint64_t>(std::ldexp(frac, 53));
    e2 -= 53;
    while (mant % 2 == 0 && e2 < 0) {
        mant /= 2;
        ++e2;
    }
    Limbs limbs = toLimbs(std::to_string(mant));
    if (e2 >= 0) {
        for (int k = 0; k < e2; ++k)
            mulSmall(limbs, 2);
        r.exp = 0;
    } else {
        for (int k = 0; k < -e2; ++k)
            mulSmall(limbs, 5);
        r.exp = e2;
    }
    r.digits = fromLimbs(limbs);
    normalize(r.digits, r.exp);
    return r;
}

BigDecimal BigDecimal::pow10(int64_t e) {
    BigDecimal r;
    r.digits = "1";
    r.exp = e;
    return r;
}

// Exact n!, "1" for any n below 2.
BigDecimal BigDecimal::factorial(int n) {
    Limbs limbs{1};
    for (int k = 2; k <= n; ++k)
        mulSmall(limbs, static_cast<uint32_t>(k));
    BigDecimal r;
    r.digits = fromLimbs(limbs);
    normalize(r.digits, r.exp);
    return r;
}

Dec28 Dec28::fromUInt(uint64_t v) {
    return makeDec28(v, 0);
}

Dec28 Dec28::pow10(int64_t e) {
    return makeDec28(1, e);
}

Dec28 Dec28::inf() {
    Dec28 r;
    r.infinite = true;
    return r;
}

BigDecimal toBig(const Dec28& v) {
    BigDecimal r;
    if (v.infinite) {
        r.infinite = true;
        return r;
    }
    const auto [c, e] = reduced(v);
    r.digits = toString128(c);
    r.exp = e;
    return r;
}

Dec28 round28(const BigDecimal& v) {
    if (v.infinite)
        return Dec28::inf();
    const auto& d = v.digits;
    // At most 28 digits fit exactly and need no rounding.
    if (d.size() <= static_cast<std::size_t>(kPrecision)) {
        u128 c = 0;
        for (char ch : d)
            c = c * 10 + static_cast<unsigned>(ch - '0');
        return makeDec28(c, v.exp);
    }
    const std::size_t drop = d.size() - kPrecision;
    u128 c = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kPrecision); ++i)
        c = c * 10 + static_cast<unsigned>(d[i] - '0');
    // Compare the dropped part with one half: first dropped digit, then any non-zero rest.
    const int first = d[kPrecision] - '0';
    bool restNonZero = false;
    for (std::size_t i = kPrecision + 1; i < d.size(); ++i) {
        if (d[i] != '0') {
            restNonZero = true;
            break;
        }
    }
    // Above one half rounds up and below rounds down. Exactly one half (first dropped digit 5, the
    // rest zeros) rounds to an even last digit: a kept ...2 stays, a kept ...3 becomes ...4.
    bool up = false;
    if (first > 5 || (first == 5 && restNonZero))
        up = true;
    else if (first == 5)
        up = (c % 2) == 1;
    // c may become 10^28; makeDec28 strips its zeros into the exponent.
    if (up)
        ++c;
    return makeDec28(c, v.exp + static_cast<int64_t>(drop));
}

// mulRound reads `limbs` instead of `digits` whenever it is non-empty, so it must be refreshed
// after `digits` changes.
void BigDecimal::keepLimbs() {
    limbs = toLimbs(digits);
}

Dec28 mulRound(const BigDecimal& a, const BigDecimal& b) {
    if (a.infinite || b.infinite)
        return Dec28::inf();
    BigDecimal p;
    p.digits = fromLimbs(mulLimbs(a.limbs.empty() ? toLimbs(a.digits) : a.limbs,
                                  b.limbs.empty() ? toLimbs(b.digits) : b.limbs));
    p.exp = a.exp + b.exp;
    normalize(p.digits, p.exp);
    return round28(p);
}

// bc has at most 28 digits. Split at 10^14, each half times a 64-bit a stays below about
// 1.8·10^33, so a·bc = t·10^14 + low is exact in 128 bits.
Dec28 mulRoundSmall(uint64_t a, int64_t aExp, const Dec28& b) {
    if (b.infinite)
        return Dec28::inf();
    if (a == 0 || b.coef == 0)
        return Dec28{};
    const auto* pw = powersOfTen();
    const auto [bc, be] = reduced(b);
    const int64_t exp = aExp + be;
    // a * bc = t * 10^14 + low, computed in halves that fit 128 bits
    const u128 bh = bc / pw[14];
    const u128 bl = bc % pw[14];
    const u128 lowPart = static_cast<u128>(a) * bl;
    const u128 t = static_cast<u128>(a) * bh + lowPart / pw[14];
    const u128 low = lowPart % pw[14];
    if (t == 0)
        return makeDec28(low, exp);
    const int dt = digitCount(t);
    const int total = dt + 14;
    if (total <= kPrecision)
        return makeDec28(t * pw[14] + low, exp);
    const int drop = total - kPrecision;
    u128 q;
    int cmpHalf; // dropped part against one half of the last kept unit
    // With drop ≤ 14 only digits of `low` are dropped. If t has 16 digits the total is 30 and drop
    // is 2: q = t·10^12 + low/100, and low%100 is compared with 50. Otherwise all of `low` goes,
    // and a nonzero `low` turns an exact half in t into more than half.
    if (drop <= 14) {
        q = t * pw[14 - drop] + low / pw[drop];
        const u128 r = low % pw[drop];
        const u128 half = 5 * pw[drop - 1];
        cmpHalf = r == half ? 0 : (r < half ? -1 : 1);
    } else {
        const int dropT = drop - 14;
        q = t / pw[dropT];
        const u128 r = t % pw[dropT];
        const u128 half = 5 * pw[dropT - 1];
        cmpHalf = r == half ? (low ? 1 : 0) : (r < half ? -1 : 1);
    }
    if (cmpHalf > 0 || (cmpHalf == 0 && q % 2 == 1))
        ++q;
    return makeDec28(q, exp + drop);
}

Dec28 mulRound(const BigDecimal& a, const Dec28& b) {
    if (a.infinite || b.infinite)
        return Dec28::inf();
    // Fast path: both fit in 64 bits.
    if (a.digits.size() <= 19) {
        uint64_t av = 0;
        for (char ch : a.digits)
            av = av * 10 + static_cast<uint64_t>(ch - '0');
        return mulRoundSmall(av, a.exp, b);
    }
    return mulRound(a, toBig(b));
}

// Exact, since only the exponent moves. Zero and infinity are returned unchanged.
Dec28 shifted(Dec28 a, int64_t shift) {
    if (!a.infinite && a.coef != 0)
        a.exp += shift;
    return a;
}

Dec28 addPow10Round(const Dec28& a, int64_t p) {
    if (a.infinite)
        return a;
    if (a.coef == 0)
        return Dec28::pow10(p);
    // adjA is the exponent of a's leading digit. 10^p at least 29 places below it is under half a
    // unit in the last place, and at least 29 places above it a is under half a unit of 10^p.
    const int64_t adjA = a.exp + kPrecision - 1;
    if (p <= adjA - (kPrecision + 1))
        return a; // below half a unit in the last place
    if (p >= adjA + (kPrecision + 1))
        return Dec28::pow10(p);
    const auto [ac, ae] = reduced(a);
    const int da = a.sig;
    const int64_t lo = std::min(ae, p);
    const int64_t spanA = ae - lo;
    const int64_t spanP = p - lo;
    // When both aligned addends stay below 10^38 the sum is exact in u128. For a = 5 and p = 2: lo
    // 0, sum 105 at exp 0.
    if (da + spanA <= 37 && spanP <= 37) {
        const auto* pw = powersOfTen();
        const u128 sum = ac * pw[spanA] + pw[spanP];
        if (digitCount(sum) <= kPrecision)
            return makeDec28(sum, lo);
    }
    // Otherwise adds 1 to the digit string at position spanP from the right, padding with zeros
    // and carrying through nines.
    BigDecimal big;
    big.digits = toString128(ac) + std::string(static_cast<std::size_t>(spanA), '0');
    // add 10^spanP to the digit string
    std::string& s = big.digits;
    if (static_cast<int64_t>(s.size()) <= spanP)
        s.insert(0, static_cast<std::size_t>(spanP + 1 - static_cast<int64_t>(s.size())), '0');
    int64_t pos = static_cast<int64_t>(s.size()) - 1 - spanP;
    while (true) {
        if (pos < 0) {
            s.insert(0, "1");
            break;
        }
        auto& ch = s[static_cast<std::size_t>(pos)];
        if (ch == '9') {
            ch = '0';
            --pos;
        } else {
            ++ch;
            break;
        }
    }
    big.exp = lo;
    normalize(big.digits, big.exp);
    return round28(big);
}

int compare(const Dec28& a, const Dec28& b) {
    if (a.infinite || b.infinite)
        return a.infinite == b.infinite ? 0 : (a.infinite ? 1 : -1);
    if (a.coef == 0 || b.coef == 0)
        return a.coef == b.coef ? 0 : (a.coef == 0 ? -1 : 1);
    // Valid because every nonzero coefficient has exactly 28 digits. 100 (coef 10^27, exp -25)
    // beats 99 (coef 99·10^26, exp -26) on the exponent alone.
    if (a.exp != b.exp)
        return a.exp < b.exp ? -1 : 1;
    return a.coef == b.coef ? 0 : (a.coef < b.coef ? -1 : 1);
}

double toDouble(const Dec28& v, int64_t shift) {
    if (v.infinite)
        return HUGE_VAL;
    // `shift` only changes the exponent text, so strtod performs the one conversion to double.
    const std::string text = toString128(v.coef) + "e" + std::to_string(v.exp + shift);
    return std::strtod(text.c_str(), nullptr);
}

double log10Of(const Dec28& v) {
    if (v.infinite)
        return HUGE_VAL;
    if (v.coef == 0)
        return -HUGE_VAL;
    // coef / 10^27 lies in [1, 10); its double is accurate to ~1e-16 relative.
    const double lead = static_cast<double>(v.coef) / 1e27;
    // A 28-digit coefficient divided by 10^27 lies in [1, 10), so adding exp + 27 gives the
    // base-10 logarithm.
    return std::log10(lead) + static_cast<double>(v.exp + kPrecision - 1);
}

std::string canonical(const Dec28& v) {
    if (v.infinite)
        return "inf";
    if (v.coef == 0)
        return "0e0";
    // Trailing zeros are stripped, so equal values give equal strings: 1200 gives "12e2".
    const auto [c, e] = reduced(v);
    return toString128(c) + "e" + std::to_string(e);
}

} // namespace zxcvbn::detail
