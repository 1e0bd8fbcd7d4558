#include "zxcvbn/Scoring.h"

#include "zxcvbn/Unicode.h"
#include "zxcvbn/ZxcvbnData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <queue>

namespace zxcvbn::detail {
namespace {

constexpr int kReferenceYear = 2017;
constexpr int kMinYearSpace = 20;

// A number as the reference computes it: an exact integer or a float, with Python's
// promotion rules (int op float -> float).
struct PyNum {
    bool isFloat = false;
    int64_t i = 0;
    double f = 0;

    static PyNum integer(int64_t v) { return {false, v, 0}; }
    static PyNum real(double v) { return {true, 0, v}; }
    double value() const { return isFloat ? f : static_cast<double>(i); }
};

PyNum operator*(const PyNum& a, const PyNum& b) {
    if (a.isFloat || b.isFloat)
        return PyNum::real(a.value() * b.value());
    return PyNum::integer(a.i * b.i);
}

PyNum operator+(const PyNum& a, const PyNum& b) {
    if (a.isFloat || b.isFloat)
        return PyNum::real(a.value() + b.value());
    return PyNum::integer(a.i + b.i);
}

// n choose k the way the reference computes it (float division after the first step).
PyNum nCk(int64_t n, int64_t k) {
    if (k > n)
        return PyNum::integer(0);
    if (k == 0)
        return PyNum::integer(1);
    double r = 1;
    for (int64_t d = 1; d <= k; ++d) {
        r *= static_cast<double>(n);
        r /= static_cast<double>(d);
        --n;
    }
    return PyNum::real(r);
}

PyNum sumOfChoicesSlow(int64_t total, int64_t upTo) {
    PyNum sum = PyNum::integer(0);
    for (int64_t i = 1; i <= upTo; ++i)
        sum = sum + nCk(total, i);
    return sum;
}

// sum of nCk(total, i) for i in 1..upTo; nCk(total, i) is the state of the same
// loop after i steps, so the terms are carried over instead of recomputed.
PyNum sumOfChoices(int64_t total, int64_t upTo) {
    PyNum sum = PyNum::integer(0);
    if (upTo < 1 || upTo > total)
        return upTo < 1 ? sum : sumOfChoicesSlow(total, upTo);
    double r = 1;
    int64_t n = total;
    for (int64_t i = 1; i <= upTo; ++i) {
        r *= static_cast<double>(n);
        r /= static_cast<double>(i);
        --n;
        sum = sum + PyNum::real(r);
    }
    return sum;
}

// ^[^A-Z]+[A-Z]$ (the final $ also matching before a trailing newline)
bool endsUpper(std::u32string_view s) {
    auto full = [](std::u32string_view t) {
        return t.size() >= 2 && isAsciiUpper(t.back()) && !hasAsciiUpper(t.substr(0, t.size() - 1));
    };
    return full(s) || (!s.empty() && s.back() == U'\n' && full(s.substr(0, s.size() - 1)));
}

PyNum uppercaseVariations(std::u32string_view word) {
    if (!hasAsciiUpper(word) || lowerCase(word) == word)
        return PyNum::integer(1);
    const bool startUpper =
        word.size() >= 2 && isAsciiUpper(word[0]) && !hasAsciiUpper(word.substr(1));
    if (startUpper || endsUpper(word) || !hasAsciiLower(word))
        return PyNum::integer(2);
    int64_t upper = 0, lower = 0;
    for (char32_t c : word) {
        upper += isUpper(c);
        lower += isLower(c);
    }
    return sumOfChoices(upper + lower, std::min(upper, lower));
}

PyNum l33tVariations(const Match& m, std::u32string_view token) {
    if (!m.l33t)
        return PyNum::integer(1);
    PyNum variations = PyNum::integer(1);
    const std::u32string chars = lowerCase(token);
    for (std::size_t k = 0; k < m.sub.size(); ++k) {
        const auto [subbed, unsubbed] = m.sub[k];
        int64_t s = 0, u = 0;
        for (char32_t c : chars) {
            s += c == subbed;
            u += c == unsubbed;
        }
        if (s == 0 || u == 0)
            variations = variations * PyNum::integer(2);
        else
            variations = variations * sumOfChoices(u + s, std::min(u, s));
    }
    return variations;
}

struct GraphStats {
    double keyboardDegree;
    double keypadDegree;
    int64_t keyboardStarts;
    int64_t keypadStarts;
};

const GraphStats& graphStats() {
    static const GraphStats stats = [] {
        auto degree = [](std::size_t g) {
            int64_t total = 0;
            for (std::size_t k = 0; k < data::graph_sizes[g]; ++k) {
                const auto& key = data::graphs[g][k];
                for (int a = 0; a < key.count; ++a)
                    total += key.adj[a] != nullptr;
            }
            return static_cast<double>(total) / static_cast<double>(data::graph_sizes[g]);
        };
        return GraphStats{degree(0), degree(2), static_cast<int64_t>(data::graph_sizes[0]),
                          static_cast<int64_t>(data::graph_sizes[2])};
    }();
    return stats;
}

PyNum spatialGuesses(const Match& m) {
    const auto& st = graphStats();
    const bool keyboard = m.graph <= 1;
    const int64_t starts = keyboard ? st.keyboardStarts : st.keypadStarts;
    const double degree = keyboard ? st.keyboardDegree : st.keypadDegree;
    const int64_t length = m.length();
    const int64_t turns = m.turns;
    PyNum guesses = PyNum::integer(0);
    // pow(degree, j) for the turn counts in use, computed once each
    const int64_t maxTurns = std::min(turns, length - 1);
    std::vector<double> powers(static_cast<std::size_t>(std::max<int64_t>(maxTurns, 0)) + 1);
    for (int64_t j = 1; j <= maxTurns; ++j)
        powers[static_cast<std::size_t>(j)] = std::pow(degree, static_cast<double>(j));
    for (int64_t i = 2; i <= length; ++i) {
        const int64_t possibleTurns = std::min(turns, i - 1) + 1;
        // nCk(i - 1, j - 1): 1 (an int) for j == 1, then one more step of its loop per j
        double r = 1;
        int64_t n = i - 1;
        for (int64_t j = 1; j < possibleTurns; ++j) {
            PyNum choose = PyNum::integer(1);
            if (j > 1) {
                r *= static_cast<double>(n);
                r /= static_cast<double>(j - 1);
                --n;
                choose = PyNum::real(r);
            }
            const PyNum term =
                choose * PyNum::integer(starts) * PyNum::real(powers[static_cast<std::size_t>(j)]);
            guesses = guesses + term;
        }
        if (guesses.isFloat && std::isinf(guesses.f))
            break; // stays infinite
    }
    if (m.shiftedCount) {
        const int64_t shifted = m.shiftedCount;
        const int64_t unshifted = length - shifted;
        if (unshifted == 0)
            guesses = guesses * PyNum::integer(2);
        else
            guesses = guesses * sumOfChoices(shifted + unshifted, std::min(shifted, unshifted));
    }
    return guesses;
}

int64_t sequenceGuesses(const Match& m, std::u32string_view token) {
    const char32_t first = token[0];
    int64_t base;
    if (first == U'a' || first == U'A' || first == U'z' || first == U'Z' || first == U'0' ||
        first == U'1' || first == U'9')
        base = 4;
    else if (isDigit(first))
        base = 10;
    else
        base = 26;
    if (!m.ascending)
        base *= 2;
    return base * static_cast<int64_t>(token.size());
}

BigDecimal pyNumToDecimal(const PyNum& v) {
    if (v.isFloat)
        return BigDecimal::fromDouble(v.f);
    return BigDecimal::fromUInt(static_cast<uint64_t>(v.i));
}

struct Guesses {
    BigDecimal exact;
    double log10 = 0; // log(guesses, 10) in float arithmetic
};

Guesses matchGuesses(const Match& m, std::u32string_view password) {
    const std::u32string_view token =
        password.substr(static_cast<std::size_t>(m.i), static_cast<std::size_t>(m.length()));
    int64_t minGuesses = 1;
    if (token.size() < password.size())
        minGuesses = token.size() == 1 ? 10 : 50;
    PyNum value;
    switch (m.pattern) {
    case Pattern::Dictionary:
        value = PyNum::integer(m.rank) * uppercaseVariations(token) * l33tVariations(m, token) *
                PyNum::integer(m.reversed ? 2 : 1);
        break;
    case Pattern::Spatial:
        value = spatialGuesses(m);
        break;
    case Pattern::Sequence:
        value = PyNum::integer(sequenceGuesses(m, token));
        break;
    case Pattern::Regex:
        value = PyNum::integer(
            std::max<int64_t>(std::abs(m.regexYear - kReferenceYear), kMinYearSpace));
        break;
    case Pattern::Date:
        value = PyNum::integer(std::max<int64_t>(std::abs(m.year - kReferenceYear), kMinYearSpace) *
                               365 * (m.hasSeparator ? 4 : 1));
        break;
    case Pattern::Repeat: {
        const Dec28 product = mulRound(BigDecimal::fromDouble(m.repeatCount), m.baseGuesses);
        Guesses g;
        if (compare(product, Dec28::fromUInt(static_cast<uint64_t>(minGuesses))) < 0)
            g.exact = BigDecimal::fromUInt(static_cast<uint64_t>(minGuesses));
        else
            g.exact = toBig(product);
        g.log10 = std::log(toDouble(round28(g.exact))) / std::log(10.0);
        return g;
    }
    case Pattern::Bruteforce:
        break;
    }
    if (value.isFloat ? value.f < static_cast<double>(minGuesses) : value.i < minGuesses)
        value = PyNum::integer(minGuesses);
    Guesses g;
    g.exact = pyNumToDecimal(value);
    g.log10 = std::log(value.value()) / std::log(10.0);
    return g;
}

// ---------------------------------------------------------------- the search

// The exact values of a recorded sequence.
struct ExactValues {
    // l == 1: the product is the single element's exact guesses (owned by the search);
    // extending multiplies that exact value. `pi` is then its rounded value.
    const BigDecimal* piExact = nullptr;
    Dec28 g;
    Dec28 pi;
    Dec28 extended; // round28((l+1)! * pi), for extending by bruteforce
    bool hasExtended = false;
};

// A recorded sequence. One already past the search's upper bound has its values only
// as logarithms: it can no longer be part of the answer, and only decides which
// lengths get recorded first. Its exact values follow from its last element and the
// (final) entry it extends; they are worked out when a near tie needs them.
struct Entry {
    int l = 0;
    int match = -1;  // index into the matches, -1 for a bruteforce stretch
    int bi = 0;      // start of the stretch (its end is the entry's position)
    int exact = -1;  // index of its exact values, -1 while it has none
    double gLog = 0; // log10(g)
    double log10Pi = 0;
};

// A sequence on its way to being recorded; without values while approximate.
struct Candidate {
    Entry entry;
    std::optional<ExactValues> values;
};

// The sequences found for one prefix of the password.
struct Position {
    std::vector<Entry> entries; // in the order their lengths were first recorded
    std::vector<int> byLength;  // length -> index in entries, -1 if none
    std::vector<int> bestUpTo;  // length L -> entry with the least g among lengths <= L

    // The entry with the least g among the sequences of at most `l` matches, or -1.
    int best(int l) const {
        if (bestUpTo.size() <= 1)
            return -1;
        return bestUpTo[std::min<std::size_t>(static_cast<std::size_t>(l), bestUpTo.size() - 1)];
    }
    // log10 of that least g; only when there is one
    double bestLog10(int l) const { return entries[static_cast<std::size_t>(best(l))].gLog; }
};

// Margin for decisions taken on logarithms: far above their rounding error (the logs
// of products are carried along as sums, each off by ~1e-12 at most) and far below
// any real difference that matters.
constexpr double kLogMargin = 1e-7;

// How far (in log10) past the upper bound a sequence must lie to be handled by its
// logarithms only: well beyond the error of logarithms carried along as sums.
constexpr double kDeadMargin = 1e-6;

// Below this many orders of magnitude under a product, 10000^(l-1) leaves the log of
// the sum unchanged (it lies beyond the 28 digits kept).
constexpr double kNegligibleOrders = 30;

// Entries of one sequence length that a bruteforce stretch may extend, in the order
// of their positions, with minima of their keys over blocks and over blocks of blocks
// for skipping ahead.
struct ExtensionList {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static constexpr std::size_t kBlock = 32;
    static constexpr std::size_t kSuperBlock = kBlock * 32;
    std::vector<int> position;
    std::vector<int> index;
    std::vector<double> key;
    std::vector<double> blockMin;
    std::vector<double> superBlockMin;

    bool empty() const { return key.empty(); }
    double minKey() const { return m_min; }

    void append(int p, int idx, double k) {
        if (key.size() % kBlock == 0)
            blockMin.push_back(k);
        else
            blockMin.back() = std::min(blockMin.back(), k);
        if (key.size() % kSuperBlock == 0)
            superBlockMin.push_back(k);
        else
            superBlockMin.back() = std::min(superBlockMin.back(), k);
        position.push_back(p);
        index.push_back(idx);
        key.push_back(k);
        m_min = std::min(m_min, k);
    }

    // First element at or after `from` whose key is at most `limit`.
    std::size_t firstAtMost(std::size_t from, double limit) const {
        std::size_t i = from;
        while (i < key.size()) {
            if (i % kSuperBlock == 0 && superBlockMin[i / kSuperBlock] > limit) {
                i += kSuperBlock;
                continue;
            }
            if (i % kBlock == 0 && blockMin[i / kBlock] > limit) {
                i += kBlock;
                continue;
            }
            if (key[i] <= limit)
                return i;
            ++i;
        }
        return npos;
    }

private:
    double m_min = HUGE_VAL;
};

class Search {
public:
    Search(std::u32string_view password, const std::vector<Match>& matches)
        : m_password(password), m_matches(matches), m_n(static_cast<int>(password.size())),
          m_optimal(password.size()), m_guesses(matches.size()), m_wholeStretch(password.size()),
          m_haveGuesses(matches.size(), false), m_log10Guesses(matches.size(), 0) {
        // room that is never written costs no memory
        m_exact.reserve(password.size() * 8);
    }

    SequenceResult run() {
        SequenceResult result;
        if (m_n == 0) {
            result.guesses = Dec28::fromUInt(1);
            return result;
        }
        std::vector<std::vector<int>> byJ(static_cast<std::size_t>(m_n));
        for (std::size_t k = 0; k < m_matches.size(); ++k)
            byJ[static_cast<std::size_t>(m_matches[k].j)].push_back(static_cast<int>(k));
        for (auto& list : byJ)
            std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
                return m_matches[static_cast<std::size_t>(a)].i <
                       m_matches[static_cast<std::size_t>(b)].i;
            });

        // Short passwords are searched at once; the bounds only pay for themselves on long
        // ones (and below 64 characters the count cannot pass 10^312.3 anyway).
        const Bounds bounds = m_n >= kBoundedLength ? estimateBounds(byJ) : Bounds{};
        if (bounds.beyondDouble) {
            // Past 10^312.3 the count, its logarithm and the crack time all overflow a
            // double (the score is 4 and there is no feedback), so the exact search
            // would change nothing that is reported.
            result.guesses = Dec28::inf();
            result.sequence = bounds.sequence;
            return result;
        }
        m_maxLength = bounds.maxLength;
        m_deadLog = bounds.upper + kDeadMargin;

        for (int k = 0; k < m_n; ++k) {
            for (int mi : byJ[static_cast<std::size_t>(k)]) {
                const Match& m = m_matches[static_cast<std::size_t>(mi)];
                if (m.i > 0) {
                    auto& prev = m_optimal[static_cast<std::size_t>(m.i - 1)].entries;
                    for (Entry& e : prev)
                        updateWithMatch(mi, e.l + 1, &e);
                } else {
                    updateWithMatch(mi, 1, nullptr);
                }
            }
            bruteforceUpdate(k);
        }
        return unwind();
    }

private:
    struct Bounds {
        bool beyondDouble = false;
        int maxLength = std::numeric_limits<int>::max();
        double upper = HUGE_VAL;     // log10 of the upper bound
        std::vector<Match> sequence; // a cheapest cover, when beyondDouble
    };

    // One cheap cover of the password: at each position the least sum of log10(guesses)
    // + perMatch over the matches and bruteforce stretches ending there.
    struct Cover {
        double cost = 0;
        std::vector<int> start; // per end position: start of the last element
        std::vector<int> match; // per end position: its match, -1 for bruteforce
    };

    Cover cheapestCover(const std::vector<std::vector<int>>& byJ, double perMatch) {
        const double log11 = std::log10(11.0);
        Cover c;
        const auto n = static_cast<std::size_t>(m_n);
        std::vector<double> d(n);
        c.start.assign(n, 0);
        c.match.assign(n, -1);
        auto before = [&](int i) { return i == 0 ? 0.0 : d[static_cast<std::size_t>(i - 1)]; };
        double stretchBase = HUGE_VAL; // least before(i) - i over the stretch starts i < k
        int stretchStart = 0;
        for (int k = 0; k < m_n; ++k) {
            const auto at = static_cast<std::size_t>(k);
            // a stretch of one character costs 11 guesses, of more 10^length
            d[at] = before(k) + log11 + perMatch;
            c.start[at] = k;
            if (k >= 1) {
                if (before(k - 1) - (k - 1) < stretchBase) {
                    stretchBase = before(k - 1) - (k - 1);
                    stretchStart = k - 1;
                }
                const double viaStretch = stretchBase + (k + 1) + perMatch;
                if (viaStretch < d[at]) {
                    d[at] = viaStretch;
                    c.start[at] = stretchStart;
                }
            }
            for (int mi : byJ[at]) {
                const Match& m = m_matches[static_cast<std::size_t>(mi)];
                guessesOf(mi);
                const double cost =
                    before(m.i) + m_log10Guesses[static_cast<std::size_t>(mi)] + perMatch;
                if (cost < d[at]) {
                    d[at] = cost;
                    c.start[at] = m.i;
                    c.match[at] = mi;
                }
            }
        }
        c.cost = d[n - 1];
        return c;
    }

    // An upper bound (log10) on the search's answer from one cover: the search keeps,
    // after the r-th element of the cover, a sequence of at most r matches with
    // g <= X_r, where X_1 = G_1 + 1 and X_r = r * X_{r-1} * G_r + 10000^(r-1).
    double upperBoundOf(const Cover& c) const {
        struct Element {
            double log10Guesses;
            bool stretch;
        };
        std::vector<Element> elements; // from the end backwards
        for (int k = m_n - 1; k >= 0;) {
            const auto at = static_cast<std::size_t>(k);
            const int i = c.start[at];
            const int mi = c.match[at];
            const double g = mi >= 0  ? m_log10Guesses[static_cast<std::size_t>(mi)]
                             : k == i ? std::log10(11.0)
                                      : static_cast<double>(k - i + 1);
            if (mi < 0 && !elements.empty() && elements.back().stretch) {
                // two stretches in a row make one: 10^a * 10^b (or less than 11 * 11)
                elements.back().log10Guesses =
                    std::ceil(elements.back().log10Guesses) + (k - i + 1);
            } else {
                elements.push_back({g, mi < 0});
            }
            k = i - 1;
        }
        double x = 0;
        int r = 0;
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            ++r;
            x = r == 1 ? logOfSum(it->log10Guesses, 0)
                       : logOfSum(std::log10(static_cast<double>(r)) + x + it->log10Guesses,
                                  4.0 * (r - 1));
        }
        return x + 1e-9 * (r + 1); // above any rounding of the exact arithmetic
    }

    // max over t of (perMatch * t - log10(t!)): with it, a cover's cost minus this is a
    // lower bound of log10(l! * product) for every sequence.
    static double factorialSlack(double perMatch) {
        double best = 0, value = 0;
        for (int t = 1; std::log10(static_cast<double>(t)) < perMatch; ++t) {
            value += perMatch - std::log10(static_cast<double>(t));
            best = std::max(best, value);
        }
        return best;
    }

    // Bounds that spare the exact search most of its work on long inputs:
    // - a lower bound: when even it lies past what a double holds after dividing by
    //   10^4, every reported figure is infinite;
    // - an upper bound U: a sequence of l matches has g >= 10000^(l-1), so none longer
    //   than 1 + log10(U) / 4 can be part of the answer, nor change one that is (the
    //   check against competitors looks at shorter sequences only).
    Bounds estimateBounds(const std::vector<std::vector<int>>& byJ) {
        constexpr double kBeyondDouble = 312.3; // log10(DBL_MAX * 10^4), rounded up
        Bounds b;
        // the whole password as one stretch: 10^n + 1
        double upper = m_n >= 2 ? logOfSum(static_cast<double>(m_n), 0) + 1e-9 : HUGE_VAL;
        double lower = 0;
        Cover cheapest; // the cover of least product, for the sequence reported when beyond
        for (double perMatch : {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0}) {
            Cover c = cheapestCover(byJ, perMatch);
            lower = std::max(lower, c.cost - factorialSlack(perMatch));
            upper = std::min(upper, upperBoundOf(c));
            if (perMatch == 0.0)
                cheapest = std::move(c);
        }
        b.upper = upper;
        if (lower > kBeyondDouble) {
            b.beyondDouble = true;
            b.sequence = coverSequence(cheapest);
        }
        if (upper < 4.0 * (std::numeric_limits<int>::max() / 8))
            b.maxLength = static_cast<int>(std::floor(upper / 4.0)) + 1;
        return b;
    }

    std::vector<Match> coverSequence(const Cover& c) {
        std::vector<Match> reversedSeq;
        for (int k = m_n - 1; k >= 0;) {
            const auto at = static_cast<std::size_t>(k);
            Match m;
            if (c.match[at] >= 0) {
                m = m_matches[static_cast<std::size_t>(c.match[at])];
                m.guessesLog10 = guessesOf(c.match[at]).log10;
            } else {
                m.pattern = Pattern::Bruteforce;
                m.i = c.start[at];
                m.j = k;
            }
            k = c.start[at] - 1;
            reversedSeq.push_back(std::move(m));
        }
        return {reversedSeq.rbegin(), reversedSeq.rend()};
    }

    const Guesses& guessesOf(int mi) {
        if (!m_haveGuesses[static_cast<std::size_t>(mi)]) {
            auto& g = m_guesses[static_cast<std::size_t>(mi)];
            g = matchGuesses(m_matches[static_cast<std::size_t>(mi)], m_password);
            m_log10Guesses[static_cast<std::size_t>(mi)] = log10Of(round28(g.exact));
            m_haveGuesses[static_cast<std::size_t>(mi)] = true;
        }
        return m_guesses[static_cast<std::size_t>(mi)];
    }

    static const BigDecimal& factorial(int l) {
        // shared by the searches of a thread; exact factorials never change
        thread_local std::vector<BigDecimal> m_factorials;
        while (static_cast<int>(m_factorials.size()) <= l) {
            m_factorials.push_back(BigDecimal::factorial(static_cast<int>(m_factorials.size())));
            m_factorials.back().keepLimbs();
        }
        return m_factorials[static_cast<std::size_t>(l)];
    }

    double log10Factorial(int l) {
        if (static_cast<std::size_t>(l) < m_log10Factorials.size())
            return m_log10Factorials[static_cast<std::size_t>(l)];
        if (m_log10Factorials.empty())
            m_log10Factorials.push_back(0);
        while (static_cast<int>(m_log10Factorials.size()) <= l)
            m_log10Factorials.push_back(m_log10Factorials.back() +
                                        std::log10(static_cast<double>(m_log10Factorials.size())));
        return m_log10Factorials[static_cast<std::size_t>(l)];
    }

    static BigDecimal bruteforceGuesses(int i, int j) {
        const int len = j - i + 1;
        if (len == 1)
            return BigDecimal::fromUInt(11);
        return BigDecimal::pow10(len);
    }

    // True when a sequence of at most l matches over the prefix does at least as well
    // as g (whose log10 is at least `log10Lower`): then g cannot be recorded.
    bool beaten(int k, int l, double log10Lower) const {
        const Position& pos = m_optimal[static_cast<std::size_t>(k)];
        return pos.best(l) >= 0 && log10Lower > pos.bestLog10(l) + kLogMargin;
    }

    // log10(10^a + 10^b)
    static double logOfSum(double a, double b) {
        if (b < a - kNegligibleOrders)
            return a;
        const double hi = std::max(a, b), lo = std::min(a, b);
        return hi + std::log10(1 + std::pow(10.0, lo - hi));
    }

    Entry& entryAt(int k, int l) {
        Position& pos = m_optimal[static_cast<std::size_t>(k)];
        return pos.entries[static_cast<std::size_t>(pos.byLength[static_cast<std::size_t>(l)])];
    }

    // The exact values of a sequence ending at k, the way the exact search computes
    // them, from its last element and the entry it extends.
    ExactValues computeExact(int k, const Entry& e) {
        ExactValues v;
        const BigDecimal* guesses = nullptr;
        BigDecimal stretch;
        int before = 0;
        if (e.match >= 0) {
            guesses = &guessesOf(e.match).exact;
            before = m_matches[static_cast<std::size_t>(e.match)].i - 1;
        } else if (e.l == 1) {
            guesses = &m_wholeStretch[static_cast<std::size_t>(k)];
        } else {
            stretch = bruteforceGuesses(e.bi, k);
            guesses = &stretch;
            before = e.bi - 1;
        }
        if (e.l == 1) {
            v.piExact = guesses;
            v.pi = round28(*guesses);
        } else {
            Entry& prev = entryAt(before, e.l - 1);
            const ExactValues& p = exactOf(before, prev);
            v.pi = p.piExact ? mulRound(*guesses, *p.piExact) : mulRound(*guesses, p.pi);
        }
        v.g = addPow10Round(mulRound(factorial(e.l), v.pi), 4 * static_cast<int64_t>(e.l - 1));
        return v;
    }

    // The exact values of a recorded entry ending at k, worked out if need be. The
    // reference holds until the next entry gets its values.
    ExactValues& exactOf(int k, Entry& e) {
        if (e.exact < 0) {
            ExactValues v = computeExact(k, e);
            e.exact = static_cast<int>(m_exact.size());
            m_exact.push_back(std::move(v));
        }
        return m_exact[static_cast<std::size_t>(e.exact)];
    }

    // a.g < b.g, both ending at k; exact unless the logarithms tell.
    bool less(int k, Candidate& a, Entry& b) {
        if (!a.values || b.exact < 0) {
            if (a.entry.gLog < b.gLog - kLogMargin)
                return true;
            if (a.entry.gLog > b.gLog + kLogMargin)
                return false;
            if (!a.values)
                a.values = computeExact(k, a.entry);
        }
        return a.values->g < exactOf(k, b).g;
    }

    // Rejects the candidate if a sequence of at most l matches over the same prefix
    // does at least as well; otherwise records it.
    void offer(int k, int l, Candidate&& candidate) {
        auto& pos = m_optimal[static_cast<std::size_t>(k)];
        candidate.entry.l = l;
        const int b = pos.best(l);
        if (b >= 0 && !less(k, candidate, pos.entries[static_cast<std::size_t>(b)]))
            return;
        if (pos.byLength.empty() && m_maxLength <= kReservedLengths) {
            const auto most = static_cast<std::size_t>(std::min(m_maxLength, k + 1)) + 1;
            pos.entries.reserve(most);
            pos.byLength.reserve(most);
            pos.bestUpTo.reserve(most);
        }
        if (pos.byLength.size() <= static_cast<std::size_t>(l))
            pos.byLength.resize(static_cast<std::size_t>(l) + 1, -1);
        int slot = pos.byLength[static_cast<std::size_t>(l)];
        if (slot < 0) {
            slot = static_cast<int>(pos.entries.size());
            pos.byLength[static_cast<std::size_t>(l)] = slot;
            pos.entries.emplace_back();
        }
        // least g up to each length, compared with the values before this one replaces
        // its length's; it does not grow with L: stop at the first that stays
        if (pos.bestUpTo.empty()) {
            pos.bestUpTo.push_back(-1);
        }
        while (pos.bestUpTo.size() <= static_cast<std::size_t>(l)) {
            pos.bestUpTo.push_back(pos.bestUpTo.back());
        }
        for (std::size_t L = static_cast<std::size_t>(l); L < pos.bestUpTo.size(); ++L) {
            const int cur = pos.bestUpTo[L];
            if (cur >= 0 && cur != slot &&
                !less(k, candidate, pos.entries[static_cast<std::size_t>(cur)]))
                break;
            pos.bestUpTo[L] = slot;
        }
        Entry& stored = pos.entries[static_cast<std::size_t>(slot)];
        int exact = stored.exact; // the values it replaces are not needed any more
        if (!candidate.values) {
            exact = -1;
        } else if (exact >= 0) {
            m_exact[static_cast<std::size_t>(exact)] = *candidate.values;
        } else {
            exact = static_cast<int>(m_exact.size());
            m_exact.push_back(*candidate.values);
        }
        stored = candidate.entry;
        stored.exact = exact;
    }

    void update(int k, int l, const BigDecimal& guesses, double log10Guesses, Entry* prev,
                int matchIndex, int bi) {
        if (l > m_maxLength)
            return;
        if (l > 1 && beaten(k, l, log10Factorial(l) + log10Guesses + prev->log10Pi))
            return; // g >= l! * guesses * pi (up to rounding): no better than what is there
        Candidate c;
        c.entry.match = matchIndex;
        c.entry.bi = bi;
        const int64_t additive = 4 * static_cast<int64_t>(l - 1);
        c.entry.log10Pi = l == 1 ? log10Guesses : prev->log10Pi + log10Guesses;
        const double productLog = log10Factorial(l) + c.entry.log10Pi;
        c.entry.gLog = logOfSum(productLog, static_cast<double>(additive));
        if (c.entry.gLog > m_deadLog) {
            offer(k, l, std::move(c));
            return;
        }
        ExactValues& v = c.values.emplace();
        Dec28 product;
        if (l == 1) {
            v.piExact = &guesses;
            product = round28(guesses);
            v.pi = product;
        } else {
            const int before =
                matchIndex >= 0 ? m_matches[static_cast<std::size_t>(matchIndex)].i - 1 : bi - 1;
            const ExactValues& p = exactOf(before, *prev);
            v.pi = p.piExact ? mulRound(guesses, *p.piExact) : mulRound(guesses, p.pi);
            product = mulRound(factorial(l), v.pi);
        }
        v.g = addPow10Round(product, additive);
        if (static_cast<double>(additive) >= productLog - kNegligibleOrders)
            c.entry.gLog = log10Of(v.g);
        offer(k, l, std::move(c));
    }

    void updateWithMatch(int mi, int l, Entry* prev) {
        const Match& m = m_matches[static_cast<std::size_t>(mi)];
        const auto& g = guessesOf(mi);
        update(m.j, l, g.exact, m_log10Guesses[static_cast<std::size_t>(mi)], prev, mi, 0);
    }

    void bruteforceUpdate(int k) {
        m_wholeStretch[static_cast<std::size_t>(k)] = bruteforceGuesses(0, k);
        update(k, 1, m_wholeStretch[static_cast<std::size_t>(k)], static_cast<double>(k + 1),
               nullptr, -1, 0);
        // Stretches of two or more characters after the sequences ending at p <= k - 2,
        // in the order of the full loop (by p, then by the order of the entries).  Per
        // sequence length only the entries that can still come near the best of that
        // length at k are visited; the others would be rejected and change nothing.
        // The bound only tightens while k is processed, so skipping ahead is safe.
        auto limitFor = [&](std::size_t l, double* limit) {
            const Position& pos = m_optimal[static_cast<std::size_t>(k)];
            if (pos.best(static_cast<int>(l) + 1) < 0)
                return false;
            *limit = pos.bestLog10(static_cast<int>(l) + 1) - static_cast<double>(k) + kLogMargin;
            return true;
        };
        auto& queue = m_queue;
        auto pushNext = [&](std::size_t l, std::size_t from) {
            double limit = 0;
            if (!limitFor(l, &limit))
                return;
            const auto& list = m_extensions[l];
            const std::size_t at = list.firstAtMost(from, limit);
            if (at != ExtensionList::npos)
                queue.push(Next{list.position[at], list.index[at], static_cast<uint32_t>(l),
                                static_cast<uint32_t>(at)});
        };
        for (std::size_t l = 1; l < m_extensions.size(); ++l) {
            double limit = 0;
            if (m_extensions[l].empty() || !limitFor(l, &limit) || m_extensions[l].minKey() > limit)
                continue;
            pushNext(l, 0);
        }
        while (!queue.empty()) {
            const Next next = queue.top();
            queue.pop();
            Entry& e = m_optimal[static_cast<std::size_t>(next.p)]
                           .entries[static_cast<std::size_t>(next.idx)];
            const int len = k - next.p;
            const double extendedLog = log10Factorial(e.l + 1) + e.log10Pi;
            if (!beaten(k, e.l + 1, extendedLog + len)) {
                const int64_t additive = 4 * static_cast<int64_t>(e.l);
                const double lowerLog = extendedLog + len;
                Candidate c;
                c.entry.match = -1;
                c.entry.bi = next.p + 1;
                c.entry.log10Pi = e.log10Pi + len;
                c.entry.gLog = logOfSum(lowerLog, static_cast<double>(additive));
                if (c.entry.gLog <= m_deadLog) {
                    ExactValues& from = exactOf(next.p, e);
                    if (!from.hasExtended) {
                        from.extended = mulRound(factorial(e.l + 1), from.pi);
                        from.hasExtended = true;
                    }
                    // 10^len * pi only shifts the digits of the entry's rounded products.
                    ExactValues& v = c.values.emplace();
                    v.g = addPow10Round(shifted(from.extended, len), additive);
                    v.pi = shifted(from.pi, len);
                    if (static_cast<double>(additive) >= lowerLog - kNegligibleOrders)
                        c.entry.gLog = log10Of(v.g);
                }
                offer(k, e.l + 1, std::move(c));
            }
            pushNext(next.level, next.at + 1);
        }
        // One-character stretch after the sequences ending at k - 1.
        static const BigDecimal oneCharacter = bruteforceGuesses(0, 0);
        if (k >= 1) {
            for (Entry& e : m_optimal[static_cast<std::size_t>(k - 1)].entries) {
                if (e.match >= 0)
                    update(k, e.l + 1, oneCharacter, std::log10(11.0), &e, -1, k);
            }
            indexForExtension(k - 1);
        }
    }

    // Makes the sequences ending at p (final by now) available to bruteforce
    // extension, keyed by log10((l+1)! * pi) - p (a stretch to k multiplies
    // (l+1)! * pi by 10^(k-p)).
    void indexForExtension(int p) {
        auto& entries = m_optimal[static_cast<std::size_t>(p)].entries;
        for (std::size_t idx = 0; idx < entries.size(); ++idx) {
            Entry& e = entries[idx];
            if (e.match < 0)
                continue; // never two bruteforce stretches in a row
            if (e.l >= m_maxLength)
                continue; // a longer sequence cannot be recorded
            const double extendedLog = log10Factorial(e.l + 1) + e.log10Pi; // (l+1)! * pi
            if (m_extensions.size() <= static_cast<std::size_t>(e.l))
                m_extensions.resize(static_cast<std::size_t>(e.l) + 1);
            m_extensions[static_cast<std::size_t>(e.l)].append(p, static_cast<int>(idx),
                                                               extendedLog - p);
        }
    }

    SequenceResult unwind() {
        SequenceResult result;
        auto& last = m_optimal[static_cast<std::size_t>(m_n - 1)].entries;
        const Entry* best = nullptr;
        for (Entry& e : last) {
            const Dec28 g = exactOf(m_n - 1, e).g;
            if (g.infinite)
                continue;
            if (!best || g < m_exact[static_cast<std::size_t>(best->exact)].g)
                best = &e;
        }
        if (!best)
            best = &last.front();
        result.guesses = m_exact[static_cast<std::size_t>(best->exact)].g;
        int k = m_n - 1;
        int l = best->l;
        std::vector<Match> reversedSeq;
        while (k >= 0) {
            const auto& pos = m_optimal[static_cast<std::size_t>(k)];
            if (static_cast<std::size_t>(l) >= pos.byLength.size() ||
                pos.byLength[static_cast<std::size_t>(l)] < 0)
                break;
            const Entry* e =
                &pos.entries[static_cast<std::size_t>(pos.byLength[static_cast<std::size_t>(l)])];
            Match m;
            if (e->match >= 0) {
                m = m_matches[static_cast<std::size_t>(e->match)];
                m.guessesLog10 = guessesOf(e->match).log10;
            } else {
                m.pattern = Pattern::Bruteforce;
                m.i = e->bi;
                m.j = k;
            }
            k = m.i - 1;
            --l;
            reversedSeq.push_back(std::move(m));
        }
        result.sequence.assign(reversedSeq.rbegin(), reversedSeq.rend());
        return result;
    }

    std::u32string_view m_password;
    const std::vector<Match>& m_matches;
    int m_n;
    std::vector<Position> m_optimal;
    std::vector<Guesses> m_guesses;
    std::vector<ExactValues> m_exact;       // of the entries that have them
    std::vector<BigDecimal> m_wholeStretch; // per end position: guesses of a stretch from 0
    std::vector<bool> m_haveGuesses;
    std::vector<double> m_log10Guesses;
    std::vector<double> m_log10Factorials;
    // per sequence length: (log10 key, (position, entry index)) of extendable entries
    std::vector<ExtensionList> m_extensions;
    int m_maxLength = std::numeric_limits<int>::max();
    static constexpr int kBoundedLength = 64;
    // log10 above which a sequence is surely past the upper bound
    double m_deadLog = HUGE_VAL;
    // Positions hold room for every length up to the cap when it is this small.
    static constexpr int kReservedLengths = 256;
    // the entries still to extend by a stretch, during one bruteforce update
    struct Next {
        int p;
        int idx;
        uint32_t level;
        uint32_t at;
        bool operator>(const Next& o) const { return p != o.p ? p > o.p : idx > o.idx; }
    };
    std::priority_queue<Next, std::vector<Next>, std::greater<>> m_queue;
};

} // namespace

SequenceResult mostGuessableSequence(std::u32string_view password,
                                     const std::vector<Match>& matches) {
    return Search(password, matches).run();
}

} // namespace zxcvbn::detail
