#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

// Every random choice of the application comes from here: the operating system's
// CSPRNG (getrandom). A failing source throws std::system_error; there is no fallback.
class SecureRandom {
public:
    // Fills `out` with `n` random bytes.
    static void fill(void* out, std::size_t n);
    static std::vector<std::uint8_t> bytes(std::size_t n);

    // Uniform integer in [0, n). n must be positive (std::invalid_argument otherwise).
    // Rejection sampling over the smallest covering bit mask: no modulo bias.
    static std::uint64_t randbelow(std::uint64_t n);

    // Uniform element of a non-empty random-access sequence.
    template <class Seq> static const auto& choice(const Seq& seq) {
        const auto size = static_cast<std::uint64_t>(std::size(seq));
        if (size == 0)
            throw std::invalid_argument("choice from an empty sequence");
        return seq[static_cast<std::size_t>(randbelow(size))];
    }

    // Uniform permutation (Fisher-Yates).
    template <class It> static void shuffle(It first, It last) {
        const auto n = static_cast<std::uint64_t>(std::distance(first, last));
        for (std::uint64_t i = n; i > 1; --i) {
            const auto j = randbelow(i);
            using std::swap;
            swap(first[static_cast<std::ptrdiff_t>(i - 1)], first[static_cast<std::ptrdiff_t>(j)]);
        }
    }

    // Test hook: replaces the operating-system source (nullptr restores it). The hook
    // returns false to simulate a failing source.
    using SourceHook = bool (*)(void* out, std::size_t n);
    static void setSourceForTesting(SourceHook hook);
};
