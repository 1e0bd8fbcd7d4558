#pragma once

#include <QString>

// Rating of a concrete password. `msg` and a repetition `warning` are untranslated
// source texts of the context "VellinorApp"; the estimator's own warnings are English.
struct UnifiedMetrics {
    int val = 0;
    QString color;
    QString msg;
    double crack_seconds = 0.0;
    QString warning;
};

// Rating of a password policy before any password exists.
struct EntropyPreview {
    int val = 0;
    QString color;
    QString msg;
};

class StrengthAnalyzer {
public:
    static constexpr double MIN_UNIQUE_RATIO = 0.3;

    static UnifiedMetrics get_unified_metrics(const QString& password);
    static EntropyPreview calculate_entropy_preview(int length, bool use_upper, bool use_lower,
                                                    bool use_nums, bool use_syms);
};
