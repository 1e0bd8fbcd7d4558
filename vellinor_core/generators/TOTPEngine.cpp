#include "generators/TOTPEngine.h"

#include "common/SecureRandom.h"

#include <QByteArray>
#include <QUrl>
#include <array>
#include <stdexcept>

namespace {

constexpr char kBase32Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

// The message is converted to UTF-8, so accented characters survive in what().
[[noreturn]] void reject(const QString& message) {
    throw std::invalid_argument(message.toUtf8().toStdString());
}

// Bits are taken most significant first, five per symbol, and a remainder is zero-filled on the
// right; no '=' is written. Example: byte 0xFF gives 11111, which is '7', then 111 becomes 11100 =
// 28, which is '4', so the result is "74". Only the low pending bits of the buffer are read, so
// high bits shifting out do no harm.
QString base32(const QByteArray& data) {
    QString out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char byte : data) {
        buffer = (buffer << 8) | static_cast<std::uint8_t>(byte);
        bits += 8;
        while (bits >= 5) {
            out += QLatin1Char(kBase32Alphabet[(buffer >> (bits - 5)) & 0x1F]);
            bits -= 5;
        }
    }
    if (bits > 0)
        out += QLatin1Char(kBase32Alphabet[(buffer << (5 - bits)) & 0x1F]);
    return out;
}

// Only upper-case letters are accepted, and an empty string fails; build_uri upper-cases before
// calling this.
bool isBase32(const QString& s) {
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (!((c >= u'A' && c <= u'Z') || (c >= u'2' && c <= u'7')))
            return false;
    }
    return true;
}

// UTF-8 bytes; letters, digits and "-._~" kept, everything else as %XX (upper-case hex).
QString percentEncoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// HTML form encoding: as above, but a blank becomes "+".
QString formEncoded(const QString& text) {
    QByteArray encoded = QUrl::toPercentEncoding(text, " ");
    encoded.replace(' ', '+');
    return QString::fromLatin1(encoded);
}

} // namespace

QString TOTPEngine::generate_secret() {
    QByteArray raw(SECRET_BYTES, Qt::Uninitialized);
    SecureRandom::fill(raw.data(), static_cast<std::size_t>(raw.size()));
    QString secret = base32(raw);
    // The raw random bytes are overwritten once encoded.
    raw.fill('\0');
    secret.remove(u'=');
    return secret;
}

QString TOTPEngine::validate_and_sanitize_input(const QString& val, const QString& field_name,
                                                int max_len) {
    // The raw value is checked for emptiness first, so an empty value and a whitespace-only value
    // get different messages.
    const QString prefix = QStringLiteral("El campo '") + field_name;
    if (val.isEmpty())
        reject(prefix + QStringLiteral("' no puede estar vacío."));
    const QString trimmed = val.trimmed();
    if (trimmed.isEmpty())
        reject(prefix + QStringLiteral("' no puede consistir solo de espacios."));
    // Length is counted in code points, so a character outside the Basic Multilingual Plane counts
    // once.
    const qsizetype codePoints = trimmed.toUcs4().size();
    if (codePoints > max_len)
        reject(prefix +
               QStringLiteral("' excede la longitud máxima de %1 caracteres.").arg(max_len));
    // The control check runs on the trimmed text. Leading or trailing tabs and newlines are
    // trimmed away, while inner ones, any other C0 control and DEL are rejected.
    for (const QChar c : trimmed) {
        if (c.unicode() <= 0x1F || c.unicode() == 0x7F)
            reject(prefix + QStringLiteral("' contiene caracteres de control no permitidos."));
    }
    return trimmed;
}

QString TOTPEngine::build_uri(const QString& secret, const QString& account_name,
                              const QString& issuer) {
    if (secret.isEmpty())
        reject(QStringLiteral("El secreto TOTP no puede estar vacío."));
    // Padding is dropped and lower case is accepted. Example: "jbswy3dp==" becomes "JBSWY3DP"; an
    // inner blank still fails the check.
    const QString clean_secret = QString(secret).remove(u'=').toUpper();
    if (!isBase32(clean_secret))
        reject(QStringLiteral("El secreto TOTP debe ser una cadena Base32 válida (A-Z, 2-7)."));

    const QString account =
        validate_and_sanitize_input(account_name, QStringLiteral("account_name"));
    // An empty issuer means none, but a whitespace-only issuer is rejected rather than dropped.
    const QString clean_issuer =
        issuer.isEmpty() ? QString()
                         : validate_and_sanitize_input(issuer, QStringLiteral("issuer"));

    // The parts are encoded separately, so a ':' inside the issuer or account becomes %3A and only
    // the joining colon stays literal.
    const QString encoded_account = percentEncoded(account);
    const QString label = clean_issuer.isEmpty()
                              ? encoded_account
                              : percentEncoded(clean_issuer) + u':' + encoded_account;

    QString query = QStringLiteral("secret=") + clean_secret +
                    QStringLiteral("&algorithm=SHA1&digits=6&period=30");
    if (!clean_issuer.isEmpty())
        query += QStringLiteral("&issuer=") + formEncoded(clean_issuer);
    return QStringLiteral("otpauth://totp/") + label + u'?' + query;
}
