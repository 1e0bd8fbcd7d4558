/*
 * Rates passwords for display in two ways: a concrete password goes through the zxcvbn estimator,
 * whose slow offline crack time picks a row of a colour table, and a policy of length and
 * character classes is rated from its theoretical entropy alone. Both return a score, a colour and
 * an untranslated source message; QT_TRANSLATE_NOOP only marks these texts for the catalogue, so
 * callers translate them later.
 */
#include "analyzers/StrengthAnalyzer.h"

#include "zxcvbn/Zxcvbn.h"

#include <QList>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// One row of the crack-time table: a time strictly below `below` seconds gets the score `val`, the
// colour and the message.
struct Band {
    double below;
    int val;
    const char* color;
    const char* msg;
};

// Sorted by ascending limit (one day, one year, ten years, a hundred years); the lookup takes the
// first row whose limit exceeds the time, so the order matters.
constexpr Band kCrackBands[] = {
    {86400.0, 15, "#e74c3c", QT_TRANSLATE_NOOP("VellinorApp", "Muy Débil")},
    {31536000.0, 35, "#e67e22", QT_TRANSLATE_NOOP("VellinorApp", "Débil")},
    {315360000.0, 55, "#f1c40f", QT_TRANSLATE_NOOP("VellinorApp", "Regular")},
    {3153600000.0, 80, "#2ecc71", QT_TRANSLATE_NOOP("VellinorApp", "Buena")},
};
// Applies when the time reaches a hundred years; its `below` is never read.
constexpr Band kStrongest = {0.0, 100, "#3498db", QT_TRANSLATE_NOOP("VellinorApp", "Muy Fuerte")};

const char* const kRepeated = QT_TRANSLATE_NOOP("VellinorApp", "Muchos caracteres repetidos");
const char* const kWeak = QT_TRANSLATE_NOOP("VellinorApp", "Débil");
const char* const kModerate = QT_TRANSLATE_NOOP("VellinorApp", "Moderada");
const char* const kStrong = QT_TRANSLATE_NOOP("VellinorApp", "Fuerte");

} // namespace

UnifiedMetrics StrengthAnalyzer::get_unified_metrics(const QString& password) {
    UnifiedMetrics m;
    if (password.isEmpty()) {
        m.msg = QStringLiteral("...");
        return m;
    }
    // Working on code points makes a character outside the Basic Multilingual Plane count once,
    // both for the estimator and for the repetition ratio.
    const QList<uint> ucs4 = password.toUcs4();
    const std::u32string cps(ucs4.begin(), ucs4.end());
    const zxcvbn::Result estimate = zxcvbn::estimate(cps);
    m.crack_seconds = estimate.crack_seconds_offline_slow;
    m.warning = QString::fromStdString(estimate.warning);

    // Only passwords longer than six code points are checked for repetition. Example: "aaaaaaab"
    // has 8 code points and 2 distinct ones, ratio 0.25 < 0.3, so the time is capped at 60 s and
    // the first row, "Muy Débil" with score 15, applies.
    if (cps.size() > 6) {
        const std::unordered_set<char32_t> distinct(cps.begin(), cps.end());
        const double ratio = static_cast<double>(distinct.size()) / static_cast<double>(cps.size());
        if (ratio < MIN_UNIQUE_RATIO) {
            m.crack_seconds = std::min(m.crack_seconds, 60.0);
            m.warning = QString::fromUtf8(kRepeated);
        }
    }

    // Starts from the strongest row so that a time beyond every limit keeps it.
    const Band* band = &kStrongest;
    for (const Band& b : kCrackBands) {
        if (m.crack_seconds < b.below) {
            band = &b;
            break;
        }
    }
    m.val = band->val;
    m.color = QString::fromLatin1(band->color);
    m.msg = QString::fromUtf8(band->msg);
    return m;
}

EntropyPreview StrengthAnalyzer::calculate_entropy_preview(int length, bool use_upper,
                                                           bool use_lower, bool use_nums,
                                                           bool use_syms) {
    // Pool sizes: 26 letters per case, 10 digits, 30 symbols.
    const int pool =
        (use_upper ? 26 : 0) + (use_lower ? 26 : 0) + (use_nums ? 10 : 0) + (use_syms ? 30 : 0);
    if (pool == 0 || length == 0)
        return {0, QStringLiteral("#e74c3c"), QString::fromUtf8(kWeak)};
    // Example: 12 characters with all four classes give pool 92 and 12 × log2(92) ≈ 78.3 bits,
    // score trunc(97.9) capped at 95, and the message "Fuerte".
    const double entropy = static_cast<double>(length) * std::log2(static_cast<double>(pool));
    EntropyPreview p;
    // The score reaches 100 at 80 bits but is capped at 95, so a policy never rates as high as a
    // concrete password in the top row.
    p.val = static_cast<int>(std::min(95.0, std::trunc(entropy / 80.0 * 100)));
    if (entropy < 50) {
        p.color = QStringLiteral("#e74c3c");
        p.msg = QString::fromUtf8(kWeak);
    } else if (entropy < 75) {
        p.color = QStringLiteral("#f39c12");
        p.msg = QString::fromUtf8(kModerate);
    } else {
        p.color = QStringLiteral("#2ecc71");
        p.msg = QString::fromUtf8(kStrong);
    }
    return p;
}
