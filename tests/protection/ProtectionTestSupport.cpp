#include "ProtectionTestSupport.h"

#include "TestSupport.h"

#include <QMutex>
#include <QMutexLocker>
#include <gtest/gtest.h>

namespace protection_test {

namespace {
QMutex g_mutex;
QList<LogCapture::Record> g_records;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext&, const QString& text) {
    QMutexLocker lock(&g_mutex);
    g_records.append({type, text});
}
} // namespace

LogCapture::LogCapture() {
    QMutexLocker lock(&g_mutex);
    g_records.clear();
    g_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(g_previous);
}

QList<LogCapture::Record> LogCapture::records() const {
    QMutexLocker lock(&g_mutex);
    return g_records;
}

int LogCapture::count(QtMsgType type, const QString& prefix) const {
    int n = 0;
    for (const Record& r : records())
        n += r.type == type && r.text.startsWith(prefix);
    return n;
}

QJsonValue runPeer(const QString& command, const QJsonValue& request) {
    const QString script = test_support::sourceDir() + "/tests/protection/vault_peer.py";
    const QByteArray input = request.isArray() ? QJsonDocument(request.toArray()).toJson()
                                               : QJsonDocument(request.toObject()).toJson();
    const auto result = test_support::run(test_support::systemPython(), {script, command}, input);
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    if (result.exitCode != 0)
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(result.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out.constData();
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

} // namespace protection_test
