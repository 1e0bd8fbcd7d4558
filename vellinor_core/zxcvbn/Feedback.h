#pragma once

#include "zxcvbn/Matching.h"

#include <string>
#include <string_view>
#include <vector>

namespace zxcvbn::detail {

struct Feedback {
    std::string warning;
    std::vector<std::string> suggestions;
};

// Warning and suggestions for a score and the chosen match sequence.
Feedback feedbackFor(int score, const std::vector<Match>& sequence, std::u32string_view password);

} // namespace zxcvbn::detail
