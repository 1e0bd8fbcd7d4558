/*
 * Backs SecureRandom with getrandom: fill and bytes go straight to the kernel, while randbelow
 * draws 64-bit words from a per-thread 256-byte pool refilled in one call. A test hook, while set,
 * replaces the kernel for every call and bypasses the pool.
 */
#include "common/SecureRandom.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <sys/random.h>
#include <system_error>

namespace {

// Shared by all threads; set only through setSourceForTesting.
SecureRandom::SourceHook g_hook = nullptr;

// Small per-thread buffer so that drawing one character does not cost one system call.
struct Pool {
    std::uint8_t data[256];
    // Starting at the end makes the first draw in each thread refill the pool.
    std::size_t pos = sizeof(data);
};
thread_local Pool t_pool;

void osRandom(void* out, std::size_t n) {
    if (g_hook) {
        if (!g_hook(out, n))
            throw std::system_error(EIO, std::generic_category(), "secure random source failed");
        return;
    }
    auto* p = static_cast<std::uint8_t*>(out);
    while (n > 0) {
        // getrandom may return fewer bytes than asked, so the loop repeats until all n are
        // written; an interrupted call is retried.
        const ssize_t got = getrandom(p, n, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        p += got;
        n -= static_cast<std::size_t>(got);
    }
}

std::uint64_t random64() {
    if (g_hook) {
        std::uint64_t v;
        osRandom(&v, sizeof v);
        return v;
    }
    // 256 is a multiple of 8, so the pool is used up exactly and then refilled whole.
    if (t_pool.pos + sizeof(std::uint64_t) > sizeof(t_pool.data)) {
        osRandom(t_pool.data, sizeof(t_pool.data));
        t_pool.pos = 0;
    }
    std::uint64_t v;
    std::memcpy(&v, t_pool.data + t_pool.pos, sizeof v);
    // Used bytes are zeroed so no copy of a returned value stays in the pool.
    std::memset(t_pool.data + t_pool.pos, 0, sizeof v);
    t_pool.pos += sizeof v;
    return v;
}

} // namespace

void SecureRandom::fill(void* out, std::size_t n) {
    osRandom(out, n);
}

std::vector<std::uint8_t> SecureRandom::bytes(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    if (n)
        osRandom(v.data(), n);
    return v;
}

std::uint64_t SecureRandom::randbelow(std::uint64_t n) {
    if (n == 0)
        throw std::invalid_argument("randbelow of zero");
    if (n == 1)
        return 0;
    // Example: n = 10 gives bit_width(9) = 4 and mask 15; draws of 10 to 15 are rejected, so each
    // try succeeds with probability of at least one half. The branch avoids shifting by 64.
    const int bits = std::bit_width(n - 1);
    const std::uint64_t mask = bits >= 64 ? ~0ULL : ((1ULL << bits) - 1);
    for (;;) {
        const std::uint64_t r = random64() & mask;
        if (r < n)
            return r;
    }
}

void SecureRandom::setSourceForTesting(SourceHook hook) {
    g_hook = hook;
    // Empties the calling thread's pool so bytes from the previous source are not handed out
    // afterwards.
    t_pool.pos = sizeof(t_pool.data);
}
