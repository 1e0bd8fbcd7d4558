#pragma once

#include <string>
#include <string_view>

// Character semantics of the reference interpreter: str.lower(), str.isupper() and
// str.islower() per character, and what the re module takes for \d and \s.
namespace zxcvbn::detail {

std::u32string lowerCase(std::u32string_view s);
char32_t lowerChar(char32_t c); // single-code-point lower case; U+0130 is handled by lowerCase
bool isUpper(char32_t c);
bool isLower(char32_t c);
bool isDigit(char32_t c);
int digitValue(char32_t c); // for isDigit characters
bool isSpace(char32_t c);

inline bool isAsciiUpper(char32_t c) {
    return c >= U'A' && c <= U'Z';
}
inline bool isAsciiLower(char32_t c) {
    return c >= U'a' && c <= U'z';
}
inline bool hasAsciiUpper(std::u32string_view s) {
    for (char32_t c : s)
        if (isAsciiUpper(c))
            return true;
    return false;
}
inline bool hasAsciiLower(std::u32string_view s) {
    for (char32_t c : s)
        if (isAsciiLower(c))
            return true;
    return false;
}

} // namespace zxcvbn::detail
