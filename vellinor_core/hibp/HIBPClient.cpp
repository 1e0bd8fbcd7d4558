/*
 * Checks a password against the Pwned Passwords range service without sending it. check_password
 * hashes it with sha1_hex and sends only the first five hex digits to base_url() through get. It
 * then looks for the remaining 35 digits in the returned list with parse_range_response, which
 * uses parseCount for the number. Every failure becomes the (-1, text) pair, and no state is kept
 * between calls.
 */
#include "hibp/HIBPClient.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <QtGlobal>
#include <limits>

namespace {

const char kDefaultBaseUrl[] = "https://api.pwnedpasswords.com";
// Applies both to reaching the connected, encrypted state and to each later gap between signals
// from the reply; it is divided by 1000 for the time-out text.
constexpr int kTimeoutMs = 5000;

// QT_TRANSLATE_NOOP only marks the text for translation tools and yields it unchanged, so
// check_password returns the source text.
const char* const kConnectionError =
    QT_TRANSLATE_NOOP("VellinorApp", "Error de conexión o timeout.");

struct Response {
    int status = 0; // 0: no HTTP status
    QByteArray body;
    QString error; // network, time-out or TLS error; empty when the exchange completed
};

// Starts from Qt's default configuration, which carries the system CA certificates, and forces
// peer verification. An unreadable or empty PEM file yields no certificates and is silently
// ignored.
QSslConfiguration tlsConfiguration() {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QString caFile = qEnvironmentVariable("VELLINOR_HIBP_CA_FILE");
    if (!caFile.isEmpty()) {
        // Added to the system's certificates; verification stays on.
        const auto extra = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (!extra.isEmpty())
            config.addCaCertificates(extra);
    }
    return config;
}

// One GET with a time limit for the connection (TCP and TLS) and for every stretch of
// silence afterwards: the limit starts again whenever the server sends something.
Response get(const QUrl& url) {
    QNetworkAccessManager manager;
    // Redirects are followed except from HTTPS to HTTP.
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Vellinor Desktop App"));
    request.setSslConfiguration(tlsConfiguration());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    silence.setInterval(kTimeoutMs);
    bool timedOut = false;

    QNetworkReply* reply = manager.get(request);
    // Each connected signal means the server sent something, so each one restarts the 5-second
    // single-shot timer. Five seconds with none of them runs the timeout handler, which aborts the
    // reply; the abort emits finished and ends the loop.
    const auto restart = [&silence] { silence.start(); };
    QObject::connect(reply, &QNetworkReply::encrypted, &loop, restart);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, restart);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, restart);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    silence.start();
    // A reply that has already finished would not emit finished again to quit the loop; user input
    // events stay queued during the wait.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    silence.stop();

    Response response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) {
        response.error = QStringLiteral("no answer from %1 within %2 seconds")
                             .arg(url.host())
                             .arg(kTimeoutMs / 1000);
    } else {
        if (status.isValid())
            response.status = status.toInt();
        // A network error counts only when no HTTP status arrived or the status was 200, for
        // example a 200 answer cut off mid-body. For an error status such as 404 the status is
        // kept, and check_password reports "Error HTTP 404".
        if (reply->error() != QNetworkReply::NoError &&
            (response.status == 0 || response.status == 200))
            response.error = reply->errorString();
        else
            response.body = reply->readAll();
    }
    delete reply;
    return response;
}

// Accepts only ASCII digits after trimming, so signs, fractions and an empty count fail. The limit
// is checked after each digit: "2147483647" passes, "2147483648" fails. *count is written only on
// success.
bool parseCount(QByteArrayView text, int* count) {
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max())
            return false;
    }
    *count = static_cast<int>(value);
    return true;
}

} // namespace

QString HIBPClient::base_url() {
    const QString configured = qEnvironmentVariable("VELLINOR_HIBP_BASE_URL").trimmed();
    return configured.isEmpty() ? QString::fromLatin1(kDefaultBaseUrl) : configured;
}

// toHex gives lower-case digits; the suffix comparison in parse_range_response is case-sensitive,
// so the case must agree with the listed suffixes.
QByteArray HIBPClient::sha1_hex(const QString& password) {
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper();
}

HIBPClient::ParseResult HIBPClient::parse_range_response(QByteArrayView body,
                                                         QByteArrayView suffix) {
    ParseResult result;
    qsizetype pos = 0;
    int lineNumber = 0;
    // A CR directly followed by LF ends one line, so "A:1\r\nB:2" gives two lines. A final line
    // ending adds no line, but an empty line between others has no colon and fails the parse.
    while (pos < body.size()) {
        qsizetype end = pos;
        while (end < body.size() && body[end] != '\n' && body[end] != '\r')
            ++end;
        const QByteArrayView line = body.sliced(pos, end - pos);
        pos = end;
        if (pos < body.size()) {
            if (body[pos] == '\r' && pos + 1 < body.size() && body[pos + 1] == '\n')
                pos += 2;
            else
                pos += 1;
        }
        ++lineNumber;
        const qsizetype colon = line.indexOf(':');
        // Each line's format is checked before its suffix, so a malformed line ahead of the match
        // fails; "X:1:2" fails on its second colon.
        if (colon < 0 || line.sliced(colon + 1).contains(':')) {
            result.error = QStringLiteral("line %1 of the range response is not 'suffix:count'")
                               .arg(lineNumber);
            return result;
        }
        if (line.first(colon) != suffix)
            continue;
        if (!parseCount(line.sliced(colon + 1), &result.count)) {
            result.error =
                QStringLiteral("invalid count on line %1 of the range response").arg(lineNumber);
            return result;
        }
        result.ok = true;
        return result;
    }
    // Reached when no line matched, including for an empty body.
    result.ok = true;
    result.count = 0;
    return result;
}

std::pair<int, QString> HIBPClient::check_password(const QString& password) {
    const auto failed = [](const QString& error) {
        qCritical().noquote() << QStringLiteral("Fallo de red HIBP: ") + error;
        return std::pair<int, QString>(-1, QString::fromUtf8(kConnectionError));
    };
    try {
        const QByteArray hash = sha1_hex(password);
        const QByteArray prefix = hash.left(5);
        const QByteArray suffix = hash.mid(5);

        QUrl url(base_url());
        // Only HTTPS: the answer must come from a verified server.
        if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
            return failed(
                QStringLiteral("invalid service address '%1' (https required)").arg(base_url()));
        QString path = url.path();
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        url.setPath(path + QStringLiteral("/range/") + QString::fromLatin1(prefix));
        url.setQuery(QString());
        url.setFragment(QString());

        const Response response = get(url);
        if (!response.error.isEmpty())
            return failed(response.error);
        // A non-200 status is returned directly, without the log entry that failed writes.
        if (response.status != 200)
            return {-1, QStringLiteral("Error HTTP %1").arg(response.status)};
        const ParseResult parsed = parse_range_response(response.body, suffix);
        if (!parsed.ok)
            return failed(parsed.error);
        return {parsed.count, QString()};
    } catch (const std::exception& e) {
        return failed(QString::fromUtf8(e.what()));
    }
}
