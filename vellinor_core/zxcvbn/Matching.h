#pragma once

#include "zxcvbn/Decimal.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zxcvbn::detail {

enum class Pattern { Dictionary, Spatial, Repeat, Sequence, Regex, Date, Bruteforce };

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
    std::vector<std::pair<char32_t, char32_t>> sub; // l33t character -> letter, in map order

    // spatial
    int graph = 0;
    int turns = 0;
    int shiftedCount = 0;

    // repeat
    int baseLength = 0;
    BigDecimal baseGuesses;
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
