/*
 * Serves lookups in a newline-separated word blob. The constructor records where each word starts
 * plus one entry past the last word, so the word count is the offset count minus one. step narrows
 * a range of words with a shared prefix by two binary searches on the character at `depth`.
 * terminal reports a word ending exactly there, and rank reads three 6-bit characters per word and
 * dictionary from a fixed-width table. The single instance is built on first use.
 */
#include "zxcvbn/Dictionary.h"

#include "zxcvbn/ZxcvbnData.h"

namespace zxcvbn::detail {
namespace {

// Maps letters and digits to 0 to 61, '+' to 62 and every other character to 63.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    return c == '+' ? 62 : 63;
}

} // namespace

const Dictionary& Dictionary::instance() {
    static const Dictionary dict;
    return dict;
}

Dictionary::Dictionary() {
    m_offsets.reserve(data::word_count + 1);
    uint32_t pos = 0;
    m_offsets.push_back(0);
    for (const char* p = data::word_blob; *p; ++p, ++pos) {
        if (*p == '\n')
            m_offsets.push_back(pos + 1);
    }
}

std::size_t Dictionary::dictionaryCount() const {
    return data::dictionary_count;
}

int Dictionary::keyAt(uint32_t w, int depth) const {
    // The word spans from its offset to the next offset minus the newline.
    const uint32_t len = m_offsets[w + 1] - m_offsets[w] - 1;
    if (static_cast<uint32_t>(depth) >= len)
        return -1;
    return static_cast<unsigned char>(data::word_blob[m_offsets[w] + static_cast<uint32_t>(depth)]);
}

Dictionary::Range Dictionary::step(Range r, int depth, char32_t c) const {
    // Characters of 128 and above match nothing, so the range becomes empty.
    if (c >= 128 || r.empty())
        return {0, 0};
    const int key = static_cast<int>(c);
    uint32_t lo = r.lo;
    uint32_t hi = r.hi;
    // first word with keyAt >= key
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (keyAt(mid, depth) < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    const uint32_t first = lo;
    hi = r.hi;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (keyAt(mid, depth) <= key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return {first, lo};
}

int64_t Dictionary::terminal(Range r, int depth) const {
    if (r.empty())
        return -1;
    // Ended words have the lowest key, so if any word of `r` ends at `depth` it is r.lo.
    return keyAt(r.lo, depth) == -1 ? static_cast<int64_t>(r.lo) : -1;
}

uint32_t Dictionary::rank(uint32_t w, std::size_t dict) const {
    const char* p =
        data::rank_blob + (static_cast<std::size_t>(w) * data::dictionary_count + dict) * 3;
    // Three 6-bit values give an 18-bit rank: values 0, 1, 2 make 0·4096 + 1·64 + 2 = 66.
    return static_cast<uint32_t>(base64Value(p[0]) << 12 | base64Value(p[1]) << 6 |
                                 base64Value(p[2]));
}

} // namespace zxcvbn::detail
