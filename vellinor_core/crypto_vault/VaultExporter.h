#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// Argon2 is linked in (libargon2); documents always use Argon2id when it is asked for.
inline constexpr bool HAS_ARGON2 = true;

// Encrypts a text under a master password into a one-line JSON vault document
// (AES-256-GCM, key from Argon2id or PBKDF2-HMAC-SHA256), and opens such documents again.
// Holds no state that matters to the format; one instance serves any number of calls.
class VaultExporter {
public:
    // Key-derivation parameters by name ("time_cost", "memory_cost", "parallelism",
    // "iterations"); a missing name takes its default.
    using KdfParams = QMap<QString, std::int64_t>;

    // A 32-byte AES-256 key; wiped when it goes out of scope.
    class Key {
    public:
        Key();
        ~Key();
        Key(const Key&) = delete;
        Key& operator=(const Key&) = delete;
        Key(Key&& other) noexcept;
        Key& operator=(Key&& other) noexcept;
        unsigned char* data() { return m_bytes.data(); }
        const unsigned char* data() const { return m_bytes.data(); }
        static constexpr std::size_t size() { return 32; }

    private:
        std::array<unsigned char, 32> m_bytes{};
    };

    // Upper bounds for parameters read from a document. A document asking for more (or
    // for a zero, negative or non-integer value) does not open. Everything export_vault
    // writes stays well inside them.
    struct KdfLimits {
        std::int64_t max_memory_cost = 4LL * 1024 * 1024; // KiB (4 GiB)
        std::int64_t max_time_cost = 64;
        std::int64_t max_parallelism = 64;
        std::int64_t max_iterations = 100'000'000;
    };

    // Returns the document. On failure logs "Fallo al cifrar bóveda: <error>" (ERROR) and
    // rethrows the error unchanged; no partial document is returned.
    QString export_vault(const QString& data, const QString& master_password,
                         bool use_argon2) const;

    // Returns the text, or no value on any failure (logged as WARNING
    // "Fallo al descifrar bóveda: <error>"). A wrong password and a damaged document look
    // the same.
    std::optional<QString> import_vault(const QString& encrypted_json,
                                        const QString& master_password) const;

    // Argon2id (version 1.3, defaults time_cost 3, memory_cost 65536 KiB, parallelism 4) or
    // PBKDF2-HMAC-SHA256 (default 600000 iterations); 32 bytes. Throws std::runtime_error
    // on a parameter outside the limits or a failing primitive.
    static Key _derive_key(const QString& password, const QByteArray& salt, bool use_argon2,
                           const KdfParams& params);

    static KdfLimits kdfLimits();
    // Test hook (fuzzing): tighter limits keep every derivation cheap. Not thread-safe.
    static void setKdfLimitsForTesting(const KdfLimits& limits);
};
