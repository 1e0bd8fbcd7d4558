/*
 * Turns a scored match sequence into one warning and a list of suggestions. feedbackFor gives
 * fixed advice when the sequence is empty and nothing when the score is above 2. Otherwise it
 * takes the longest match and asks matchFeedback for text that depends on the pattern. For
 * dictionary matches, matchFeedback hands off to dictionaryFeedback, which adds notes on
 * capitalization, reversal and substitutions. Every weak-score result then gets the generic "Add
 * another word or two" suggestion placed first.
 */
#include "zxcvbn/Feedback.h"

#include "zxcvbn/Unicode.h"
#include "zxcvbn/ZxcvbnData.h"

#include <optional>
#include <string_view>

namespace zxcvbn::detail {
namespace {

// Chooses the warning from the dictionary's name and the suggestions from the token's casing and
// the match flags; soleMatch means this match is the whole sequence.
Feedback dictionaryFeedback(const Match& m, bool soleMatch, std::u32string_view token) {
    Feedback f;
    const std::string_view name = data::dictionary_names[m.dictionary];
    if (name == "passwords") {
        // Rank tiers apply only to a plain sole match: rank 7 gives top-10, 50 gives top-100, 500
        // gives "very common". A l33t, reversed or non-sole match is warned about only when
        // guessesLog10 is at most 4.
        if (soleMatch && !m.l33t && !m.reversed) {
            if (m.rank <= 10)
                f.warning = "This is a top-10 common password.";
            else if (m.rank <= 100)
                f.warning = "This is a top-100 common password.";
            else
                f.warning = "This is a very common password.";
        } else if (m.guessesLog10 <= 4) {
            f.warning = "This is similar to a commonly used password.";
        }
    } else if (name == "english") {
        if (soleMatch)
            f.warning = "A word by itself is easy to guess.";
    } else if (name == "surnames" || name == "male_names" || name == "female_names") {
        f.warning = soleMatch ? "Names and surnames by themselves are easy to guess."
                              : "Common names and surnames are easy to guess.";
    }

    // Needs at least two characters, an ASCII capital first and no ASCII capital after it: "Hello"
    // qualifies, "HEllo" and "H" do not.
    const bool startUpper =
        token.size() >= 2 && isAsciiUpper(token[0]) && !hasAsciiUpper(token.substr(1));
    if (startUpper)
        f.suggestions.emplace_back("Capitalization doesn't help very much.");
    else if (!hasAsciiLower(token) && lowerCase(token) != token)
        f.suggestions.emplace_back("All-uppercase is almost as easy to guess as all-lowercase.");
    // Short reversed tokens (under 4 characters) get no reversal hint.
    if (m.reversed && token.size() >= 4)
        f.suggestions.emplace_back("Reversed words aren't much harder to guess.");
    if (m.l33t)
        f.suggestions.emplace_back(
            "Predictable substitutions like '@' instead of 'a' don't help very much.");
    return f;
}

// Takes the token from m.i over m.length() characters of the password; Bruteforce matches yield no
// feedback.
std::optional<Feedback> matchFeedback(const Match& m, bool soleMatch,
                                      std::u32string_view password) {
    const auto token =
        password.substr(static_cast<std::size_t>(m.i), static_cast<std::size_t>(m.length()));
    switch (m.pattern) {
    case Pattern::Dictionary:
        return dictionaryFeedback(m, soleMatch, token);
    case Pattern::Spatial:
        // One turn means the run went in a single direction along the keyboard.
        return Feedback{m.turns == 1 ? "Straight rows of keys are easy to guess."
                                     : "Short keyboard patterns are easy to guess.",
                        {"Use a longer keyboard pattern with more turns."}};
    case Pattern::Repeat:
        return Feedback{
            m.baseLength == 1
                ? "Repeats like \"aaa\" are easy to guess."
                : "Repeats like \"abcabcabc\" are only slightly harder to guess than \"abc\".",
            {"Avoid repeated words and characters."}};
    case Pattern::Sequence:
        return Feedback{"Sequences like \"abc\" or \"6543\" are easy to guess.",
                        {"Avoid sequences."}};
    case Pattern::Regex:
        return Feedback{"Recent years are easy to guess.",
                        {"Avoid recent years.", "Avoid years that are associated with you."}};
    case Pattern::Date:
        return Feedback{"Dates are often easy to guess.",
                        {"Avoid dates and years that are associated with you."}};
    case Pattern::Bruteforce:
        break;
    }
    return std::nullopt;
}

} // namespace

Feedback feedbackFor(int score, const std::vector<Match>& sequence, std::u32string_view password) {
    if (sequence.empty())
        return Feedback{"",
                        {"Use a few words, avoid common phrases.",
                         "No need for symbols, digits, or uppercase letters."}};
    if (score > 2)
        return Feedback{};
    // The comparison is strict, so among matches of equal length the earliest in the sequence is
    // chosen.
    const Match* longest = &sequence.front();
    for (const Match& m : sequence)
        if (m.length() > longest->length())
            longest = &m;
    const char* extra = "Add another word or two. Uncommon words are better.";
    // soleMatch is true only when the sequence holds exactly one match.
    auto f = matchFeedback(*longest, sequence.size() == 1, password);
    // A Bruteforce longest match leaves an empty warning and only the generic suggestion.
    if (!f)
        return Feedback{"", {extra}};
    // The generic suggestion goes ahead of the pattern-specific ones.
    f->suggestions.insert(f->suggestions.begin(), extra);
    return *f;
}

} // namespace zxcvbn::detail
