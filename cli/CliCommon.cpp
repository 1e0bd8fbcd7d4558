/*
 * Shared helpers for the command-line sub-commands. They cover error messages with a prefix and an
 * exit status, UTF-8 output lines, strict parsing of integer option values, raw reading of
 * standard input and splitting it into lines, loading the interface translation, and atomic
 * owner-only file writes. The functions keep no shared state, apart from the static translator
 * that installInterfaceTranslation loads once installed.
 */
#include "CliCommon.h"

#include "common/ResourcePath.h"
#include "settings/SettingsManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QTranslator>
#include <cstdio>
#include <unistd.h>

namespace cli {

int fail(int status, const QString& message) {
    // The message is encoded as UTF-8 and written with fwrite, so accented text reaches stderr as
    // raw bytes.
    const QByteArray line = ("vellinor-cli: " + message + "\n").toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    return status;
}

void printLine(const QByteArray& utf8) {
    std::fwrite(utf8.constData(), 1, static_cast<std::size_t>(utf8.size()), stdout);
    std::fputc('\n', stdout);
}

void printLine(const QString& text) {
    printLine(text.toUtf8());
}

std::optional<int> parseInt(const QString& text, int min, int max) {
    bool ok = false;
    // toLongLong skips surrounding whitespace, so the comparison with the trimmed text is what
    // rejects " 5" and "5 ". Parsing as 64-bit before the range check means "99999999999" fails
    // the range test instead of wrapping. For example, parseInt("0", 1, 10) gives nullopt.
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    if (!ok || text.trimmed() != text || v < min || v > max)
        return std::nullopt;
    return static_cast<int>(v);
}

QByteArray readAllStdin() {
    QByteArray data;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n > 0) {
            data.append(buf, n);
            continue;
        }
        // A read interrupted by a signal is retried. End of input (0) or any other error stops the
        // loop, and whatever was read so far is returned.
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return data;
}

QList<QByteArray> splitLines(const QByteArray& data) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    // Each pass takes the text up to the next '\n' and starts again after it. So "a\nb\n" gives
    // ["a", "b"] with no empty last line, and "a\n\nb" gives ["a", "", "b"].
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        const bool last = end < 0;
        if (last)
            end = data.size();
        QByteArray line = data.mid(start, end - start);
        // A '\r' is removed only before a '\n'. A final line without an ending keeps its trailing
        // '\r'.
        if (!last && line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        start = end + 1;
    }
    return lines;
}

QString interfaceLanguage() {
    return SettingsManager().get_language();
}

void installInterfaceTranslation() {
    // Kept static so the translator stays alive for as long as it is installed in the application.
    static QTranslator translator;
    const QString dir = QDir(resource_path(QStringLiteral("resources"))).filePath("lang");
    if (translator.load(QStringLiteral("lang_") + interfaceLanguage() + ".qm", dir))
        QCoreApplication::installTranslator(&translator);
}

QString writeFileAtomically(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Outputs may be decrypted secrets: readable by their owner only.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString error = file.errorString();
        // cancelWriting discards the temporary file, so an existing file at path is left as it
        // was.
        file.cancelWriting();
        return error;
    }
    if (file.write(data) != data.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    // commit is the step that replaces the target. Until it succeeds, the old file stays in place.
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace cli
