#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <stdexcept>

// A token that does not verify or decrypt (wrong key, altered, malformed, expired).
class InvalidToken : public std::runtime_error {
public:
    InvalidToken() : std::runtime_error("") {}
};

// Fernet symmetric encryption in the published token format: version byte 0x80, 64-bit
// big-endian timestamp, 16-byte IV, AES-128-CBC with PKCS#7 padding, HMAC-SHA256 over all
// of that, the whole token URL-safe Base64. Keys are 32 random bytes (signing key, then
// encryption key) written as 44 characters of URL-safe Base64 with padding.
class Fernet {
public:
    // Throws std::invalid_argument("Fernet key must be 32 url-safe base64-encoded bytes.")
    // when `key` does not decode to 32 bytes.
    explicit Fernet(const QByteArray& key);
    ~Fernet();
    Fernet(const Fernet&) = delete;
    Fernet& operator=(const Fernet&) = delete;

    // A new key from the secure random source, 44 characters.
    static QByteArray generate_key();

    QByteArray encrypt(const QByteArray& data) const;
    QByteArray encrypt_at_time(const QByteArray& data, std::uint64_t current_time) const;

    // The plaintext; throws InvalidToken. With `ttl_seconds`, tokens older than that (or
    // dated more than 60 s into the future) are refused too.
    QByteArray decrypt(const QByteArray& token,
                       std::optional<std::uint64_t> ttl_seconds = std::nullopt) const;
    QByteArray decrypt_at_time(const QByteArray& token, std::uint64_t ttl_seconds,
                               std::uint64_t current_time) const;

    // The token's timestamp after verifying it; throws InvalidToken.
    std::uint64_t extract_timestamp(const QByteArray& token) const;

private:
    QByteArray verifiedPayload(const QByteArray& token, std::uint64_t* timestamp) const;
    QByteArray decryptPayload(const QByteArray& payload) const;

    unsigned char m_signing_key[16];
    unsigned char m_encryption_key[16];
};
