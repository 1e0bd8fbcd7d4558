/*
 * Replaces Qt's message handler with one that writes each non-debug message as a timestamped,
 * level-tagged line to a single shared FILE sink, which is stdout until install names another.
 * formatRecord builds that line for the handler and for any caller that needs the same format.
 */
#include "common/Logging.h"

#include <QByteArray>
#include <QDateTime>
#include <cstdio>

namespace {

std::FILE* g_sink = stdout;

const char* levelName(QtMsgType type) {
    switch (type) {
    case QtInfoMsg:
        return "INFO";
    case QtWarningMsg:
        return "WARNING";
    case QtCriticalMsg:
    case QtFatalMsg:
        return "ERROR";
    case QtDebugMsg:
        break;
    }
    // Debug gets no name here; formatRecord prints it as "DEBUG", while the handler drops debug
    // messages before formatting.
    return nullptr;
}

void handler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg)
        return;
    // One write per record keeps lines from different threads whole.
    const QByteArray line = (Logging::formatRecord(type, message) + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), g_sink);
    // Flushing after every record makes lines appear at once even when the sink is buffered, e.g.
    // piped.
    std::fflush(g_sink);
}

} // namespace

QString Logging::formatRecord(QtMsgType type, const QString& message) {
    const char* level = levelName(type);
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss,zzz")) +
           QStringLiteral(" [") + QLatin1String(level ? level : "DEBUG") + QStringLiteral("] ") +
           message;
}

void Logging::install(std::FILE* sink) {
    // The sink is set before the handler is installed, so the first record already goes to the new
    // sink.
    g_sink = sink;
    qInstallMessageHandler(handler);
}
