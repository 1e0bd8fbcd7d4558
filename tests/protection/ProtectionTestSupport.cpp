/*
 * Shared helpers for the protection tests: a log collector that swaps in a Qt message handler,
 * runners that pass JSON or arguments to helper Python scripts through test_support::run, and
 * control of a local HTTPS server process. LogCapture keeps its records in process-wide state
 * behind one mutex, and each new capture clears them. RangeServer deals with its server only
 * through files in a temporary directory it owns and the first line the server prints. start must
 * come before any other call, and stop releases both the process and the directory.
 */
#include "ProtectionTestSupport.h"

#include "TestSupport.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <gtest/gtest.h>

namespace protection_test {

namespace {
QMutex g_mutex;
QList<LogCapture::Record> g_records;
QtMessageHandler g_previous = nullptr;

// Records every level and does not pass messages on to the previous handler.
void capture(QtMsgType type, const QMessageLogContext&, const QString& text) {
    QMutexLocker lock(&g_mutex);
    g_records.append({type, text});
}
} // namespace

LogCapture::LogCapture() {
    QMutexLocker lock(&g_mutex);
    g_records.clear();
    // The previous handler is kept so the destructor can put it back.
    g_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(g_previous);
}

QList<LogCapture::Record> LogCapture::records() const {
    QMutexLocker lock(&g_mutex);
    // Returns a copy taken under the lock, so callers iterate without holding it.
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
    // The EXPECT above has already failed the test, so the output of a failed run is not parsed.
    if (result.exitCode != 0)
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(result.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out.constData();
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

bool RangeServer::start() {
    m_dir = new QTemporaryDir;
    m_process = new QProcess;
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(
        test_support::systemPython(),
        {test_support::sourceDir() + "/tests/protection/hibp_server.py", m_dir->path()});
    if (!m_process->waitForStarted())
        return false;
    // Waits for a whole line and gives up after 30 seconds with no new data. The line read below
    // may then be empty and fail the size check.
    while (!m_process->canReadLine() && m_process->waitForReadyRead(30000)) {
    }
    // The first line holds two ports separated by a space: the answering port first, then the
    // silent one.
    const QList<QByteArray> ports = m_process->readLine().trimmed().split(' ');
    if (ports.size() != 2)
        return false;
    m_port = ports.at(0).toInt();
    m_silentPort = ports.at(1).toInt();
    return m_port > 0 && m_silentPort > 0;
}

void RangeServer::stop() {
    if (m_process) {
        m_process->closeWriteChannel();
        // Standard input is closed first and the process gets five seconds to finish. After that
        // it is killed and then reaped.
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        m_process->waitForFinished();
    }
    delete m_process;
    delete m_dir;
    m_process = nullptr;
    m_dir = nullptr;
}

QString RangeServer::caFile() const {
    return m_dir->filePath("ca.pem");
}

QByteArray RangeServer::baseUrl() const {
    return "https://127.0.0.1:" + QByteArray::number(m_port);
}

void RangeServer::answer(int status, const QString& body) const {
    QFile f(m_dir->filePath("scenario.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(QJsonObject{{"status", status}, {"body", body}}).toJson());
}

QList<QJsonObject> RangeServer::requests() const {
    QFile f(m_dir->filePath("requests.jsonl"));
    QList<QJsonObject> list;
    if (f.open(QIODevice::ReadOnly)) {
        // One JSON object per non-empty line. A missing file gives an empty list.
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty())
                list.append(QJsonDocument::fromJson(line).object());
    }
    return list;
}

void RangeServer::clearRequests() const {
    QFile::remove(m_dir->filePath("requests.jsonl"));
}

QString referenceSha1(const QString& password) {
    const auto r = test_support::run(
        test_support::systemPython(),
        {"-c", "import hashlib,sys; print(hashlib.sha1(sys.argv[1].encode()).hexdigest().upper())",
         password});
    return QString::fromLatin1(r.out.trimmed());
}

} // namespace protection_test
