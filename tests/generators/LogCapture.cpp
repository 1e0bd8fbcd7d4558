/*
 * Redirects Qt warning and critical messages into shared lists while a LogCapture lives, restoring
 * the earlier handler on destruction; other message types are dropped.
 */
#include "LogCapture.h"

namespace {

QStringList g_warnings;
QStringList g_errors;
QStringList g_all;

void capture(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg)
        g_warnings.append(message);
    else if (type == QtCriticalMsg)
        g_errors.append(message);
    else
        return;
    g_all.append(message);
}

} // namespace

// The lists are cleared after the handler is installed, so each new capture starts empty.
LogCapture::LogCapture() : m_previous(qInstallMessageHandler(capture)) {
    g_warnings.clear();
    g_errors.clear();
    g_all.clear();
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(m_previous);
}

const QStringList& LogCapture::warnings() const {
    return g_warnings;
}
const QStringList& LogCapture::errors() const {
    return g_errors;
}
const QStringList& LogCapture::all() const {
    return g_all;
}
