#pragma once

#include "zxcvbn/Decimal.h"
#include "zxcvbn/L33tSubs.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zxcvbn::detail {

enum class Pattern { Dictionary, Spatial, Repeat, Sequence, Regex, Date, Bruteforce };

// The substitutions of a l33t match (l33t character -> letter) in map order, held
// inline so that matches copy as plain memory: each pair is coded as
// characterIndex * kL33tLetters + letterIndex (see L33tSubs.h).
class L33tPairs {
public:
    void add(int charIndex, int letterIndex) {
        m_code[m_count++] = static_cast<uint8_t>(charIndex * kL33tLetters + letterIndex);
    }
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // (l33t character, letter)
    std::pair<char32_t, char32_t> operator[](std::size_t k) const {
        return {l33tChar(m_code[k] / kL33tLetters), l33tLetter(m_code[k] % kL33tLetters)};
    }
    bool operator==(const L33tPairs& o) const {
        return m_count == o.m_count &&
               std::equal(m_code.begin(), m_code.begin() + m_count, o.m_code.begin());
    }

private:
    std::array<uint8_t, kL33tChars> m_code{};
    uint8_t m_count = 0;
};

// One candidate pattern over password[i..j] (inclusive, code point indices).
struct Match {
    Pattern pattern = Pattern::Bruteforce;
    int i = 0;
    int j = 0;

    // dictionary
    uint32_t rank = 0;
    int dictionary = 0;
    bool reversed = false;
    bool l33t = false;
    L33tPairs sub;

    // spatial
    int graph = 0;
    int turns = 0;
    int shiftedCount = 0;

    // repeat
    int baseLength = 0;
    Dec28 baseGuesses; // the base's own estimate
    double repeatCount = 0;

    // sequence
    bool ascending = false;

    // date
    int year = 0;
    bool hasSeparator = false;

    // regex (recent year): the year's value
    int regexYear = 0;

    // filled for the matches of a chosen sequence: log10 of the guesses as the
    // reference's float arithmetic gives it (dictionary feedback uses it)
    double guessesLog10 = 0;

    int length() const { return j - i + 1; }
};

// All matches of the password, sorted by (i, j) with the matchers' order kept on ties.
std::vector<Match> omnimatch(std::u32string_view password);

} // namespace zxcvbn::detail
