// The breach check against a real HTTPS range service on loopback (tests/protection/
// hibp_server.py, with a CA made by openssl for the run).
#include "ProtectionTestSupport.h"
#include "TestSupport.h"

#include "hibp/HIBPClient.h"
#include "hibp/HIBPSignals.h"
#include "hibp/HIBPWorker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

using protection_test::LogCapture;

namespace {

// Network, time-out, TLS and parsing failures all report this single text.
const QString kConnectionError = QStringLiteral("Error de conexión o timeout.");
const QString kPassword = QStringLiteral("P@ssw0rd");

// The server runs for the whole suite. Each test points the client at its port and CA file through
// the environment and starts with no recorded requests.
class RangeService : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(s_server.start()) << "the test server did not start";
    }
    static void TearDownTestSuite() { s_server.stop(); }
    void SetUp() override {
        useService(s_server.port());
        qputenv("VELLINOR_HIBP_CA_FILE", QFile::encodeName(s_server.caFile()));
        s_server.clearRequests();
    }
    void TearDown() override {
        qunsetenv("VELLINOR_HIBP_BASE_URL");
        qunsetenv("VELLINOR_HIBP_CA_FILE");
    }
    static void useService(int port) {
        qputenv("VELLINOR_HIBP_BASE_URL", "https://127.0.0.1:" + QByteArray::number(port));
    }
    static void answer(int status, const QString& body) { s_server.answer(status, body); }
    static QList<QJsonObject> requests() { return s_server.requests(); }
    static QString sha1(const QString& password) {
        return protection_test::referenceSha1(password);
    }

    static inline protection_test::RangeServer s_server;
};

// A range response around the password's suffix: "{S}" stands for the suffix and "{s}"
// for it in lower case.
struct Exchange {
    const char* name;
    int status;
    const char* body;
    int count;
    QString error;
};

// Suffix matching is case-sensitive. A lone CR and a lone LF each end a line. Parsing stops at the
// match, so a malformed line before it fails the whole check while one after it is never read.
// HTTP errors carry their status.
const Exchange kExchanges[] = {
    {"Found",
     200,
     "0018A45C4D1DEF81644B54AB7F969B88D65:1\r\n{S}:52579\r\n00D4F6E8FA6EECAD2A3AA415EEC418D38EC:2",
     52579,
     {}},
    {"NotFound",
     200,
     "0018A45C4D1DEF81644B54AB7F969B88D65:1\r\n00D4F6E8FA6EECAD2A3AA415EEC418D38EC:2",
     0,
     {}},
    {"EmptyBody", 200, "", 0, {}},
    {"LowerCaseSuffixDoesNotMatch", 200, "{s}:9", 0, {}},
    {"LfAndCrLineEndings",
     200,
     "0018A45C4D1DEF81644B54AB7F969B88D65:1\r{S}:7\n00D4F6E8FA6EECAD2A3AA415EEC418D38EC:2",
     7,
     {}},
    {"MalformedLineAfterMatchIsNotRead", 200, "{S}:3\r\nnot an entry\r\nA:B:C", 3, {}},
    {"MalformedLineBeforeMatch", 200, "not an entry\r\n{S}:3", -1, kConnectionError},
    {"ThreeFieldsBeforeMatch", 200, "AB:1:2\r\n{S}:3", -1, kConnectionError},
    {"MalformedLineWithoutMatch", 200, "0018A45C4D1DEF81644B54AB7F969B88D65:1\r\n\r\n00D4F:2", -1,
     kConnectionError},
    {"CountNotAnInteger", 200, "{S}:many", -1, kConnectionError},
    {"Http404", 404, "Not Found", -1, QStringLiteral("Error HTTP 404")},
    {"Http503", 503, "", -1, QStringLiteral("Error HTTP 503")},
};

class RangeExchange : public RangeService, public ::testing::WithParamInterface<Exchange> {};

TEST_P(RangeExchange, GivesCountOrError) {
    const Exchange& e = GetParam();
    // A SHA-1 hex text has 40 characters, so 35 remain after the five-character prefix.
    const QString suffix = sha1(kPassword).mid(5);
    ASSERT_EQ(suffix.size(), 35);
    // Substitutes the real suffix for the body's placeholders.
    answer(e.status,
           QString::fromLatin1(e.body).replace("{S}", suffix).replace("{s}", suffix.toLower()));

    // Collects the log messages emitted while it is in scope.
    LogCapture log;
    const auto [count, error] = HIBPClient::check_password(kPassword);
    EXPECT_EQ(count, e.count);
    EXPECT_EQ(error, e.error);
    // Only network, time-out, TLS and parsing failures are logged, once.
    EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("Fallo de red HIBP: ")),
              e.error == kConnectionError ? 1 : 0);
    EXPECT_EQ(log.records().size(), e.error == kConnectionError ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Hibp, RangeExchange, ::testing::ValuesIn(kExchanges),
                         [](const auto& p) { return std::string(p.param.name); });

// The request path carries only the prefix, and the rest of the hash and the password appear
// nowhere in the recorded request. The second password checks that non-ASCII passwords are hashed
// as expected.
TEST_F(RangeService, RequestCarriesOnlyTheFiveCharacterPrefix) {
    answer(200, "");
    for (const QString& password : {kPassword, QStringLiteral("contraseña ñandú")}) {
        s_server.clearRequests();
        const QString hash = sha1(password);
        HIBPClient::check_password(password);
        const auto sent = requests();
        ASSERT_EQ(sent.size(), 1);
        const QJsonObject request = sent.first();
        EXPECT_EQ(request.value("path").toString(), "/range/" + hash.left(5));
        const QJsonObject headers = request.value("headers").toObject();
        EXPECT_EQ(headers.value("User-Agent").toString(), "Vellinor Desktop App");
        const QString everything = QString::fromUtf8(QJsonDocument(request).toJson());
        EXPECT_FALSE(everything.contains(hash.mid(5), Qt::CaseInsensitive));
        EXPECT_FALSE(everything.contains(password));
    }
}

// The client is expected to give up on a server that never answers, and to log this once.
TEST_F(RangeService, SilentServerTimesOut) {
    useService(s_server.silentPort());
    LogCapture log;
    const auto [count, error] = HIBPClient::check_password(kPassword);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(error, kConnectionError);
    EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("Fallo de red HIBP: ")), 1);
}

// SetUp() is called again before each case because the previous case changed the environment. The
// final check confirms that none of these failures reached the server with a request.
TEST_F(RangeService, UnreachableOrUntrustedServiceFails) {
    answer(200, "");
    struct Case {
        const char* name;
        std::function<void()> setUp;
    } cases[] = {
        {"certificate of an unknown CA", [] { qunsetenv("VELLINOR_HIBP_CA_FILE"); }},
        {"certificate for another host name",
         [] {
             qputenv("VELLINOR_HIBP_BASE_URL",
                     "https://127.0.0.2:" + QByteArray::number(s_server.port()));
         }},
        {"nothing listening", [] { useService(1); }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setUp();
        LogCapture log;
        const auto [count, error] = HIBPClient::check_password(kPassword);
        EXPECT_EQ(count, -1) << c.name;
        EXPECT_EQ(error, kConnectionError) << c.name;
        EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("Fallo de red HIBP: ")), 1) << c.name;
    }
    EXPECT_TRUE(requests().isEmpty())
        << "no request reached the server over an untrusted connection";
}

// The worker runs on a pool thread, but its finished signal must reach a receiver on the main
// thread exactly once.
TEST_F(RangeService, WorkerReportsOnceOnTheCreatingThread) {
    answer(200, sha1(kPassword).mid(5) + ":12");
    QThreadPool pool;
    auto* worker = new HIBPWorker(kPassword);
    QPointer<HIBPSignals> signalObject = worker->signalsObject();
    QList<std::pair<int, QString>> results;
    QThread* receivedOn = nullptr;
    QEventLoop loop;
    QObject receiver;
    QObject::connect(signalObject, &HIBPSignals::finished, &receiver,
                     [&](int count, const QString& error) {
                         results.append({count, error});
                         receivedOn = QThread::currentThread();
                         loop.quit();
                     });
    // Ends the wait after 20 s if no result arrives, so a hang fails the test instead of blocking
    // it.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    pool.start(worker);
    loop.exec();
    pool.waitForDone();
    // Outside a running event loop, deferred deletions only happen when they are dispatched
    // explicitly, and the QPointer check below needs them done.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first(), std::make_pair(12, QString()));
    EXPECT_EQ(receivedOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(signalObject.isNull()) << "the signal object is released after the result";
}

} // namespace
