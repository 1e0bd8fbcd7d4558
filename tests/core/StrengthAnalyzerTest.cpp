/*
 * Tests StrengthAnalyzer::get_unified_metrics, calculate_entropy_preview and format_crack_time
 * through parameterized tables. Unified metrics map an estimated crack time to a value, colour,
 * label and warning. An empty password is left unrated, and heavy repetition forces the weakest
 * band. The entropy preview maps a policy of length and character classes to its own band.
 * format_crack_time turns seconds into truncated Spanish text with a unit.
 */
#include "analyzers/StrengthAnalyzer.h"
#include "analyzers/CrackTimeFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(StrengthAnalyzer, EmptyPasswordIsNotRated) {
    const UnifiedMetrics m = StrengthAnalyzer::get_unified_metrics(QString());
    EXPECT_EQ(m.val, 0);
    EXPECT_EQ(m.color, QString());
    EXPECT_EQ(m.msg, QStringLiteral("..."));
    EXPECT_EQ(m.crack_seconds, 0.0);
    EXPECT_EQ(m.warning, QString());
}

struct BandCase {
    const char* password;
    int val;
    const char* color;
    const char* msg;
    const char* warning;
};

class CrackTimeBands : public testing::TestWithParam<BandCase> {};

// Crack times of these passwords under the estimator: 3e-4 s, 1e5 s, 1e8 s, 1e9 s, 2e16 s.
TEST_P(CrackTimeBands, MapsEstimateToBand) {
    const auto& c = GetParam();
    const UnifiedMetrics m = StrengthAnalyzer::get_unified_metrics(QString::fromUtf8(c.password));
    EXPECT_EQ(m.val, c.val);
    EXPECT_EQ(m.color, QString::fromLatin1(c.color));
    EXPECT_EQ(m.msg, QString::fromUtf8(c.msg));
    EXPECT_EQ(m.warning, QString::fromUtf8(c.warning));
}

INSTANTIATE_TEST_SUITE_P(Cases, CrackTimeBands,
                         testing::Values(BandCase{"password", 15, "#e74c3c", "Muy Débil",
                                                  "This is a top-10 common password."},
                                         BandCase{"jx8!Kd2@p", 35, "#e67e22", "Débil", ""},
                                         BandCase{"Xk9#mPq2vL!z", 55, "#f1c40f", "Regular", ""},
                                         BandCase{"Xk9#mPq2vL!zQ", 80, "#2ecc71", "Buena", ""},
                                         BandCase{"correct horse battery staple", 100, "#3498db",
                                                  "Muy Fuerte", ""}));

TEST(StrengthAnalyzer, CrackSecondsAreTheEstimatorsOfflineSlowTime) {
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so these are the estimator's
    // exact times, not rounded band limits.
    EXPECT_DOUBLE_EQ(StrengthAnalyzer::get_unified_metrics("password").crack_seconds, 0.0003);
    EXPECT_DOUBLE_EQ(StrengthAnalyzer::get_unified_metrics("jx8!Kd2@p").crack_seconds, 100000.0001);
}

struct RepetitionCase {
    const char* password;
    bool capped;
};

class Repetition : public testing::TestWithParam<RepetitionCase> {};

TEST_P(Repetition, HeavyRepetitionCapsTheCrackTime) {
    const auto& c = GetParam();
    const UnifiedMetrics m = StrengthAnalyzer::get_unified_metrics(QString::fromUtf8(c.password));
    if (c.capped) {
        EXPECT_LE(m.crack_seconds, 60.0);
        EXPECT_EQ(m.warning, QStringLiteral("Muchos caracteres repetidos"));
        EXPECT_EQ(m.val, 15);
        EXPECT_EQ(m.color, QStringLiteral("#e74c3c"));
        EXPECT_EQ(m.msg, QStringLiteral("Muy Débil"));
    } else {
        EXPECT_NE(m.warning, QStringLiteral("Muchos caracteres repetidos"));
    }
}

// These cases mark the edges of the rule. It needs at least 7 characters, and it caps when
// distinct characters divided by length fall below 0.3, so 3 of 10 is not capped while 2 of 10 is.
// Distinct characters are counted case-sensitively and by code point.
INSTANTIATE_TEST_SUITE_P(
    Cases, Repetition,
    testing::Values(RepetitionCase{"aaaaaaa", true},      // 7 characters, 1 distinct
                    RepetitionCase{"aaaaaa", false},      // 6 characters: rule not applied
                    RepetitionCase{"abcabcabca", false},  // ratio exactly 0.3
                    RepetitionCase{"ababababab", true},   // ratio 0.2
                    RepetitionCase{"aAaAaAaAaA", true},   // case counts: 2 distinct of 10
                    RepetitionCase{"ééééééé", true},      // code points, not bytes
                    RepetitionCase{"ÁáÁáÁáÁáÁá", true})); // 2 of 10 code points

struct EntropyCase {
    int length;
    bool upper, lower, nums, syms;
    int val;
    const char* color;
    const char* msg;
};

class EntropyPreviewTable : public testing::TestWithParam<EntropyCase> {};

TEST_P(EntropyPreviewTable, MapsPolicyToBand) {
    const auto& c = GetParam();
    const EntropyPreview p =
        StrengthAnalyzer::calculate_entropy_preview(c.length, c.upper, c.lower, c.nums, c.syms);
    EXPECT_EQ(p.val, c.val);
    EXPECT_EQ(p.color, QString::fromLatin1(c.color));
    EXPECT_EQ(p.msg, QString::fromUtf8(c.msg));
}

// Zero length or no character class gives 0. Length 128 gives the same 95 as length 12, so the
// value stops rising at 95.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntropyPreviewTable,
    testing::Values(EntropyCase{8, false, true, false, false, 47, "#e74c3c", "Débil"},
                    EntropyCase{10, false, true, true, false, 64, "#f39c12", "Moderada"},
                    EntropyCase{12, true, true, true, true, 95, "#2ecc71", "Fuerte"},
                    EntropyCase{0, true, true, true, true, 0, "#e74c3c", "Débil"},
                    EntropyCase{20, false, false, false, false, 0, "#e74c3c", "Débil"},
                    EntropyCase{128, true, true, true, true, 95, "#2ecc71", "Fuerte"}));

struct FormatCase {
    double seconds;
    const char* text;
};

class CrackTimeText : public testing::TestWithParam<FormatCase> {};

TEST_P(CrackTimeText, PicksUnitAndTruncates) {
    EXPECT_EQ(format_crack_time(GetParam().seconds), QString::fromUtf8(GetParam().text));
}

// Values are truncated, not rounded. 59.9 becomes 59 s, and 315359999 s, one second short of ten
// 365-day years, becomes 9 años. Ten years or more prints Siglos, and under one second prints
// Instantáneo.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrackTimeText,
    testing::Values(FormatCase{0.0, "Instantáneo"}, FormatCase{0.5, "Instantáneo"},
                    FormatCase{59.9, "59 s"}, FormatCase{60, "1 min"}, FormatCase{3599, "59 min"},
                    FormatCase{3600, "1 h"}, FormatCase{86400, "1 días"},
                    FormatCase{31536000, "1 años"}, FormatCase{315359999.0, "9 años"},
                    FormatCase{315360000.0, "Siglos"}, FormatCase{1e300, "Siglos"}));

} // namespace
