/*
 * Rates passwords read from standard input, one line each. Output is either a tab-separated line
 * from StrengthAnalyzer's unified metrics or a compact JSON object that also carries the zxcvbn
 * estimate. A line that is not valid UTF-8 prints an error in the chosen format and sets the usage
 * status, and the lines after it are still rated.
 */
#include "CliCommon.h"
#include "Commands.h"

#include "analyzers/CrackTimeFormat.h"
#include "analyzers/StrengthAnalyzer.h"
#include "zxcvbn/Zxcvbn.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <cmath>

namespace {

std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    // Stateless, so each line decodes on its own and a broken sequence at the end of one line
    // cannot carry into the next.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString translated(const QString& source) {
    // Looks the text up in the "VellinorApp" context. With no matching translation, Qt returns the
    // source text unchanged.
    return QCoreApplication::translate("VellinorApp", source.toUtf8().constData());
}

// JSON has no literal for infinity; a count beyond a double is written as 1e999, a valid
// number that JSON readers take as infinite. Only fixed texts share the object with the
// placeholder that marks it during serialisation.
constexpr char kInfinityMark[] = "\"vellinor:infinity\"";

// Positive infinity becomes the placeholder string, which jsonLine later swaps for 1e999. NaN and
// negative infinity become null here.
QJsonValue number(double v) {
    if (std::isinf(v) && v > 0)
        return QStringLiteral("vellinor:infinity");
    return std::isfinite(v) ? QJsonValue(v) : QJsonValue();
}

QByteArray jsonLine(const QString& password) {
    const QList<uint> ucs4 = password.toUcs4();
    // zxcvbn works on code points, so the password is passed as UCS-4 and characters outside the
    // BMP stay whole instead of splitting into surrogate pairs.
    const zxcvbn::Result estimate = zxcvbn::estimate(std::u32string(ucs4.begin(), ucs4.end()));
    const UnifiedMetrics m = StrengthAnalyzer::get_unified_metrics(password);

    QJsonArray suggestions;
    for (const std::string& s : estimate.suggestions)
        suggestions.append(QString::fromStdString(s));
    QJsonObject rating{{"val", m.val},         {"color", m.color},
                       {"msg", m.msg},         {"crack_seconds", number(m.crack_seconds)},
                       {"warning", m.warning}, {"crack_time", format_crack_time(m.crack_seconds)}};
    QJsonObject out{{"score", estimate.score},
                    {"guesses", number(estimate.guesses)},
                    {"guesses_log10", number(estimate.guesses_log10)},
                    {"crack_seconds", number(estimate.crack_seconds_offline_slow)},
                    {"warning", QString::fromStdString(estimate.warning)},
                    {"suggestions", suggestions},
                    {"rating", rating}};
    // The swap works on the serialised bytes, turning the quoted placeholder into the bare number
    // 1e999.
    return QJsonDocument(out).toJson(QJsonDocument::Compact).replace(kInfinityMark, "1e999");
}

QByteArray textLine(const QString& password) {
    const UnifiedMetrics m = StrengthAnalyzer::get_unified_metrics(password);
    return (translated(m.msg) + '\t' + QString::number(m.val) + '\t' +
            format_crack_time(m.crack_seconds) + '\t' + translated(m.warning))
        .toUtf8();
}

} // namespace

int run_strength(const QStringList& args) {
    bool json = false;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            cli::printLine(QStringLiteral(
                "Usage: vellinor-cli strength [--json]\n"
                "Reads passwords from standard input, one per line, and prints one rating per "
                "line:\nlabel, bar value, crack time and warning separated by tabs, or a JSON "
                "object with --json."));
            return cli::kOk;
        } else {
            return cli::usageError(QStringLiteral("strength: unknown option '%1'").arg(arg));
        }
    }
    // Translations are installed only for text output. JSON carries msg and warning untranslated,
    // as fixed keys for scripts.
    if (!json)
        cli::installInterfaceTranslation();

    int status = cli::kOk;
    const QList<QByteArray> lines = cli::splitLines(cli::readAllStdin());
    int lineNo = 0;
    for (const QByteArray& raw : lines) {
        ++lineNo;
        const std::optional<QString> password = decodeUtf8(raw);
        if (!password) {
            // A bad line sets the usage status but does not stop the loop, so the output keeps one
            // line per input line.
            status = cli::kUsage;
            const QString error = QStringLiteral("line %1 is not valid UTF-8").arg(lineNo);
            if (json)
                cli::printLine(
                    QJsonDocument(QJsonObject{{"error", error}}).toJson(QJsonDocument::Compact));
            else
                cli::printLine(QStringLiteral("error: ") + error);
            continue;
        }
        cli::printLine(json ? jsonLine(*password) : textLine(*password));
    }
    return status;
}
