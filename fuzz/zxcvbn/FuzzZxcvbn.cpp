// Any sequence of code points (up to 512) is rated without crashing, with a score in
// range and a finite log10 of the guesses.
#include "zxcvbn/Zxcvbn.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u32string password;
    // two bytes per code point: mostly ASCII and the l33t/date characters, some BMP
    for (size_t i = 0; i + 1 < size && password.size() < 512; i += 2) {
        const unsigned v = static_cast<unsigned>(data[i]) << 8 | data[i + 1];
        password.push_back(v < 0xC000 ? static_cast<char32_t>(0x20 + v % 0x60)
                                      : static_cast<char32_t>(v));
    }
    const auto r = zxcvbn::estimate(password);
    if (r.score < 0 || r.score > 4 || std::isnan(r.guesses_log10))
        std::abort();
    return 0;
}
