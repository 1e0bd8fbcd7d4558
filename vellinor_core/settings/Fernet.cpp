/*
 * Turns plaintext into signed tokens and back. Encrypting writes a version byte, the big-endian
 * seconds timestamp, a random IV and the AES-128-CBC ciphertext, appends an HMAC-SHA256 of all of
 * those and URL-safe Base64-encodes the result. Decrypting runs the other way: verifiedPayload
 * decodes the token, checks the version and MAC and yields the signed bytes and the timestamp,
 * decrypt_at_time may then refuse the token on age, and decryptPayload strips header and IV and
 * decrypts. The two 16-byte key halves live in fixed arrays wiped by the destructor, and temporary
 * key or plaintext buffers are wiped with OPENSSL_cleanse.
 */
#include "settings/Fernet.h"

#include "common/SecureRandom.h"
#include "crypto_vault/Base64.h"

#include <chrono>
#include <cstring>
#include <limits>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

// Every token starts with this byte; verifiedPayload refuses any other first byte.
constexpr unsigned char kVersion = 0x80;
constexpr int kHeaderSize = 1 + 8; // version, timestamp
constexpr int kIvSize = 16;
constexpr int kMacSize = 32;
// Seconds a token may be dated ahead of the reference time before decrypt_at_time refuses it.
constexpr std::uint64_t kMaxClockSkew = 60;

// Frees the OpenSSL context on every exit path, including the throws that follow its creation.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// Whole seconds since the Unix epoch; used both as the token timestamp and as the reference for
// TTL checks.
std::uint64_t now() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

// The key length is fixed at 16, the signing half. Any OpenSSL failure or a length other than 32
// throws rather than leaving `out` partly written.
void hmacSha256(const unsigned char* key, const QByteArray& data, unsigned char* out) {
    unsigned int len = kMacSize;
    if (!HMAC(EVP_sha256(), key, 16, reinterpret_cast<const unsigned char*>(data.constData()),
              static_cast<std::size_t>(data.size()), out, &len) ||
        len != kMacSize)
        throw std::runtime_error("HMAC-SHA256 failed");
}

} // namespace

Fernet::Fernet(const QByteArray& key) {
    auto decoded = Base64::decode(key, Base64::Alphabet::UrlSafe);
    // A wrongly sized decode is wiped before throwing, so no partial key stays in freed memory.
    if (!decoded || decoded->size() != 32) {
        if (decoded)
            OPENSSL_cleanse(decoded->data(), static_cast<std::size_t>(decoded->size()));
        throw std::invalid_argument("Fernet key must be 32 url-safe base64-encoded bytes.");
    }
    // The first 16 decoded bytes become the signing key and the last 16 the encryption key.
    std::memcpy(m_signing_key, decoded->constData(), 16);
    std::memcpy(m_encryption_key, decoded->constData() + 16, 16);
    OPENSSL_cleanse(decoded->data(), static_cast<std::size_t>(decoded->size()));
}

Fernet::~Fernet() {
    OPENSSL_cleanse(m_signing_key, sizeof m_signing_key);
    OPENSSL_cleanse(m_encryption_key, sizeof m_encryption_key);
}

// 32 bytes encode to 44 characters: 11 groups of 4, the last ending in one padding character.
QByteArray Fernet::generate_key() {
    unsigned char raw[32];
    SecureRandom::fill(raw, sizeof raw);
    QByteArray key = Base64::encode(QByteArrayView(raw, sizeof raw), Base64::Alphabet::UrlSafe);
    OPENSSL_cleanse(raw, sizeof raw);
    return key;
}

QByteArray Fernet::encrypt(const QByteArray& data) const {
    return encrypt_at_time(data, now());
}

QByteArray Fernet::encrypt_at_time(const QByteArray& data, std::uint64_t current_time) const {
    // Leaves room for two extra blocks, so the int length handed to OpenSSL and the reserved size
    // cannot overflow.
    if (data.size() > std::numeric_limits<int>::max() - 2 * kIvSize)
        throw std::runtime_error("data too large");
    unsigned char iv[kIvSize];
    SecureRandom::fill(iv, sizeof iv);

    QByteArray token;
    // Header 9 + IV 16 + data + up to 16 padding + MAC 32. For 10 data bytes this reserves 83,
    // while the token is 73 because PKCS#7 pads 10 bytes to 16.
    token.reserve(kHeaderSize + kIvSize + data.size() + kIvSize + kMacSize);
    token.append(static_cast<char>(kVersion));
    // Most significant byte first, so a timestamp of 258 ends in the bytes 01 02.
    for (int shift = 56; shift >= 0; shift -= 8)
        token.append(static_cast<char>((current_time >> shift) & 0xff));
    token.append(reinterpret_cast<const char*>(iv), kIvSize);

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, m_encryption_key, iv) != 1)
        throw std::runtime_error("AES-128-CBC initialisation failed");
    const qsizetype start = token.size();
    // PKCS#7 always adds 1 to 16 bytes, so 16 input bytes produce 32 output bytes. This is the
    // most the buffer needs.
    token.resize(start + data.size() + kIvSize);
    auto* out = reinterpret_cast<unsigned char*>(token.data() + start);
    int len = 0;
    int tail = 0;
    if (EVP_EncryptUpdate(ctx.get(), out, &len,
                          reinterpret_cast<const unsigned char*>(data.constData()),
                          static_cast<int>(data.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out + len, &tail) != 1)
        throw std::runtime_error("AES-128-CBC encryption failed");
    // Keeps only what OpenSSL wrote, always a multiple of 16.
    token.truncate(start + len + tail);

    unsigned char mac[kMacSize];
    // The MAC covers version, timestamp, IV and ciphertext, everything in `token` so far.
    hmacSha256(m_signing_key, token, mac);
    token.append(reinterpret_cast<const char*>(mac), kMacSize);
    return Base64::encode(token, Base64::Alphabet::UrlSafe);
}

// Throws InvalidToken on bad Base64, empty data, a wrong version, a short token or a MAC mismatch.
// `*timestamp` is set only after the MAC matches.
QByteArray Fernet::verifiedPayload(const QByteArray& token, std::uint64_t* timestamp) const {
    const auto data = Base64::decode(token, Base64::Alphabet::UrlSafe);
    if (!data || data->isEmpty() || static_cast<unsigned char>(data->at(0)) != kVersion ||
        data->size() < kHeaderSize)
        throw InvalidToken();
    std::uint64_t ts = 0;
    // Reassembles bytes 1 to 8 as a big-endian number.
    for (int i = 1; i < kHeaderSize; ++i)
        ts = (ts << 8) | static_cast<unsigned char>(data->at(i));
    if (data->size() < kMacSize)
        throw InvalidToken();
    const QByteArray signedPart = data->left(data->size() - kMacSize);
    unsigned char mac[kMacSize];
    hmacSha256(m_signing_key, signedPart, mac);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    if (CRYPTO_memcmp(mac, data->constData() + signedPart.size(), kMacSize) != 0)
        throw InvalidToken();
    *timestamp = ts;
    return signedPart;
}

// Expects the output of verifiedPayload: 9 header bytes, 16 IV bytes, then ciphertext. The output
// buffer gets one spare block, and a padding failure wipes it and throws InvalidToken.
QByteArray Fernet::decryptPayload(const QByteArray& payload) const {
    if (payload.size() < kHeaderSize + kIvSize)
        throw InvalidToken();
    const auto* iv = reinterpret_cast<const unsigned char*>(payload.constData() + kHeaderSize);
    const qsizetype cipherSize = payload.size() - kHeaderSize - kIvSize;
    const auto* cipher = iv + kIvSize;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, m_encryption_key, iv) != 1)
        throw std::runtime_error("AES-128-CBC initialisation failed");
    QByteArray plain(cipherSize + kIvSize, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int len = 0;
    int tail = 0;
    if (EVP_DecryptUpdate(ctx.get(), out, &len, cipher, static_cast<int>(cipherSize)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + len, &tail) != 1) {
        OPENSSL_cleanse(plain.data(), static_cast<std::size_t>(plain.size()));
        throw InvalidToken();
    }
    const int total = len + tail;
    // Wipes the bytes past the plaintext before truncate hides them.
    OPENSSL_cleanse(plain.data() + total, static_cast<std::size_t>(plain.size() - total));
    plain.truncate(total);
    return plain;
}

QByteArray Fernet::decrypt(const QByteArray& token,
                           std::optional<std::uint64_t> ttl_seconds) const {
    // Without a TTL only the MAC and padding are checked, and the timestamp is ignored.
    if (ttl_seconds)
        return decrypt_at_time(token, *ttl_seconds, now());
    std::uint64_t timestamp = 0;
    return decryptPayload(verifiedPayload(token, &timestamp));
}

QByteArray Fernet::decrypt_at_time(const QByteArray& token, std::uint64_t ttl_seconds,
                                   std::uint64_t current_time) const {
    std::uint64_t timestamp = 0;
    const QByteArray payload = verifiedPayload(token, &timestamp);
    // Split on sign to avoid unsigned wrap-around. With ttl 60 and timestamp 1000, time 1061 is
    // expired (61 > 60) and 1060 passes. A timestamp 100 s in the future is refused, while one
    // exactly 60 s ahead passes.
    if (timestamp <= current_time && current_time - timestamp > ttl_seconds)
        throw InvalidToken(); // expired
    if (timestamp > current_time && timestamp - current_time > kMaxClockSkew)
        throw InvalidToken(); // dated too far into the future
    return decryptPayload(payload);
}

// Authenticates the token without decrypting it; the payload is discarded.
std::uint64_t Fernet::extract_timestamp(const QByteArray& token) const {
    std::uint64_t timestamp = 0;
    verifiedPayload(token, &timestamp);
    return timestamp;
}
