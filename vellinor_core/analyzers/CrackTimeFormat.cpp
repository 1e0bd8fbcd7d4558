/*
 * Turns a crack time in seconds into a short label, using thresholds from one second up to ten
 * 365-day years, each time truncated to a whole count of the matching unit.
 */
#include "analyzers/CrackTimeFormat.h"

#include <QCoreApplication>
#include <cmath>

namespace {
QString composed(double value, const char* unit) {
    const QString text = QString::number(static_cast<qlonglong>(std::trunc(value))) + unit;
    // The whole composed text, number included, is the catalogue key, so "3 días" and "4 días"
    // need separate entries; without an entry the source text comes back as is.
    return QCoreApplication::translate("VellinorApp", text.toUtf8().constData());
}
} // namespace

QString format_crack_time(double seconds) {
    if (seconds < 1)
        return QCoreApplication::translate("VellinorApp", "Instantáneo");
    if (seconds < 60)
        return composed(seconds, " s");
    if (seconds < 3600)
        return composed(seconds / 60, " min");
    if (seconds < 86400)
        return composed(seconds / 3600, " h");
    if (seconds < 31536000)
        return composed(seconds / 86400, " días");
    // 315360000 s is ten 365-day years; e.g. 100000000 s gives 100000000 / 31536000 ≈ 3.17, shown
    // as "3 años".
    if (seconds < 315360000)
        return composed(seconds / 31536000, " años");
    return QCoreApplication::translate("VellinorApp", "Siglos");
}
