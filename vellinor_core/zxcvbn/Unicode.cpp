/*
 * Answers per-character case, digit and whitespace questions and lower-cases strings. Code points
 * below 128 take an ASCII fast path, and the rest are looked up by binary search in generated
 * tables. findRange searches tables of inclusive ranges sorted by first, and findLower searches a
 * mapping table sorted by source code point.
 */
#include "zxcvbn/Unicode.h"

#include "zxcvbn/ZxcvbnData.h"

#include <algorithm>

namespace zxcvbn::detail {
namespace {

const data::CodeRange* findRange(const data::CodeRange* ranges, std::size_t count, char32_t c) {
    const auto* end = ranges + count;
    // The range just before the first one starting after c is the only one that can hold c. With
    // {10..20},{30..40} and c=25, this steps back to 10..20, and 25 > 20 gives nullptr.
    const auto* it = std::upper_bound(
        ranges, end, c, [](char32_t v, const data::CodeRange& r) { return v < r.first; });
    if (it == ranges)
        return nullptr;
    --it;
    return c <= it->last ? it : nullptr;
}

const data::LowerEntry* findLower(char32_t c) {
    const auto* end = data::lower_table + data::lower_table_count;
    const auto* it =
        std::lower_bound(data::lower_table, end, c,
                         [](const data::LowerEntry& e, char32_t v) { return e.from < v; });
    return (it != end && it->from == c) ? it : nullptr;
}

} // namespace

char32_t lowerChar(char32_t c) {
    if (c < 128)
        return isAsciiUpper(c) ? c + 32 : c;
    const auto* e = findLower(c);
    return e ? e->to : c;
}

std::u32string lowerCase(std::u32string_view s) {
    std::u32string out;
    // The extra slot absorbs one two-code-point lower case without reallocating.
    out.reserve(s.size() + 1);
    for (char32_t c : s) {
        if (c < 128) {
            out.push_back(isAsciiUpper(c) ? c + 32 : c);
            continue;
        }
        const auto* e = findLower(c);
        if (!e) {
            out.push_back(c);
        } else {
            out.push_back(e->to);
            if (e->to2)
                out.push_back(e->to2);
        }
    }
    return out;
}

bool isUpper(char32_t c) {
    if (c < 128)
        return isAsciiUpper(c);
    return findRange(data::upper_ranges, data::upper_ranges_count, c) != nullptr;
}

bool isLower(char32_t c) {
    if (c < 128)
        return isAsciiLower(c);
    return findRange(data::lower_ranges, data::lower_ranges_count, c) != nullptr;
}

bool isDigit(char32_t c) {
    if (c < 128)
        return c >= U'0' && c <= U'9';
    return findRange(data::digit_ranges, data::digit_ranges_count, c) != nullptr;
}

int digitValue(char32_t c) {
    if (c < 128)
        return static_cast<int>(c - U'0');
    const auto* r = findRange(data::digit_ranges, data::digit_ranges_count, c);
    // The offset from the range start, taken mod 10, gives the value, so first+7 yields 7. A
    // non-ASCII character outside every digit range gives 0.
    return r ? static_cast<int>((c - r->first) % 10) : 0;
}

bool isSpace(char32_t c) {
    // There is no ASCII shortcut here, so every code point is checked against the table.
    return findRange(data::space_ranges, data::space_ranges_count, c) != nullptr;
}

} // namespace zxcvbn::detail
