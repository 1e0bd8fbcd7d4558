/*
 * Tests PasswordEngine password generation from several sides. Parameterized cases check length,
 * allowed characters and minimums over many option sets, and check that options which cannot be
 * met give an empty string. Subclasses override score_candidate, either to feed a fixed score
 * script and record the candidates, testing which one is kept, or to accept everything so the
 * chi-square and position statistics see only the random drawing. A final test installs a
 * SecureRandom source that always fails and expects every generator to throw std::system_error.
 */
#include "generators/PasswordEngine.h"
#include "common/SecureRandom.h"

#include <QSet>
#include <deque>
#include <gtest/gtest.h>
#include <system_error>

namespace {

const QString kUpper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kLower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString kDigits = QStringLiteral("0123456789");
// Taken from the engine, so the tests follow whatever symbol set it uses.
const QString kSymbols = PasswordEngine::DEFAULT_SYMBOLS;

// Counts each character of s that is found in set; a character repeated in s counts every time.
int countIn(const QString& s, const QString& set) {
    return static_cast<int>(
        std::count_if(s.begin(), s.end(), [&](QChar c) { return set.contains(c); }));
}

struct ContractCase {
    const char* name;
    PasswordOptions o;
};

std::ostream& operator<<(std::ostream& os, const ContractCase& c) {
    return os << c.name;
}

class PasswordContract : public testing::TestWithParam<ContractCase> {};

// Every password has the exact length, only characters of the selected classes, at least
// the minimums; with avoid_amb, "l1I0O" comes only from the guaranteed digits.
TEST_P(PasswordContract, HoldsForEveryPassword) {
    // An empty brace list keeps the PasswordOptions defaults; the other lists fill its fields in
    // declaration order.
    const PasswordOptions o = GetParam().o;
    // Union of the enabled classes; the character count below equals the length only if every
    // character falls in it.
    QString allowed;
    if (o.use_upper)
        allowed += kUpper;
    if (o.use_lower)
        allowed += kLower;
    if (o.use_nums)
        allowed += kDigits;
    if (o.use_syms)
        allowed += kSymbols;

    PasswordEngine engine;
    for (int i = 0; i < 100; ++i) {
        const QString pw = engine.generate_password(o);
        // ASSERT ends the case on a wrong length, since the later counts compare against o.length.
        ASSERT_EQ(pw.size(), o.length) << pw.toStdString();
        EXPECT_EQ(countIn(pw, allowed), o.length) << pw.toStdString();
        if (o.use_nums) {
            EXPECT_GE(countIn(pw, kDigits), o.min_nums) << pw.toStdString();
        }
        if (o.use_syms) {
            EXPECT_GE(countIn(pw, kSymbols), o.min_specs) << pw.toStdString();
        }
        if (o.avoid_amb) {
            EXPECT_EQ(countIn(pw, QStringLiteral("lIO")), 0) << pw.toStdString();
            EXPECT_LE(countIn(pw, QStringLiteral("01")), o.use_nums ? o.min_nums : 0)
                << pw.toStdString();
        }
    }
}

// Each instantiation is named after its case. For example, minimums_fill_the_length asks for 3
// digits plus 3 symbols in 6 characters, leaving no free slot.
INSTANTIATE_TEST_SUITE_P(
    Options, PasswordContract,
    testing::Values(
        ContractCase{"tab_defaults", {}},
        ContractCase{"shortest_tab_length", {5, 1, 1, true, true, true, true, false}},
        ContractCase{"longest_with_max_minimums", {128, 20, 20, true, true, true, true, false}},
        ContractCase{"minimums_fill_the_length", {6, 3, 3, true, true, true, true, false}},
        ContractCase{"digits_only_avoid_amb", {12, 0, 0, false, false, true, false, true}},
        ContractCase{"guaranteed_digits_may_be_0_or_1",
                     {10, 3, 0, false, false, true, false, true}},
        ContractCase{"all_classes_avoid_amb", {40, 2, 2, true, true, true, true, true}},
        ContractCase{"digit_minimum_ignored_when_off", {16, 5, 1, true, true, false, true, false}},
        ContractCase{"symbols_only", {30, 0, 0, false, false, false, true, false}},
        ContractCase{"upper_only", {9, 4, 4, true, false, false, false, true}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// With min_nums 0 no digit is guaranteed, so 0 and 1 must never show. 2000 drawn characters over
// eight digits make a missing digit from 2 to 9 practically impossible, so set equality checks
// both directions.
TEST(PasswordEngine, DigitsOnlyWithoutAmbiguousUsesTwoToNine) {
    PasswordEngine engine;
    QSet<QChar> seen;
    for (int i = 0; i < 100; ++i) {
        for (QChar c : engine.generate_password(20, 0, 0, false, false, true, false, true))
            seen.insert(c);
    }
    EXPECT_EQ(seen, (QSet<QChar>{u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9'}));
}

struct UnmetCase {
    const char* name;
    PasswordOptions o;
};

class PasswordUnmet : public testing::TestWithParam<UnmetCase> {};

// Options that cannot be met give an empty QString rather than throwing: one_over needs 3 digits
// and 3 symbols in 5 characters.
TEST_P(PasswordUnmet, GivesEmptyString) {
    PasswordEngine engine;
    EXPECT_EQ(engine.generate_password(GetParam().o), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Options, PasswordUnmet,
    testing::Values(UnmetCase{"no_class", {14, 0, 0, false, false, false, false, false}},
                    UnmetCase{"no_class_avoid_amb", {14, 1, 1, false, false, false, false, true}},
                    UnmetCase{"length_zero", {0, 0, 0, true, true, true, true, false}},
                    UnmetCase{"negative_length", {-3, 0, 0, true, true, true, true, false}},
                    UnmetCase{"minimums_exceed_length", {8, 6, 6, true, true, true, true, false}},
                    UnmetCase{"one_over", {5, 3, 3, false, false, true, true, false}},
                    UnmetCase{"huge_minimum", {14, 2000000000, 0, true, true, true, false, false}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Scores candidates from a script and records them.
class ScriptedEngine : public PasswordEngine {
public:
    // Consumes one scripted score per scored candidate, so the script must hold at least as many
    // scores as the engine asks for.
    explicit ScriptedEngine(std::deque<int> scores) : m_scores(std::move(scores)) {}
    // Mutable because score_candidate is const; it records candidates in the order they were
    // scored.
    mutable QStringList scored;

protected:
    int score_candidate(const QString& candidate) const override {
        scored.append(candidate);
        const int s = m_scores.front();
        m_scores.pop_front();
        return s;
    }

private:
    mutable std::deque<int> m_scores;
};

// Accepts every candidate, so that statistics see the drawing alone.
class AcceptingEngine : public PasswordEngine {
protected:
    int score_candidate(const QString&) const override { return ZXCVBN_MIN_SCORE; }
};

TEST(PasswordEngineSelection, ReturnsFirstCandidateThatScoresFour) {
    // Scores 2 then 4: the search stops at the second candidate and leaves three scores unused.
    ScriptedEngine engine({2, 4, 0, 0, 0});
    const QString pw = engine.generate_password(PasswordOptions{});
    ASSERT_EQ(engine.scored.size(), 2);
    EXPECT_EQ(pw, engine.scored.at(1));
}

TEST(PasswordEngineSelection, KeepsEarliestBestOfFive) {
    // No candidate reaches 4, so all five are scored. The best score, 3, first appears at index 1,
    // and the later 3s do not replace it.
    ScriptedEngine engine({2, 3, 3, 1, 3});
    const QString pw = engine.generate_password(PasswordOptions{});
    ASSERT_EQ(engine.scored.size(), PasswordEngine::MAX_GENERATION_ATTEMPTS);
    EXPECT_EQ(pw, engine.scored.at(1));
}

TEST(PasswordEngineSelection, AllZeroScoresStillReturnTheFirstCandidate) {
    // Even with nothing acceptable, a password is still returned: the first one, since no later
    // candidate scores higher.
    ScriptedEngine engine({0, 0, 0, 0, 0});
    const QString pw = engine.generate_password(PasswordOptions{});
    ASSERT_EQ(engine.scored.size(), 5);
    EXPECT_EQ(pw, engine.scored.at(0));
}

TEST(PasswordEngineSelection, UnmetOptionsScoreNothing) {
    // The empty script shows that no candidate is drawn when 6 digits plus 6 symbols cannot fit in
    // 8 characters.
    ScriptedEngine engine({});
    EXPECT_EQ(engine.generate_password(8, 6, 6, true, true, true, true, false), QString());
    EXPECT_TRUE(engine.scored.isEmpty());
}

// Chi-square statistic of observed counts against equal expectations.
double chiSquare(const QHash<QChar, int>& counts, const QString& pool, double total) {
    // value() gives 0 for characters never seen, so each one adds the full expected count;
    // characters outside pool are ignored. Here 50000 draws over 94 characters expect about 532
    // each.
    const double expected = total / pool.size();
    double chi = 0;
    for (QChar c : pool) {
        const double d = counts.value(c) - expected;
        chi += d * d / expected;
    }
    return chi;
}

// Without minimums every character is uniform over the 94-character pool: a generator that
// picked a class first and then a character would give each digit 2.5 times its share.
TEST(PasswordEngineStatistics, CharactersAreUniformOverThePool) {
    PasswordEngine engine;
    const QString pool = kUpper + kLower + kDigits + kSymbols;
    QHash<QChar, int> counts;
    const int passwords = 2500;
    const int length = 20;
    for (int i = 0; i < passwords; ++i) {
        for (QChar c : engine.generate_password(length, 0, 0, true, true, true, true, false))
            ++counts[c];
    }
    // 93 degrees of freedom: the statistic exceeds 170 with a probability below 1e-8.
    EXPECT_LT(chiSquare(counts, pool, passwords * length), 170.0);
}

// The guaranteed characters are shuffled in: every position is equally likely to hold a
// digit, and the digit share is the two guaranteed ones plus their share of the fill.
TEST(PasswordEngineStatistics, GuaranteedCharactersLandAnywhere) {
    AcceptingEngine engine;
    const int passwords = 4000;
    const int length = 8;
    std::array<int, length> digitsAt{};
    for (int i = 0; i < passwords; ++i) {
        // Eight characters from lower case and digits, with two guaranteed digits.
        const QString pw = engine.generate_password(length, 2, 0, false, true, true, false, false);
        for (int p = 0; p < length; ++p)
            digitsAt[static_cast<std::size_t>(p)] += kDigits.contains(pw.at(p)) ? 1 : 0;
    }
    // Two guaranteed digits plus six fill characters, each a digit with chance 10/36: (2 + 6 ×
    // 10/36) / 8 ≈ 0.458. The 0.05 tolerance is about six standard deviations at 4000 samples.
    const double expectedShare = (2.0 + (length - 2) * 10.0 / 36.0) / length;
    for (int p = 0; p < length; ++p)
        EXPECT_NEAR(digitsAt[static_cast<std::size_t>(p)] / double(passwords), expectedShare, 0.05)
            << "position " << p;
}

// Reports failure for every request.
bool failingSource(void*, std::size_t) {
    return false;
}

// Every random choice comes from the secure source: when it fails, nothing is produced.
TEST(PasswordEngine, DrawsFromTheSecureSource) {
    PasswordEngine engine;
    // A non-empty list keeps generate_passphrase out of its empty-list case, which returns an
    // empty string.
    engine.diceware_words = QStringList{QStringLiteral("alpha"), QStringLiteral("beta")};
    // The source is global. The EXPECT_THROW checks do not abort the test, so the reset below
    // always runs.
    SecureRandom::setSourceForTesting(failingSource);
    EXPECT_THROW(engine.generate_password(PasswordOptions{}), std::system_error);
    EXPECT_THROW(engine.generate_passphrase(4, false, true, QStringLiteral("-")),
                 std::system_error);
    EXPECT_THROW(engine.generate_username(1, {}, {}, false), std::system_error);
    EXPECT_THROW(engine.generate_api_token(2, 16), std::system_error);
    SecureRandom::setSourceForTesting(nullptr);
}

} // namespace
