#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace protection_test {

// Collects the log records (level, text) emitted while it lives.
class LogCapture {
public:
    struct Record {
        QtMsgType type;
        QString text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QList<Record> records() const;
    // Records of `type` whose text starts with `prefix`.
    int count(QtMsgType type, const QString& prefix = {}) const;
};

// Runs tests/protection/vault_peer.py (Debian's python3) with a JSON request; fails the
// current test and returns null when the peer fails.
QJsonValue runPeer(const QString& command, const QJsonValue& request);

} // namespace protection_test
