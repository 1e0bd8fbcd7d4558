#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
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

// The Pwned Passwords range service of tests/protection/hibp_server.py on loopback, with
// a CA made by openssl for the run.
class RangeServer {
public:
    // Starts the server; false when it does not come up.
    bool start();
    void stop();
    int port() const { return m_port; }
    int silentPort() const { return m_silentPort; } // accepts and stays silent
    QString caFile() const;
    QByteArray baseUrl() const;
    // The answer to every following request.
    void answer(int status, const QString& body) const;
    // The requests received since the last clearRequests(): {"path", "headers"}.
    QList<QJsonObject> requests() const;
    void clearRequests() const;

private:
    QTemporaryDir* m_dir = nullptr;
    QProcess* m_process = nullptr;
    int m_port = 0;
    int m_silentPort = 0;
};

// SHA-1 in upper-case hex from an independent implementation (Python's hashlib).
QString referenceSha1(const QString& password);

} // namespace protection_test
