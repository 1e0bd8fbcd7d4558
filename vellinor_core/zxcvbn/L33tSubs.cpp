#include "zxcvbn/L33tSubs.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace zxcvbn::detail {
namespace {

// The substitution table: letter -> characters that may stand for it, in order.
constexpr std::string_view kLetters = "abcegilostxz";
const std::array<std::u32string_view, kL33tLetters> kTable = {
    U"4@", U"8", U"({[<", U"3", U"69", U"1!|", U"1|7", U"0", U"$5", U"+7", U"%", U"2"};
constexpr std::u32string_view kChars = U"!$%(+0123456789<@[{|";

} // namespace

int l33tCharIndex(char32_t c) {
    const auto pos = kChars.find(c);
    return pos == std::u32string_view::npos ? -1 : static_cast<int>(pos);
}

char32_t l33tChar(int index) {
    return kChars[static_cast<std::size_t>(index)];
}
char32_t l33tLetter(int letter) {
    return static_cast<char32_t>(kLetters[static_cast<std::size_t>(letter)]);
}

std::shared_ptr<const L33tSubs> L33tSubs::forMask(uint32_t presentMask) {
    static std::mutex mutex;
    static std::map<uint32_t, std::shared_ptr<const L33tSubs>> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[presentMask];
    if (!slot)
        slot = std::shared_ptr<const L33tSubs>(new L33tSubs(presentMask));
    return slot;
}

L33tSubs::L33tSubs(uint32_t presentMask) {
    // The relevant part of the table: letters with at least one present character.
    std::vector<std::pair<int, std::vector<int>>> subtable;
    for (int letter = 0; letter < kL33tLetters; ++letter) {
        std::vector<int> chars;
        for (char32_t c : kTable[static_cast<std::size_t>(letter)]) {
            const int ci = l33tCharIndex(c);
            if (presentMask & (1u << ci)) {
                chars.push_back(ci);
                m_lettersFor[static_cast<std::size_t>(ci)].push_back(letter);
            }
        }
        if (!chars.empty())
            subtable.emplace_back(letter, std::move(chars));
    }

    // Grow the maps letter by letter.  A character already claimed by an earlier
    // letter yields two maps: the one as it was, and one where the character moves to
    // the new letter.  Maps with the same set of pairs are kept once, first one wins.
    using Pairs = std::vector<std::pair<int, int>>; // (char, letter) in insertion order
    std::vector<Pairs> current{Pairs{}};
    for (const auto& [letter, chars] : subtable) {
        std::vector<Pairs> next;
        for (int ci : chars) {
            for (const Pairs& sub : current) {
                auto it = std::find_if(sub.begin(), sub.end(),
                                       [ci](const auto& p) { return p.first == ci; });
                if (it == sub.end()) {
                    Pairs extended = sub;
                    extended.emplace_back(ci, letter);
                    next.push_back(std::move(extended));
                } else {
                    Pairs moved = sub;
                    moved.erase(moved.begin() + (it - sub.begin()));
                    moved.emplace_back(ci, letter);
                    next.push_back(sub);
                    next.push_back(std::move(moved));
                }
            }
        }
        std::set<Pairs> seen;
        current.clear();
        for (auto& sub : next) {
            Pairs key = sub;
            std::sort(key.begin(), key.end());
            if (seen.insert(std::move(key)).second)
                current.push_back(std::move(sub));
        }
    }

    for (const Pairs& pairs : current) {
        L33tSub sub;
        sub.letterOf.fill(-1);
        for (const auto& [ci, letter] : pairs) {
            sub.letterOf[static_cast<std::size_t>(ci)] = static_cast<int8_t>(letter);
            sub.order.push_back(static_cast<uint8_t>(ci));
        }
        m_subs.push_back(std::move(sub));
    }

    const std::size_t nwords = words();
    m_without.assign(kL33tChars, Bits(nwords, 0));
    m_mapping.assign(static_cast<std::size_t>(kL33tChars * kL33tLetters), Bits(nwords, 0));
    for (std::size_t s = 0; s < m_subs.size(); ++s) {
        const uint64_t bit = uint64_t{1} << (s % 64);
        for (int ci = 0; ci < kL33tChars; ++ci) {
            const int letter = m_subs[s].letterOf[static_cast<std::size_t>(ci)];
            if (letter < 0)
                m_without[static_cast<std::size_t>(ci)][s / 64] |= bit;
            else
                m_mapping[static_cast<std::size_t>(ci * kL33tLetters + letter)][s / 64] |= bit;
        }
    }
}

} // namespace zxcvbn::detail
