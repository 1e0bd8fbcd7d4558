#pragma once

#include <cstddef>

// Tables generated at build time by tools/zxcvbn/gen_tables.py from the reference
// package's word lists and keyboard graphs and from Python's Unicode database.
namespace zxcvbn::data {

struct GraphKey {
    const char* key;    // one ASCII character
    int count;          // number of neighbour slots
    const char* adj[8]; // neighbour strings ("2@", "q"), nullptr where the slot is empty
};

struct CodeRange {
    char32_t first;
    char32_t last;
};

struct LowerEntry {
    char32_t from;
    char32_t to;
    char32_t to2; // second code point of a two-code-point lower case, 0 if none
};

extern const char* const dictionary_names[];
extern const std::size_t dictionary_count;
extern const std::size_t word_count;
extern const char word_blob[];
extern const char rank_blob[];

extern const char* const graph_names[];
extern const GraphKey* const graphs[];
extern const std::size_t graph_sizes[];

extern const LowerEntry lower_table[];
extern const std::size_t lower_table_count;
extern const CodeRange upper_ranges[];
extern const std::size_t upper_ranges_count;
extern const CodeRange lower_ranges[];
extern const std::size_t lower_ranges_count;
extern const CodeRange space_ranges[];
extern const std::size_t space_ranges_count;
extern const CodeRange digit_ranges[];
extern const std::size_t digit_ranges_count;

} // namespace zxcvbn::data
