/*
 * Encrypts a text into a JSON document and back. A key is derived from the master password and a
 * random 16-byte salt by Argon2id, when requested and HAS_ARGON2 is set, or else by
 * PBKDF2-HMAC-SHA256; AES-256-GCM with a random 12-byte nonce then seals the UTF-8 text. The
 * document names the function and its parameters and holds the Base64 salt, nonce and ciphertext
 * with the tag appended. Import reads those members back, range-checks the parameters against
 * process-wide limits while deriving, and decodes the result strictly as UTF-8. Passwords, keys
 * and plaintexts are kept in wiping containers.
 */
#include "crypto_vault/VaultExporter.h"

#include "common/SecureRandom.h"
#include "crypto_vault/Base64.h"
#include "crypto_vault/Utf8.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <argon2.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <stdexcept>

namespace {

// A 16-byte salt, the 12-byte nonce that GCM takes by default and a 16-byte tag appended to every
// ciphertext.
constexpr int kSaltSize = 16;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

// Used on import when a document leaves a parameter out; memory_cost is in kibibytes for Argon2,
// so 65536 is 64 MiB.
constexpr std::int64_t kDefaultTimeCost = 3;
constexpr std::int64_t kDefaultMemoryCost = 65536;
constexpr std::int64_t kDefaultParallelism = 4;
constexpr std::int64_t kDefaultIterations = 600000;

// What an export writes.
constexpr std::int64_t kWrittenTimeCost = 5;
// Export writes stronger values than the import defaults and always writes them out, so its own
// documents never rely on the defaults; 262144 KiB is 256 MiB. They go through the same limit
// check, so an export fails if the limits are set below them.
constexpr std::int64_t kWrittenMemoryCost = 262144;
constexpr std::int64_t kWrittenParallelism = 4;
constexpr std::int64_t kWrittenIterations = 1000000;

// Process-wide; _derive_key takes a copy at its start.
VaultExporter::KdfLimits g_limits;

// Bytes that hold a secret: wiped before they are released.
class SecretBytes {
public:
    explicit SecretBytes(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    // Copying is deleted so that no second, unwiped buffer comes from one SecretBytes.
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    // Wiping in the destructor covers early returns and exceptions as well as the normal path.
    ~SecretBytes() { wipe(); }
    void wipe() {
        if (!m_bytes.isEmpty())
            OPENSSL_cleanse(m_bytes.data(), static_cast<std::size_t>(m_bytes.size()));
        m_bytes.clear();
    }
    QByteArray& bytes() { return m_bytes; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Lets unique_ptr free the OpenSSL context on every exit, including the throws below.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// Authentication failure: the error text is empty, like the tag check of other
// implementations.
class InvalidTag : public std::runtime_error {
public:
    // The empty text makes a failed tag check log as a bare prefix, with no detail about the
    // cause.
    InvalidTag() : std::runtime_error("") {}
};

// Falls back to the default when the name is absent and rejects anything outside [min, max]; e.g.
// time_cost 0 throws "kdf parameter time_cost out of range: 0".
std::int64_t param(const VaultExporter::KdfParams& params, const char* name, std::int64_t fallback,
                   std::int64_t min, std::int64_t max) {
    const std::int64_t value = params.value(QString::fromLatin1(name), fallback);
    if (value < min || value > max)
        throw std::runtime_error(std::string("kdf parameter ") + name +
                                 " out of range: " + std::to_string(value));
    return value;
}

// OpenSSL takes int lengths and the output is the data plus the 16-byte tag, so the data must
// leave room for the tag below INT_MAX.
void requireLength(qsizetype size) {
    if (size > std::numeric_limits<int>::max() - kTagSize)
        throw std::runtime_error("data too large");
}

// Returns the ciphertext followed by the tag. The IV length is set between the two init calls
// because the second one, which supplies key and nonce, depends on it.
QByteArray aesGcmEncrypt(const VaultExporter::Key& key, const QByteArray& nonce,
                         const QByteArray& plaintext) {
    requireLength(plaintext.size());
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()),
                            nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) != 1)
        throw std::runtime_error("AES-256-GCM initialisation failed");
    // GCM adds no padding, so len + tail equals the plaintext size and the tag fits behind it.
    QByteArray out(plaintext.size() + kTagSize, Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    int len = 0;
    // An empty plaintext skips the update, and the result is just the 16-byte tag.
    if (!plaintext.isEmpty() &&
        EVP_EncryptUpdate(ctx.get(), o, &len,
                          reinterpret_cast<const unsigned char*>(plaintext.constData()),
                          static_cast<int>(plaintext.size())) != 1)
        throw std::runtime_error("AES-256-GCM encryption failed");
    int tail = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), o + len, &tail) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, o + len + tail) != 1)
        throw std::runtime_error("AES-256-GCM encryption failed");
    // The size stays the same when len + tail equals the plaintext size.
    out.truncate(len + tail + kTagSize);
    return out;
}

// The plaintext bytes; the caller wipes them.
QByteArray aesGcmDecrypt(const VaultExporter::Key& key, const QByteArray& nonce,
                         const QByteArray& ciphertext) {
    // Nonces of 8 to 128 bytes are accepted, like other implementations of the format.
    if (nonce.size() < 8 || nonce.size() > 128)
        throw std::runtime_error("Nonce must be between 8 and 128 bytes");
    // Too short to hold a tag: treated like a failed check, before any OpenSSL call.
    if (ciphertext.size() < kTagSize)
        throw InvalidTag();
    requireLength(ciphertext.size());
    // The last 16 bytes are the tag; the rest is the encrypted body.
    const int bodySize = static_cast<int>(ciphertext.size()) - kTagSize;
    const auto* in = reinterpret_cast<const unsigned char*>(ciphertext.constData());
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()),
                            nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) != 1)
        throw std::runtime_error("AES-256-GCM initialisation failed");
    // Sized with 16 bytes of slack beyond the body and wiped on every exit path.
    SecretBytes plain(QByteArray(bodySize + kTagSize, '\0'));
    auto* o = reinterpret_cast<unsigned char*>(plain.bytes().data());
    int len = 0;
    if (bodySize > 0 && EVP_DecryptUpdate(ctx.get(), o, &len, in, bodySize) != 1)
        throw InvalidTag();
    // Copied into a local array because the control call takes a non-const pointer.
    unsigned char tag[kTagSize];
    std::memcpy(tag, in + bodySize, kTagSize);
    int tail = 0;
    // The final call verifies the tag; a wrong password, salt or nonce and an altered ciphertext
    // all end here as InvalidTag, and no plaintext is returned.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), o + len, &tail) != 1)
        throw InvalidTag(); // `plain` is wiped on the way out
    // Only the authenticated bytes are returned; the larger working buffer is wiped when `plain`
    // goes out of scope.
    QByteArray result = plain.bytes().left(len + tail);
    return result;
}

// Reads one kdf parameter of a document: absent is fine (default), otherwise it must be
// a non-negative integer; the range is checked when the key is derived.
void readParam(const QJsonObject& object, const QString& name, VaultExporter::KdfParams& params) {
    const auto it = object.constFind(name);
    if (it == object.constEnd())
        return;
    const QJsonValue value = it.value();
    // Qt holds every JSON number as a double, so a string such as "3" is rejected here.
    if (!value.isDouble())
        throw std::runtime_error("kdf parameter " + name.toStdString() + " is not an integer");
    const double d = value.toDouble();
    // Fractions, infinities and magnitudes beyond about 9e18 are refused so the conversion to a
    // 64-bit integer stays in range; e.g. 3.5 fails and 3.0 becomes 3.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9.0e18 || d > 9.0e18)
        throw std::runtime_error("kdf parameter " + name.toStdString() + " is not an integer");
    // Zero and negative values are stored as read; param rejects them later, since every minimum
    // is 1.
    params.insert(name, value.toInteger(static_cast<std::int64_t>(d)));
}

// The member must exist, be a string and hold standard Base64; errors name the member, or carry
// the decoder's reason for bad Base64.
QByteArray requireBase64(const QJsonObject& doc, const char* name) {
    const auto it = doc.constFind(QLatin1String(name));
    if (it == doc.constEnd())
        throw std::runtime_error(std::string("missing member ") + name);
    if (!it.value().isString())
        throw std::runtime_error(std::string("member ") + name + " is not a string");
    const QString text = it.value().toString();
    for (const QChar c : text) {
        // Non-ASCII text is refused before toLatin1 narrows it to single bytes.
        if (c.unicode() > 0x7f)
            throw std::runtime_error("string argument should contain only ASCII characters");
    }
    QString error;
    const auto decoded = Base64::decode(text.toLatin1(), Base64::Alphabet::Standard, &error);
    if (!decoded)
        throw std::runtime_error(error.toStdString());
    return *decoded;
}

QString number(std::int64_t v) {
    return QString::number(v);
}

} // namespace

VaultExporter::Key::Key() = default;
// The key bytes are wiped when a Key is destroyed.
VaultExporter::Key::~Key() {
    OPENSSL_cleanse(m_bytes.data(), m_bytes.size());
}
// A move copies the bytes and wipes the source, so the moved-from Key no longer holds the key.
VaultExporter::Key::Key(Key&& other) noexcept : m_bytes(other.m_bytes) {
    OPENSSL_cleanse(other.m_bytes.data(), other.m_bytes.size());
}
VaultExporter::Key& VaultExporter::Key::operator=(Key&& other) noexcept {
    // Without this check, self-assignment would wipe the key it just copied.
    if (this != &other) {
        m_bytes = other.m_bytes;
        OPENSSL_cleanse(other.m_bytes.data(), other.m_bytes.size());
    }
    return *this;
}

VaultExporter::KdfLimits VaultExporter::kdfLimits() {
    return g_limits;
}
void VaultExporter::setKdfLimitsForTesting(const KdfLimits& limits) {
    g_limits = limits;
}

// Uses Argon2id only when it is both requested and HAS_ARGON2 is set, else PBKDF2-HMAC-SHA256;
// either way the key fills Key::size() bytes.
VaultExporter::Key VaultExporter::_derive_key(const QString& password, const QByteArray& salt,
                                              bool use_argon2, const KdfParams& params) {
    const KdfLimits limits = g_limits;
    // The UTF-8 password stays in a wiping buffer for the whole derivation.
    SecretBytes secret(password.toUtf8());
    Key key;
    if (use_argon2 && HAS_ARGON2) {
        // Only the parameters of the chosen function are range-checked; values for the other
        // function are never read.
        const auto timeCost = param(params, "time_cost", kDefaultTimeCost, 1, limits.max_time_cost);
        const auto memoryCost =
            param(params, "memory_cost", kDefaultMemoryCost, 1, limits.max_memory_cost);
        const auto parallelism =
            param(params, "parallelism", kDefaultParallelism, 1, limits.max_parallelism);
        // Raw hash output straight into the key, with no encoded string (null buffer, length 0).
        const int rc = argon2_hash(
            static_cast<std::uint32_t>(timeCost), static_cast<std::uint32_t>(memoryCost),
            static_cast<std::uint32_t>(parallelism), secret.bytes().constData(),
            static_cast<std::size_t>(secret.bytes().size()), salt.constData(),
            static_cast<std::size_t>(salt.size()), key.data(), Key::size(), nullptr, 0, Argon2_id,
            ARGON2_VERSION_13);
        if (rc != ARGON2_OK)
            throw std::runtime_error(argon2_error_message(rc));
        return key;
    }
    const auto iterations =
        param(params, "iterations", kDefaultIterations, 1, limits.max_iterations);
    // PBKDF2 takes int lengths, so longer inputs are refused instead of being truncated.
    if (secret.bytes().size() > std::numeric_limits<int>::max() ||
        salt.size() > std::numeric_limits<int>::max())
        throw std::runtime_error("password or salt too long");
    if (PKCS5_PBKDF2_HMAC(secret.bytes().constData(), static_cast<int>(secret.bytes().size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(Key::size()), key.data()) != 1)
        throw std::runtime_error("PBKDF2-HMAC-SHA256 failed");
    return key;
}

QString VaultExporter::export_vault(const QString& data, const QString& master_password,
                                    bool use_argon2) const {
    try {
        // Unpaired surrogates have no valid UTF-8 form, and import decodes strictly, so such a
        // text could not be read back.
        if (!data.isValidUtf16())
            throw std::runtime_error("the text holds unpaired surrogates");
        // A fresh salt and nonce for every export, so two exports of the same text and password
        // differ completely.
        const QByteArray salt(reinterpret_cast<const char*>(SecureRandom::bytes(kSaltSize).data()),
                              kSaltSize);
        const QByteArray nonce(
            reinterpret_cast<const char*>(SecureRandom::bytes(kNonceSize).data()), kNonceSize);
        // Must match the choice inside _derive_key so that the "kdf" name written to the document
        // matches the key actually derived.
        const bool argon2 = use_argon2 && HAS_ARGON2;
        KdfParams params;
        QString paramsJson;
        if (argon2) {
            params.insert(QStringLiteral("time_cost"), kWrittenTimeCost);
            params.insert(QStringLiteral("memory_cost"), kWrittenMemoryCost);
            params.insert(QStringLiteral("parallelism"), kWrittenParallelism);
            // Written by hand so that member order and spacing are fixed, e.g. {"iterations":
            // 1000000} in the PBKDF2 case.
            paramsJson = "{\"time_cost\": " + number(kWrittenTimeCost) +
                         ", \"memory_cost\": " + number(kWrittenMemoryCost) +
                         ", \"parallelism\": " + number(kWrittenParallelism) + "}";
        } else {
            params.insert(QStringLiteral("iterations"), kWrittenIterations);
            paramsJson = "{\"iterations\": " + number(kWrittenIterations) + "}";
        }
        // `params` holds exactly the values written to the document, so import derives the same
        // key from them.
        const Key key = _derive_key(master_password, salt, use_argon2, params);
        SecretBytes plaintext(data.toUtf8());
        const QByteArray ciphertext = aesGcmEncrypt(key, nonce, plaintext.bytes());
        // Wiped as soon as it is encrypted instead of at the end of the scope.
        plaintext.wipe();
        // Result shape: {"kdf": ..., "kdf_params": {...}, "salt": ..., "nonce": ..., "ciphertext":
        // ...}, with the tag at the end of the ciphertext.
        return QStringLiteral("{\"kdf\": \"") +
               (argon2 ? QStringLiteral("argon2id") : QStringLiteral("pbkdf2-sha256")) +
               "\", \"kdf_params\": " + paramsJson + ", \"salt\": \"" +
               QString::fromLatin1(Base64::encode(salt)) + "\", \"nonce\": \"" +
               QString::fromLatin1(Base64::encode(nonce)) + "\", \"ciphertext\": \"" +
               QString::fromLatin1(Base64::encode(ciphertext)) + "\"}";
    } catch (const std::exception& e) {
        // Logged and rethrown, so the caller still receives the original exception.
        qCritical().noquote() << QStringLiteral("Fallo al cifrar bóveda: ") +
                                     QString::fromUtf8(e.what());
        throw;
    }
}

std::optional<QString> VaultExporter::import_vault(const QString& encrypted_json,
                                                   const QString& master_password) const {
    try {
        QJsonParseError parseError;
        const QJsonDocument document =
            QJsonDocument::fromJson(encrypted_json.toUtf8(), &parseError);
        if (parseError.error != QJsonParseError::NoError)
            throw std::runtime_error(parseError.errorString().toStdString());
        if (!document.isObject())
            throw std::runtime_error("the document is not a JSON object");
        const QJsonObject doc = document.object();

        // The three Base64 members are checked before the key is derived, so a malformed document
        // fails without paying for the key derivation.
        const QByteArray salt = requireBase64(doc, "salt");
        const QByteArray nonce = requireBase64(doc, "nonce");
        const QByteArray ciphertext = requireBase64(doc, "ciphertext");

        const auto kdf = doc.constFind(QLatin1String("kdf"));
        if (kdf == doc.constEnd())
            throw std::runtime_error("missing member kdf");
        // The member must exist, but any value other than the string "argon2id", non-strings
        // included, selects PBKDF2.
        const bool use_argon2 = kdf.value().isString() && kdf.value().toString() == "argon2id";

        KdfParams params;
        const auto kdfParams = doc.constFind(QLatin1String("kdf_params"));
        // Without kdf_params every parameter takes its default.
        if (kdfParams != doc.constEnd()) {
            if (!kdfParams.value().isObject())
                throw std::runtime_error("kdf_params is not an object");
            const QJsonObject object = kdfParams.value().toObject();
            // Only the parameters of the chosen function matter; others are ignored.
            if (use_argon2) {
                for (const char* name : {"time_cost", "memory_cost", "parallelism"})
                    readParam(object, QString::fromLatin1(name), params);
            } else {
                readParam(object, QStringLiteral("iterations"), params);
            }
        }

        const Key key = _derive_key(master_password, salt, use_argon2, params);
        SecretBytes plaintext(aesGcmDecrypt(key, nonce, ciphertext));
        // Text that decrypts and passes the tag check can still fail here, if the sealed bytes are
        // not valid UTF-8.
        auto text = Utf8::decodeStrict(plaintext.bytes());
        if (!text)
            throw std::runtime_error("the decrypted data is not valid UTF-8");
        return text;
    } catch (const std::exception& e) {
        // Every failure, a wrong password included, is logged and reported only as no value, so
        // the caller cannot tell the causes apart.
        qWarning().noquote() << QStringLiteral("Fallo al descifrar bóveda: ") +
                                    QString::fromUtf8(e.what());
        return std::nullopt;
    }
}
