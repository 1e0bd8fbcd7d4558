/*
 * Checks that Logging::formatRecord writes a date, a time with comma-separated milliseconds and a
 * bracketed level before the message. QtCriticalMsg and QtFatalMsg must both appear as ERROR, and
 * non-ASCII message text must be kept intact.
 */
#include "common/Logging.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(Logging, RecordFormat) {
    const QRegularExpression shape(QStringLiteral(
        R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2},\d{3} \[(INFO|WARNING|ERROR)\] .*$)"));
    const struct {
        QtMsgType type;
        const char* level;
    } cases[] = {{QtInfoMsg, "[INFO] "},
                 {QtWarningMsg, "[WARNING] "},
                 {QtCriticalMsg, "[ERROR] "},
                 {QtFatalMsg, "[ERROR] "}};
    for (const auto& c : cases) {
        const QString line =
            Logging::formatRecord(c.type, QStringLiteral("Traducción cargada: en"));
        EXPECT_TRUE(shape.match(line).hasMatch()) << line.toStdString();
        EXPECT_TRUE(line.endsWith(QString::fromUtf8(c.level) + "Traducción cargada: en"))
            << line.toStdString();
    }
}
