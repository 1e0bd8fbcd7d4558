/*
 * Finds every candidate match in a password for the scorer: dictionary words read forwards and
 * backwards, l33t-substituted words, keyboard-adjacency runs, repeats, small-step sequences,
 * recent years and dates. omnimatch runs each matcher in turn, appending to one vector, then
 * stable-sorts everything by (i, j), so matches on the same span keep the order in which the
 * matchers ran. The l33t matcher walks the dictionary trie once per start position, branching at
 * l33t characters, and uses the bit sets from L33tSubs to find which substitution maps yield each
 * word. repeatMatch calls omnimatch and mostGuessableSequence again on the repeated unit to price
 * it.
 */
#include "zxcvbn/Matching.h"

#include "zxcvbn/Dictionary.h"
#include "zxcvbn/L33tSubs.h"
#include "zxcvbn/Scoring.h"
#include "zxcvbn/Unicode.h"
#include "zxcvbn/ZxcvbnData.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <type_traits>
#include <unordered_map>

namespace zxcvbn::detail {
namespace {

using Matches = std::vector<Match>;

// Long inputs have tens of thousands of matches; they are moved around as plain memory.
static_assert(std::is_trivially_copyable_v<Match>);

// Stable sort by (i, j). Long inputs have tens of thousands of matches: the order is
// worked out on small keys and applied in place, so no second array of matches is made.
void sortByIJ(Matches& ms) {
    // The key packs i into the high 32 bits and j into the low 32, so comparing keys orders by i
    // and then j; for example i=2, j=5 gives (2<<32)|5.
    std::vector<uint64_t> keys(ms.size());
    for (std::size_t k = 0; k < ms.size(); ++k)
        keys[k] = (static_cast<uint64_t>(static_cast<uint32_t>(ms[k].i)) << 32) |
                  static_cast<uint32_t>(ms[k].j);
    std::vector<uint32_t> from(ms.size()); // position -> index of the match that goes there
    std::iota(from.begin(), from.end(), 0u);
    // Sorting indices with stable_sort keeps matches with equal spans in the order they arrived.
    std::stable_sort(from.begin(), from.end(),
                     [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    // Applies the permutation one cycle at a time, holding one match aside; setting from[at]=at
    // marks a slot as final. For from=[2,0,1]: slot 0 takes old 2, slot 2 takes old 1, and slot 1
    // takes the held old 0.
    for (std::size_t start = 0; start < from.size(); ++start) {
        if (from[start] == start)
            continue;
        Match held = std::move(ms[start]);
        std::size_t at = start;
        while (from[at] != start) {
            const std::size_t next = from[at];
            ms[at] = std::move(ms[next]);
            from[at] = static_cast<uint32_t>(at);
            at = next;
        }
        ms[at] = std::move(held);
        from[at] = static_cast<uint32_t>(at);
    }
}

// ---------------------------------------------------------------- dictionaries

// Calls emit(i, j, word) for every word equal to lowered[i..j], i and j below n,
// in (i, j) order.
template <typename Emit> void walkWords(std::u32string_view lowered, int n, Emit&& emit) {
    // range is the set of dictionary entries sharing the prefix read so far; step narrows it by
    // one character at a given depth, and terminal gives a word index for an exact word of that
    // length or a negative value.
    const auto& dict = Dictionary::instance();
    // The lowered string can differ in length from the password, so j stops at whichever is
    // shorter.
    const int limit = std::min<int>(n, static_cast<int>(lowered.size()));
    for (int i = 0; i < n; ++i) {
        auto range = dict.all();
        for (int j = i; j < limit; ++j) {
            range = dict.step(range, j - i, lowered[static_cast<std::size_t>(j)]);
            // Once no entry has this prefix, no longer word can start at i.
            if (range.empty())
                break;
            const int64_t w = dict.terminal(range, j - i + 1);
            if (w >= 0)
                emit(i, j, static_cast<uint32_t>(w));
        }
    }
}

// Adds one match per dictionary that ranks the word, in dictionary index order; a rank of 0 means
// the word is absent from that dictionary.
void addDictionaryMatches(Matches& out, int i, int j, uint32_t word, bool reversed) {
    const auto& dict = Dictionary::instance();
    for (std::size_t d = 0; d < dict.dictionaryCount(); ++d) {
        const uint32_t rank = dict.rank(word, d);
        if (!rank)
            continue;
        Match m;
        m.pattern = Pattern::Dictionary;
        m.i = i;
        m.j = j;
        m.rank = rank;
        m.dictionary = static_cast<int>(d);
        m.reversed = reversed;
        out.push_back(std::move(m));
    }
}

void dictionaryMatch(std::u32string_view password, Matches& out) {
    const std::u32string lowered = lowerCase(password);
    walkWords(lowered, static_cast<int>(password.size()),
              [&](int i, int j, uint32_t w) { addDictionaryMatches(out, i, j, w, false); });
}

void reverseDictionaryMatch(std::u32string_view password, Matches& out) {
    const int n = static_cast<int>(password.size());
    std::u32string reversed(password.rbegin(), password.rend());
    const std::u32string lowered = lowerCase(reversed);
    // Appended as found: the final sort by (i, j) keeps the order of equal spans, which
    // is already the dictionaries' order.
    walkWords(lowered, n, [&](int i, int j, uint32_t w) {
        addDictionaryMatches(out, n - 1 - j, n - 1 - i, w, true);
    });
}

// ---------------------------------------------------------------- l33t

struct L33tCandidate {
    Match match;
    std::size_t subIndex;
};

// Walks the trie from each start with one decision per l33t character: undecided (kUnset), kept
// literal, or read as a letter. Once decided on a path, every later occurrence of that character
// is read the same way, as it would be under a single substitution map.
class L33tMatcher {
public:
    // m_aligned records whether lowercasing kept the length, so that positions in m_lowered match
    // positions in the password.
    L33tMatcher(std::u32string_view password, const L33tSubs& subs)
        : m_password(password), m_subs(subs), m_lowered(lowerCase(password)),
          m_aligned(m_lowered.size() == password.size()), m_n(static_cast<int>(password.size())) {
        m_state.fill(kUnset);
    }

    // After all starts are walked, candidates are ordered by span and then by map index, so each
    // span lists its maps in their enumeration order.
    std::vector<L33tCandidate> run() {
        const auto& dict = Dictionary::instance();
        for (m_start = 0; m_start < m_n; ++m_start)
            walk(m_start, dict.all());
        std::stable_sort(m_found.begin(), m_found.end(),
                         [](const L33tCandidate& a, const L33tCandidate& b) {
                             if (a.match.i != b.match.i)
                                 return a.match.i < b.match.i;
                             if (a.match.j != b.match.j)
                                 return a.match.j < b.match.j;
                             return a.subIndex < b.subIndex;
                         });
        return std::move(m_found);
    }

private:
    static constexpr int8_t kUnset = -2;
    static constexpr int8_t kLiteral = -1;

    void walk(int j, Dictionary::Range range) {
        if (j >= m_n || j >= static_cast<int>(m_lowered.size()))
            return;
        const char32_t ch = m_lowered[static_cast<std::size_t>(j)];
        const int ci = l33tCharIndex(ch);
        // Characters that are not l33t, or that no map can translate, pass through unchanged.
        if (ci < 0 || !m_subs.relevant(ci)) {
            advance(j, range, ch);
            return;
        }
        int8_t& state = m_state[static_cast<std::size_t>(ci)];
        if (state == kLiteral) {
            advance(j, range, ch);
        } else if (state >= 0) {
            advance(j, range, l33tLetter(state));
        } else {
            state = kLiteral;
            advance(j, range, ch);
            for (int letter : m_subs.lettersFor(ci)) {
                state = static_cast<int8_t>(letter);
                advance(j, range, l33tLetter(letter));
            }
            state = kUnset;
        }
    }

    void advance(int j, Dictionary::Range range, char32_t c) {
        const auto& dict = Dictionary::instance();
        const int depth = j - m_start;
        const auto next = dict.step(range, depth, c);
        if (next.empty())
            return;
        const int64_t w = dict.terminal(next, depth + 1);
        // Requiring j > m_start skips one-character words.
        if (w >= 0 && j > m_start)
            candidate(j, static_cast<uint32_t>(w));
        walk(j + 1, next);
    }

    // Drops words reached with no substitution, which the plain dictionary matcher already covers.
    // It then ANDs together the maps consistent with every decided character and emits one match
    // set per distinct set of pairs that the token actually uses.
    void candidate(int j, uint32_t word) {
        const int i = m_start;
        const std::u32string_view token =
            m_password.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(j - i + 1));
        // The translated word equals the lowered token: no substitution took part.
        const std::u32string tokenLower = lowerCase(token);
        {
            bool same = tokenLower.size() == static_cast<std::size_t>(j - i + 1);
            for (std::size_t k = 0; same && k < tokenLower.size(); ++k) {
                const char32_t translated = translatedAt(i + static_cast<int>(k));
                same = tokenLower[k] == translated;
            }
            if (same)
                return;
        }
        // Which substitution maps produce this translation of lowered[i..j]?
        L33tSubs::Bits bits(m_subs.words(), ~uint64_t{0});
        const std::size_t count = m_subs.subs().size();
        // Clears the unused bits of the last word: with 70 maps there are two words, and the last
        // keeps 70 % 64 = 6 bits.
        if (count % 64)
            bits.back() = (uint64_t{1} << (count % 64)) - 1;
        bool any = false;
        for (int ci = 0; ci < kL33tChars; ++ci) {
            const int8_t state = m_state[static_cast<std::size_t>(ci)];
            // Characters not yet decided on this path do not constrain the maps.
            if (state == kUnset)
                continue;
            const auto& mask = state == kLiteral ? m_subs.without(ci) : m_subs.mapping(ci, state);
            for (std::size_t w = 0; w < bits.size(); ++w)
                bits[w] &= mask[w];
        }
        // Maps that differ only in characters absent from the token reduce to the same pairs, so
        // each pair set is emitted once, under its lowest-indexed map.
        std::vector<L33tPairs> seen;
        for (std::size_t w = 0; w < bits.size(); ++w) {
            uint64_t word64 = bits[w];
            while (word64) {
                // Takes set bits lowest first, which visits maps in index order.
                const int bit = __builtin_ctzll(word64);
                word64 &= word64 - 1;
                const std::size_t s = w * 64 + static_cast<std::size_t>(bit);
                auto sub = subsetInToken(m_subs.subs()[s], token);
                if (std::find(seen.begin(), seen.end(), sub) != seen.end())
                    continue;
                seen.push_back(sub);
                Matches ms;
                addDictionaryMatches(ms, i, j, word, false);
                for (auto& m : ms) {
                    m.l33t = true;
                    m.sub = sub;
                    m_found.push_back({std::move(m), s});
                }
                any = true;
                // With the lowered password aligned to the password, every map that
                // produces the word uses the same pairs on this token.
                if (m_aligned)
                    return;
            }
        }
        (void)any;
    }

    // Gives the letter chosen for a decided l33t character, otherwise the lowered character
    // itself.
    char32_t translatedAt(int pos) const {
        const char32_t ch = m_lowered[static_cast<std::size_t>(pos)];
        const int ci = l33tCharIndex(ch);
        if (ci >= 0 && m_state[static_cast<std::size_t>(ci)] >= 0)
            return l33tLetter(m_state[static_cast<std::size_t>(ci)]);
        return ch;
    }

    // Keeps the map's pairs whose character occurs in the token, in the map's insertion order.
    static L33tPairs subsetInToken(const L33tSub& sub, std::u32string_view token) {
        L33tPairs out;
        for (uint8_t ci : sub.order) {
            if (token.find(l33tChar(ci)) != std::u32string_view::npos)
                out.add(ci, sub.letterOf[ci]);
        }
        return out;
    }

    std::u32string_view m_password;
    const L33tSubs& m_subs;
    std::u32string m_lowered;
    bool m_aligned;
    int m_n;
    int m_start = 0;
    std::array<int8_t, kL33tChars> m_state{};
    std::vector<L33tCandidate> m_found;
};

// Builds a bit per l33t character present and fetches the cached maps for that set. It returns
// early when there is no such character or the first map has no pairs.
void l33tMatch(std::u32string_view password, Matches& out) {
    uint32_t mask = 0;
    for (char32_t c : password) {
        const int ci = l33tCharIndex(c);
        if (ci >= 0)
            mask |= 1u << ci;
    }
    if (!mask)
        return;
    const auto subs = L33tSubs::forMask(mask);
    if (subs->subs().empty() || subs->subs().front().order.empty())
        return;
    for (auto& c : L33tMatcher(password, *subs).run())
        out.push_back(std::move(c.match));
}

// ---------------------------------------------------------------- spatial

struct GraphIndex {
    // Entries are indexed by the key's first byte; slots with no key stay null.
    std::array<const data::GraphKey*, 128> keys{};
};

// Built once on first use from the four graph tables.
const std::array<GraphIndex, 4>& graphIndexes() {
    static const auto indexes = [] {
        std::array<GraphIndex, 4> out{};
        for (std::size_t g = 0; g < 4; ++g) {
            for (std::size_t k = 0; k < data::graph_sizes[g]; ++k) {
                const auto& key = data::graphs[g][k];
                out[g].keys[static_cast<unsigned char>(key.key[0])] = &key;
            }
        }
        return out;
    }();
    return indexes;
}

bool isShiftedKey(char32_t c) {
    static constexpr std::u32string_view shifted =
        U"~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
    return shifted.find(c) != std::u32string_view::npos;
}

// Extends runs greedily: each step looks for the current character in the adjacency lists of the
// previous one. A new direction index counts a turn, so the first step counts as one turn. A run
// is kept when it has at least 3 characters, and the next run starts where this one stopped.
void spatialMatchGraph(std::u32string_view password, int g, Matches& out) {
    const auto& index = graphIndexes()[static_cast<std::size_t>(g)];
    const int n = static_cast<int>(password.size());
    int i = 0;
    while (i < n - 1) {
        int j = i + 1;
        int lastDirection = -1;
        int turns = 0;
        // Only graphs 0 and 1 count a shifted first character.
        int shifted = (g <= 1 && isShiftedKey(password[static_cast<std::size_t>(i)])) ? 1 : 0;
        while (true) {
            const char32_t prev = password[static_cast<std::size_t>(j - 1)];
            // Characters at 128 or above have no key and end the run.
            const data::GraphKey* key = prev < 128 ? index.keys[prev] : nullptr;
            bool found = false;
            if (j < n && key) {
                const char32_t cur = password[static_cast<std::size_t>(j)];
                for (int dir = 0; dir < key->count; ++dir) {
                    const char* adj = key->adj[dir];
                    if (!adj || cur >= 128)
                        continue;
                    const char* hit = std::char_traits<char>::find(
                        adj, std::char_traits<char>::length(adj), static_cast<char>(cur));
                    if (!hit)
                        continue;
                    found = true;
                    // A hit on the second character of an adjacency entry counts as a shifted key.
                    if (hit - adj == 1)
                        ++shifted;
                    if (lastDirection != dir) {
                        ++turns;
                        lastDirection = dir;
                    }
                    break;
                }
            }
            if (found) {
                ++j;
                continue;
            }
            if (j - i > 2) {
                Match m;
                m.pattern = Pattern::Spatial;
                m.i = i;
                m.j = j - 1;
                m.graph = g;
                m.turns = turns;
                m.shiftedCount = shifted;
                out.push_back(std::move(m));
            }
            i = j;
            break;
        }
    }
}

// Sorts all four graphs' matches together by span before appending them.
void spatialMatch(std::u32string_view password, Matches& out) {
    Matches found;
    for (int g = 0; g < 4; ++g)
        spatialMatchGraph(password, g, found);
    sortByIJ(found);
    out.insert(out.end(), found.begin(), found.end());
}

// ---------------------------------------------------------------- repeat

class RepeatFinder {
public:
    // m_nextSame chains the positions of each character from left to right (-1 at the end).
    // m_lineEnd gives the first newline at or after each position, or n, with a sentinel at n.
    explicit RepeatFinder(std::u32string_view p) : m_p(p), m_n(static_cast<int>(p.size())) {
        m_nextSame.assign(p.size(), -1);
        m_lineEnd.assign(p.size() + 1, m_n);
        std::unordered_map<char32_t, int> last;
        for (int k = m_n - 1; k >= 0; --k) {
            const char32_t c = p[static_cast<std::size_t>(k)];
            auto it = last.find(c);
            m_nextSame[static_cast<std::size_t>(k)] = it == last.end() ? -1 : it->second;
            last[c] = k;
            m_lineEnd[static_cast<std::size_t>(k)] =
                c == U'\n' ? k : m_lineEnd[static_cast<std::size_t>(k) + 1];
        }
    }

    struct Found {
        int start;
        int greedyLength; // whole match
        int lazyLength;
        int lazyUnit;
    };

    // Leftmost start at or after pos where (.+)\1+ matches ('.' excludes '\n').
    std::optional<Found> find(int pos) const {
        // A copy of a unit must start with the same character, so candidate units are the
        // distances to later occurrences of p[s]. They are bounded by half the remaining length
        // and by the line end. For "aabaab" at s=0, units 1 and 3 repeat: greedy 3*(1+1)=6 and
        // lazy 1*(1+1)=2.
        for (int s = pos; s < m_n - 1; ++s) {
            const int maxUnit = std::min((m_n - s) / 2, m_lineEnd[static_cast<std::size_t>(s)] - s);
            if (maxUnit < 1)
                continue;
            int smallest = -1;
            int largest = -1;
            for (int t = m_nextSame[static_cast<std::size_t>(s)]; t >= 0 && t - s <= maxUnit;
                 t = m_nextSame[static_cast<std::size_t>(t)]) {
                if (repeatsOnce(s, t - s)) {
                    if (smallest < 0)
                        smallest = t - s;
                    largest = t - s;
                }
            }
            if (smallest < 0)
                continue;
            return Found{s, largest * (1 + extraCopies(s, largest)),
                         smallest * (1 + extraCopies(s, smallest)), smallest};
        }
        return std::nullopt;
    }

private:
    bool repeatsOnce(int s, int unit) const {
        return m_p.compare(static_cast<std::size_t>(s), static_cast<std::size_t>(unit), m_p,
                           static_cast<std::size_t>(s + unit), static_cast<std::size_t>(unit)) == 0;
    }
    // Copies of password[s, s+unit) that follow it back to back.
    int extraCopies(int s, int unit) const {
        // k counts copies including the first and stops when the next copy would pass the end or
        // differs.
        int k = 1;
        while (s + (k + 1) * unit <= m_n &&
               m_p.compare(static_cast<std::size_t>(s), static_cast<std::size_t>(unit), m_p,
                           static_cast<std::size_t>(s + k * unit),
                           static_cast<std::size_t>(unit)) == 0)
            ++k;
        return k - 1;
    }

    std::u32string_view m_p;
    int m_n;
    std::vector<int> m_nextSame; // next position holding the same character
    std::vector<int> m_lineEnd;  // first '\n' at or after each position
};

// Smallest divisor of the length that the token repeats at, or the full length: "abab" gives 2,
// "abcab" gives 5.
int smallestPeriod(std::u32string_view token) {
    const int n = static_cast<int>(token.size());
    for (int unit = 1; unit <= n / 2; ++unit) {
        if (n % unit)
            continue;
        bool ok = true;
        for (int k = unit; ok && k < n; ++k)
            ok = token[static_cast<std::size_t>(k)] == token[static_cast<std::size_t>(k - unit)];
        if (ok)
            return unit;
    }
    return n;
}

// Prefers the greedy span when it is longer and reduces its unit to the smallest period, so
// "aabaab" becomes unit 3 over length 6. Spans that tie keep the lazy unit.
void repeatMatch(std::u32string_view password, Matches& out) {
    const RepeatFinder finder(password);
    const int n = static_cast<int>(password.size());
    int last = 0;
    while (last < n) {
        const auto found = finder.find(last);
        if (!found)
            break;
        int length;
        int unit;
        if (found->greedyLength > found->lazyLength) {
            length = found->greedyLength;
            unit = smallestPeriod(password.substr(static_cast<std::size_t>(found->start),
                                                  static_cast<std::size_t>(length)));
        } else {
            length = found->lazyLength;
            unit = found->lazyUnit;
        }
        const std::u32string_view base =
            password.substr(static_cast<std::size_t>(found->start), static_cast<std::size_t>(unit));
        // Prices the base by matching and scoring it on its own.
        const auto analysis = mostGuessableSequence(base, omnimatch(base));
        Match m;
        m.pattern = Pattern::Repeat;
        m.i = found->start;
        m.j = found->start + length - 1;
        m.baseLength = unit;
        m.baseGuesses = analysis.guesses;
        m.repeatCount = static_cast<double>(length) / static_cast<double>(unit);
        out.push_back(std::move(m));
        // Searching resumes after the match, so repeats never overlap.
        last = m.j + 1;
    }
}

// ---------------------------------------------------------------- sequence

void sequenceMatch(std::u32string_view password, Matches& out) {
    const int n = static_cast<int>(password.size());
    if (n <= 1)
        return;
    // Accepts a run longer than two characters, or a two-character run with a step of ±1, and only
    // with |delta| from 1 to 5: "abc" and "ab" pass, "ac" does not, and a zero step never does.
    auto update = [&](int i, int j, int64_t delta) {
        if (!(j - i > 1 || std::llabs(delta) == 1))
            return;
        if (!(std::llabs(delta) > 0 && std::llabs(delta) <= 5))
            return;
        Match m;
        m.pattern = Pattern::Sequence;
        m.i = i;
        m.j = j;
        m.ascending = delta > 0;
        out.push_back(std::move(m));
    };
    int i = 0;
    bool haveLast = false;
    int64_t lastDelta = 0;
    // Consecutive runs share their boundary character, because the new run starts at j rather than
    // k.
    for (int k = 1; k < n; ++k) {
        const int64_t delta = static_cast<int64_t>(password[static_cast<std::size_t>(k)]) -
                              static_cast<int64_t>(password[static_cast<std::size_t>(k - 1)]);
        if (!haveLast) {
            lastDelta = delta;
            haveLast = true;
        }
        if (delta == lastDelta)
            continue;
        const int j = k - 1;
        update(i, j, lastDelta);
        i = j;
        lastDelta = delta;
    }
    update(i, n - 1, lastDelta);
}

// ---------------------------------------------------------------- recent years

void regexMatch(std::u32string_view p, Matches& out) {
    // Scans for four characters of the form 19dd, 200d or 201d. After a hit it jumps four places,
    // so years never overlap; otherwise it moves one place.
    const int n = static_cast<int>(p.size());
    auto at = [&](int k) { return p[static_cast<std::size_t>(k)]; };
    int s = 0;
    while (s + 4 <= n) {
        bool ok = false;
        if (at(s) == U'1' && at(s + 1) == U'9' && isDigit(at(s + 2)) && isDigit(at(s + 3)))
            ok = true;
        else if (at(s) == U'2' && at(s + 1) == U'0' && at(s + 2) == U'0' && isDigit(at(s + 3)))
            ok = true;
        else if (at(s) == U'2' && at(s + 1) == U'0' && at(s + 2) == U'1' && isDigit(at(s + 3)))
            ok = true;
        if (!ok) {
            ++s;
            continue;
        }
        Match m;
        m.pattern = Pattern::Regex;
        m.i = s;
        m.j = s + 3;
        int year = 0;
        for (int k = s; k < s + 4; ++k)
            year = year * 10 + digitValue(at(k));
        m.regexYear = year;
        out.push_back(std::move(m));
        s += 4;
    }
}

// ---------------------------------------------------------------- dates

constexpr int kReferenceYear = 2017;
// Years outside [kMinYear, kMaxYear] cannot form a date.
constexpr int kMinYear = 1000;
constexpr int kMaxYear = 2050;

struct DayMonth {
    int day;
    int month;
};

// Reads (a, b) as day and month first and tries the swap second: (13, 5) and (5, 13) both give day
// 13, month 5.
std::optional<DayMonth> mapDayMonth(int a, int b) {
    if (a >= 1 && a <= 31 && b >= 1 && b <= 12)
        return DayMonth{a, b};
    if (b >= 1 && b <= 31 && a >= 1 && a <= 12)
        return DayMonth{b, a};
    return std::nullopt;
}

// 51..99 map to the 1900s and 0..50 to the 2000s: 87 gives 1987, 12 gives 2012; values above 99
// pass through.
int twoToFourDigitYear(int y) {
    if (y > 99)
        return y;
    return y > 50 ? y + 1900 : y + 2000;
}

// Year of the date read from three integers, if they make a date.
std::optional<int> mapToYear(const std::array<int, 3>& v) {
    // The middle value is never a year, so it must lie between 1 and 31.
    if (v[1] > 31 || v[1] <= 0)
        return std::nullopt;
    int over12 = 0, over31 = 0, under1 = 0;
    for (int x : v) {
        if ((x > 99 && x < kMinYear) || x > kMaxYear)
            return std::nullopt;
        over31 += x > 31;
        over12 += x > 12;
        under1 += x <= 0;
    }
    // Rejects triples with two values over 31, all three over 12, or two values of zero or less.
    if (over31 >= 2 || over12 == 3 || under1 >= 2)
        return std::nullopt;
    // The year is tried last, then first. If either candidate lies in the four-digit range, the
    // search ends there, whether or not the rest makes a day and month.
    const std::array<std::pair<int, std::pair<int, int>>, 2> splits = {
        std::pair{v[2], std::pair{v[0], v[1]}}, std::pair{v[0], std::pair{v[1], v[2]}}};
    for (const auto& [y, rest] : splits) {
        if (y >= kMinYear && y <= kMaxYear) {
            if (mapDayMonth(rest.first, rest.second))
                return y;
            return std::nullopt;
        }
    }
    // With no four-digit year, the first split whose other two values form a day and month expands
    // its two-digit year.
    for (const auto& [y, rest] : splits) {
        if (mapDayMonth(rest.first, rest.second))
            return twoToFourDigitYear(y);
    }
    return std::nullopt;
}

// int() of password[a..b): Unicode digits, optionally followed by one '\n'.
std::optional<int> parseInt(std::u32string_view p, int a, int b) {
    if (b > a && p[static_cast<std::size_t>(b - 1)] == U'\n')
        --b;
    if (b <= a)
        return std::nullopt;
    int v = 0;
    for (int k = a; k < b; ++k)
        v = v * 10 + digitValue(p[static_cast<std::size_t>(k)]);
    return v;
}

bool allDigits(std::u32string_view p, int a, int b) {
    for (int k = a; k < b; ++k)
        if (!isDigit(p[static_cast<std::size_t>(k)]))
            return false;
    return true;
}

bool isSeparator(char32_t c) {
    return c == U'/' || c == U'\\' || c == U'_' || c == U'.' || c == U'-' || isSpace(c);
}

// The first pass reads 4–8 plain digits, and the second reads three digit groups split by one
// repeated separator. Dates lying inside other dates are removed, and the rest are appended in
// span order.
void dateMatch(std::u32string_view p, Matches& out) {
    const int n = static_cast<int>(p.size());
    Matches found;
    auto add = [&](int i, int j, int year, bool separator) {
        Match m;
        m.pattern = Pattern::Date;
        m.i = i;
        m.j = j;
        m.year = year;
        m.hasSeparator = separator;
        found.push_back(std::move(m));
    };
    // Indexed by length: each (k, l) cuts the digits into [0,k), [k,l) and [l,len). For "130587",
    // (1,2) is rejected since 587 lies between 99 and 1000; (2,4) gives 13,05,87, which is 1987;
    // (4,5) gives 1305, which is farther from 2017.
    static const std::array<std::vector<std::pair<int, int>>, 9> splits = {
        std::vector<std::pair<int, int>>{},
        {},
        {},
        {},
        {{1, 2}, {2, 3}},
        {{1, 3}, {2, 3}},
        {{1, 2}, {2, 4}, {4, 5}},
        {{1, 3}, {2, 3}, {4, 5}, {4, 6}},
        {{2, 4}, {4, 6}}};

    // Spans of 4 to 8 characters; a trailing newline counts in len but is stripped when the last
    // group is parsed.
    for (int i = 0; i < n - 3; ++i) {
        for (int j = i + 3; j < i + 8 && j < n; ++j) {
            const int len = j - i + 1;
            // ^\d{4,8}$: digits to the end, or to a final '\n'
            const bool plain = allDigits(p, i, j + 1);
            const bool withNewline = !plain && p[static_cast<std::size_t>(j)] == U'\n' &&
                                     len - 1 >= 4 && allDigits(p, i, j);
            if (!plain && !withNewline)
                continue;
            bool haveBest = false;
            int bestYear = 0;
            int bestDistance = 0;
            for (const auto& [k, l] : splits[static_cast<std::size_t>(len)]) {
                const auto a = parseInt(p, i, i + k);
                const auto b = parseInt(p, i + k, i + l);
                const auto c = parseInt(p, i + l, j + 1);
                if (!a || !b || !c)
                    continue;
                const auto year = mapToYear({*a, *b, *c});
                if (!year)
                    continue;
                const int distance = std::abs(*year - kReferenceYear);
                // The strict comparison keeps the earliest split when two are equally close to the
                // reference year.
                if (!haveBest || distance < bestDistance) {
                    haveBest = true;
                    bestYear = *year;
                    bestDistance = distance;
                }
            }
            if (haveBest)
                add(i, j, bestYear, false);
        }
    }

    // Spans of 6 to 10 characters; the last group must end at the span's end or just before a
    // final newline.
    for (int i = 0; i < n - 5; ++i) {
        for (int j = i + 5; j < i + 10 && j < n; ++j) {
            // ^(\d{1,4})([\s/\\_.-])(\d{1,2})\2(\d{1,4})$
            int end = j + 1;
            int k = i;
            while (k < end && isDigit(p[static_cast<std::size_t>(k)]))
                ++k;
            const int r1 = k - i;
            if (r1 < 1 || r1 > 4 || k >= end || !isSeparator(p[static_cast<std::size_t>(k)]))
                continue;
            const char32_t sep = p[static_cast<std::size_t>(k)];
            const int s2 = k + 1;
            k = s2;
            while (k < end && isDigit(p[static_cast<std::size_t>(k)]))
                ++k;
            const int r2 = k - s2;
            if (r2 < 1 || r2 > 2 || k >= end || p[static_cast<std::size_t>(k)] != sep)
                continue;
            const int s3 = k + 1;
            k = s3;
            while (k < end && isDigit(p[static_cast<std::size_t>(k)]))
                ++k;
            const int r3 = k - s3;
            if (r3 < 1 || r3 > 4)
                continue;
            if (k != end && !(k == end - 1 && p[static_cast<std::size_t>(k)] == U'\n'))
                continue;
            // Each group holds at least one digit, so every parse has a value.
            const auto year = mapToYear(
                {*parseInt(p, i, i + r1), *parseInt(p, s2, s2 + r2), *parseInt(p, s3, s3 + r3)});
            if (!year)
                continue;
            add(i, j, *year, true);
        }
    }

    // Drop dates inside other dates.
    std::vector<int> maxEndFrom(static_cast<std::size_t>(n) + 1, -1);
    for (const auto& m : found)
        maxEndFrom[static_cast<std::size_t>(m.i)] =
            std::max(maxEndFrom[static_cast<std::size_t>(m.i)], m.j);
    std::vector<int> maxEndBefore(static_cast<std::size_t>(n) + 1, -1); // over starts < i
    for (int i = 1; i <= n; ++i)
        maxEndBefore[static_cast<std::size_t>(i)] =
            std::max(maxEndBefore[static_cast<std::size_t>(i - 1)],
                     maxEndFrom[static_cast<std::size_t>(i - 1)]);
    Matches kept;
    for (auto& m : found) {
        // A date is inside another if an earlier-starting date reaches its end or a date with the
        // same start ends later: with [0,7] present, [2,5] is dropped.
        const bool inside = maxEndBefore[static_cast<std::size_t>(m.i)] >= m.j ||
                            maxEndFrom[static_cast<std::size_t>(m.i)] > m.j;
        if (!inside)
            kept.push_back(std::move(m));
    }
    sortByIJ(kept);
    out.insert(out.end(), kept.begin(), kept.end());
}

} // namespace

std::vector<Match> omnimatch(std::u32string_view password) {
    Matches all;
    // Runs of one letter reach a dozen dictionary matches per position; room that is
    // never written costs no memory.
    all.reserve(password.size() * 16);
    // The call order fixes the order of matches on equal spans, since the final sort is stable.
    dictionaryMatch(password, all);
    reverseDictionaryMatch(password, all);
    l33tMatch(password, all);
    spatialMatch(password, all);
    repeatMatch(password, all);
    sequenceMatch(password, all);
    regexMatch(password, all);
    dateMatch(password, all);
    sortByIJ(all);
    return all;
}

} // namespace zxcvbn::detail
