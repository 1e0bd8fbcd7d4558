/*
 * Estimates password strength by matching patterns, choosing the cheapest match sequence, and
 * turning its exact Dec28 guess count into a double, a log10, a canonical string, a 0..4 score and
 * a crack time before building feedback. estimate_utf8 decodes UTF-8 into code points and then
 * calls estimate.
 */
#include "zxcvbn/Zxcvbn.h"

#include <cmath>

#include "zxcvbn/Decimal.h"
#include "zxcvbn/Feedback.h"
#include "zxcvbn/Matching.h"
#include "zxcvbn/Scoring.h"

namespace zxcvbn {

namespace {

int scoreFor(const detail::Dec28& guesses) {
    using detail::Dec28;
    // guesses < threshold + 5, thresholds 1e3, 1e6, 1e8, 1e10
    static const Dec28 limits[] = {Dec28::fromUInt(1005), Dec28::fromUInt(1000005),
                                   Dec28::fromUInt(100000005), Dec28::fromUInt(10000000005ull)};
    // The first limit the count falls below gives the score, so 1004 scores 0 and 1005 scores 1.
    for (int s = 0; s < 4; ++s)
        if (guesses < limits[s])
            return s;
    return 4;
}

} // namespace

Result estimate(std::u32string_view password) {
    const auto matches = detail::omnimatch(password);
    const auto best = detail::mostGuessableSequence(password, matches);
    Result r;
    r.guesses = detail::toDouble(best.guesses);
    // Past the range of a double the reference's logarithm is infinite as well; the exact
    // count stays available in guesses_decimal.
    r.guesses_log10 = std::isinf(r.guesses) ? r.guesses : detail::log10Of(best.guesses);
    r.guesses_decimal = detail::canonical(best.guesses);
    r.score = scoreFor(best.guesses);
    // The -4 argument scales the count down to guesses / 1e4.
    r.crack_seconds_offline_slow = detail::toDouble(best.guesses, -4);
    auto feedback = detail::feedbackFor(r.score, best.sequence, password);
    r.warning = std::move(feedback.warning);
    r.suggestions = std::move(feedback.suggestions);
    return r;
}

Result estimate_utf8(std::string_view password) {
    std::u32string cps;
    cps.reserve(password.size());
    for (std::size_t i = 0; i < password.size();) {
        const unsigned char c = static_cast<unsigned char>(password[i]);
        // The sequence length comes from the lead byte alone, and continuation bytes are not
        // checked. For example, 0xC3 0xA9 yields (0x03<<6)|0x29 = 0xE9.
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // Stops at the end of input for a truncated sequence, and i still advances by len so the
        // outer loop ends.
        for (int k = 1; k < len && i + static_cast<std::size_t>(k) < password.size(); ++k)
            cp = (cp << 6) |
                 (static_cast<unsigned char>(password[i + static_cast<std::size_t>(k)]) & 0x3F);
        cps.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return estimate(cps);
}

} // namespace zxcvbn
