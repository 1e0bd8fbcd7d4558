#pragma once

#include "common/SecureRandom.h"
#include "generators/PasswordOptions.h"

#include <QString>
#include <QStringList>
#include <memory>

class Fernet; // the local symmetric cipher (settings/Fernet.h)

// The credential generator: constrained passwords, Diceware passphrases, random words,
// usernames and API tokens. Every random choice comes from SecureRandom. Requests that
// cannot be met give an empty string; nothing here throws on user input (errors of the
// random source or of the estimator propagate).
class PasswordEngine {
public:
    // The symbol class, in this order (no blank, no double quote, no backslash).
    static inline const QString DEFAULT_SYMBOLS = QStringLiteral("!@#$%^&*()-=_+[]{}|;:',.<>?/~`");
    // Removed from the fill pool when avoid_amb is set.
    static inline const QString AMBIGUOUS_CHARS = QStringLiteral("l1I0O");
    static constexpr int MAX_GENERATION_ATTEMPTS = 5;
    static constexpr int ZXCVBN_MIN_SCORE = 4;
    // Domain of generated e-mail addresses when the caller gives none (without "@").
    static inline const QString DEFAULT_EMAIL_DOMAIN = QStringLiteral("gmail.com");

    // Username kinds (generate_username) and token kinds (generate_api_token).
    enum UsernameMode { USERNAME_WORD = 0, USERNAME_EMAIL = 1, USERNAME_ALIAS = 2 };
    enum TokenMode { TOKEN_URLSAFE = 0, TOKEN_HEX = 1, TOKEN_UUID = 2, TOKEN_BEARER = 3 };

    explicit PasswordEngine(std::shared_ptr<Fernet> cipher_suite = nullptr);
    virtual ~PasswordEngine() = default;
    PasswordEngine(const PasswordEngine&) = default;
    PasswordEngine& operator=(const PasswordEngine&) = default;

    // Best of up to MAX_GENERATION_ATTEMPTS candidates by zxcvbn score; returns at once on
    // a candidate scoring ZXCVBN_MIN_SCORE. Empty when no class is selected or the
    // minimums do not fit in `length`.
    QString generate_password(int length, int min_nums, int min_specs, bool use_upper,
                              bool use_lower, bool use_nums, bool use_syms, bool avoid_amb);
    QString generate_password(const PasswordOptions& options);

    // Replaces diceware_words with the non-empty trimmed lines of a UTF-8 file (LF, CR LF
    // or CR line ends; a leading byte-order mark is dropped). A missing or undecodable
    // file logs and leaves the list empty.
    void load_diceware(const QString& filepath);

    // `num_words` words from the list joined by `separator`; empty when no list is loaded
    // or num_words < 1.
    QString generate_passphrase(int num_words, bool capitalize, bool add_number,
                                const QString& separator);
    // A lower-case word of the list, or six letters a-z when no list is loaded.
    QString generate_random_word();
    // mode 0 word, 1 e-mail address, anything else alias.
    QString generate_username(int mode, const QString& domain, const QString& service,
                              bool use_service);
    // mode 0 URL-safe Base64, 1 hex, 2 UUID v4, 3 "Bearer " + URL-safe; empty otherwise.
    QString generate_api_token(int mode, int length);

    QStringList diceware_words;
    std::shared_ptr<Fernet> cipher_suite; // kept for the window; no operation uses it
    SecureRandom secure_rng;

protected:
    // zxcvbn score (0..4) of a candidate given alone. Virtual so that tests can script it.
    virtual int score_candidate(const QString& candidate) const;
};
