#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zxcvbn::detail {

// The ranked word lists as one sorted word list, walked like a trie: a range of words
// sharing a prefix is narrowed one character at a time.
class Dictionary {
public:
    struct Range {
        uint32_t lo = 0;
        uint32_t hi = 0;
        bool empty() const { return lo >= hi; }
    };

    static const Dictionary& instance();

    Range all() const { return {0, static_cast<uint32_t>(m_offsets.size() - 1)}; }
    // Words of `r` (which share a prefix of length `depth`) whose next character is `c`.
    Range step(Range r, int depth, char32_t c) const;
    // The word of `r` that is exactly `depth` long, or -1.
    int64_t terminal(Range r, int depth) const;
    // Rank of word `w` in dictionary `dict` (1-based), 0 when absent.
    uint32_t rank(uint32_t w, std::size_t dict) const;
    std::size_t dictionaryCount() const;

private:
    Dictionary();
    int keyAt(uint32_t w, int depth) const; // -1 when the word ends at depth
    std::vector<uint32_t> m_offsets;        // start of each word in the blob, plus end
};

} // namespace zxcvbn::detail
