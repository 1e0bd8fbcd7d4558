// Placeholder until the estimator lands: a bruteforce-only estimate.
#include "zxcvbn/Zxcvbn.h"

#include <cmath>

namespace zxcvbn {

Result estimate(std::u32string_view password) {
    Result r;
    r.guesses_log10 = static_cast<double>(password.size());
    r.guesses = std::pow(10.0, r.guesses_log10);
    r.crack_seconds_offline_slow = r.guesses / 1e4;
    r.score = r.guesses_log10 < 3 ? 0 : r.guesses_log10 < 6 ? 1 : r.guesses_log10 < 8 ? 2 : r.guesses_log10 < 10 ? 3 : 4;
    return r;
}

Result estimate_utf8(std::string_view password) {
    std::u32string cps;
    for (std::size_t i = 0; i < password.size();) {
        const unsigned char c = static_cast<unsigned char>(password[i]);
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len && i + k < password.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(password[i + k]) & 0x3F);
        cps.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return estimate(cps);
}

} // namespace zxcvbn
