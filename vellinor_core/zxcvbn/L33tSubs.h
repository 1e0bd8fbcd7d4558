#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The l33t substitution maps that zxcvbn 4.4 tries for a password, in its order.
//
// zxcvbn 4.4 runs a full dictionary match once per substitution map; with many
// distinct l33t characters there are hundreds of maps (736 with all of them).  Here
// the maps are only enumerated (cached per set of l33t characters present) and turned
// into bit sets, so that a candidate word found by one trie walk with branching at
// l33t characters can ask which maps would have produced it, and which is first.
namespace zxcvbn::detail {

constexpr int kL33tChars = 20;
constexpr int kL33tLetters = 12;

// Index of a l33t character (0..19) or -1.
int l33tCharIndex(char32_t c);
char32_t l33tChar(int index);
char32_t l33tLetter(int letter);

struct L33tSub {
    std::array<int8_t, kL33tChars> letterOf{}; // letter index per l33t character, -1 if unmapped
    std::vector<uint8_t> order;                // l33t characters in the map's insertion order
};

class L33tSubs {
public:
    // For the set of l33t characters present in the password (bit per index).
    static std::shared_ptr<const L33tSubs> forMask(uint32_t presentMask);

    const std::vector<L33tSub>& subs() const { return m_subs; }
    // Letters a present l33t character may stand for (in table order).
    const std::vector<int>& lettersFor(int charIndex) const {
        return m_lettersFor[static_cast<std::size_t>(charIndex)];
    }
    bool relevant(int charIndex) const {
        return !m_lettersFor[static_cast<std::size_t>(charIndex)].empty();
    }

    using Bits = std::vector<uint64_t>;
    // Maps that leave the character untranslated / translate it to `letter`.
    const Bits& without(int charIndex) const {
        return m_without[static_cast<std::size_t>(charIndex)];
    }
    const Bits& mapping(int charIndex, int letter) const {
        return m_mapping[static_cast<std::size_t>(charIndex * kL33tLetters + letter)];
    }
    std::size_t words() const { return (m_subs.size() + 63) / 64; }

private:
    explicit L33tSubs(uint32_t presentMask);
    std::vector<L33tSub> m_subs;
    std::array<std::vector<int>, kL33tChars> m_lettersFor;
    std::vector<Bits> m_without;
    std::vector<Bits> m_mapping;
};

} // namespace zxcvbn::detail
