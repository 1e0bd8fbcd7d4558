#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace cli {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Writes "vellinor-cli: <message>" as one line on standard error and returns `status`.
int fail(int status, const QString& message);
inline int usageError(const QString& message) {
    return fail(kUsage, message);
}

// Writes text plus a newline to standard output.
void printLine(const QString& text);
void printLine(const QByteArray& utf8);

// Parses a decimal integer option value within [min, max]; nullopt when it is not one.
std::optional<int> parseInt(const QString& text, int min, int max);

// Reads all of standard input as raw bytes.
QByteArray readAllStdin();

// Splits raw input into lines; LF or CR LF ends a line and is not part of it. A final
// line without a line ending still counts; an empty input has no lines.
QList<QByteArray> splitLines(const QByteArray& data);

// The interface language stored in the settings ("es" when none), and loading its
// catalogue for translated output.
QString interfaceLanguage();
void installInterfaceTranslation();

// Writes `data` to `path` atomically (temporary file, then rename), readable and
// writable by the owner only. Returns an error text, empty on success.
QString writeFileAtomically(const QString& path, const QByteArray& data);

} // namespace cli
