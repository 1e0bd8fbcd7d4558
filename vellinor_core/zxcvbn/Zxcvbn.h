#pragma once

#include <string>
#include <string_view>
#include <vector>

// Password strength estimation, faithful to zxcvbn 4.4 for a password given alone.
namespace zxcvbn {

struct Result {
    double guesses = 0;       // may be +inf only when the true count exceeds a double
    double guesses_log10 = 0; // +inf together with `guesses`, as the reference reports it
    int score = 0;            // 0..4
    // Crack time for offline slow hashing (1e4 guesses per second): guesses / 1e4.
    double crack_seconds_offline_slow = 0;
    std::string warning;                  // feedback warning, empty when none
    std::vector<std::string> suggestions; // feedback suggestions
    // The exact guess count as "<digits>e<exponent>" (28 significant digits at most), or
    // "inf" for counts known to lie past 10^312.3, where even the crack time overflows a
    // double and every reported figure is infinite.
    std::string guesses_decimal;
};

// The password as Unicode code points.
Result estimate(std::u32string_view password);

// UTF-8 convenience wrapper; the caller guarantees valid UTF-8.
Result estimate_utf8(std::string_view password);

} // namespace zxcvbn
