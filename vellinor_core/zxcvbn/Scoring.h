#pragma once

#include "zxcvbn/Decimal.h"
#include "zxcvbn/Matching.h"

#include <string_view>
#include <vector>

namespace zxcvbn::detail {

struct SequenceResult {
    Dec28 guesses;
    std::vector<Match> sequence; // bruteforce stretches included
};

// The non-overlapping sequence of matches (gaps filled by bruteforce) that minimises
// l! * product(guesses) + 10000^(l-1), with zxcvbn 4.4's order of evaluation and
// tie-breaking.
SequenceResult mostGuessableSequence(std::u32string_view password,
                                     const std::vector<Match>& matches);

} // namespace zxcvbn::detail
