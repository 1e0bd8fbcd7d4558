#pragma once

#include <QString>
#include <cstdio>

// One sink on standard output for the whole application:
//   2026-01-31 12:00:00,123 [INFO] message
// Levels INFO, WARNING and ERROR; debug messages fall below the threshold.
namespace Logging {
// Routes Qt's messages (qInfo, qWarning, qCritical, qFatal) to the sink. The window logs
// to standard output; the CLI passes stderr so that its results stay clean.
void install(std::FILE* sink = stdout);
// Formats one record the way the sink writes it (without the newline).
QString formatRecord(QtMsgType type, const QString& message);
} // namespace Logging
