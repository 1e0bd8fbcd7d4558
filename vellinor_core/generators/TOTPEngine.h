#pragma once

#include <QString>

// TOTP enrolment: a random Base32 secret and its otpauth provisioning URI.
// Rejections throw std::invalid_argument whose what() is the fixed message, UTF-8 encoded
// (for example "El campo 'issuer' excede la longitud máxima de 100 caracteres.").
class TOTPEngine {
public:
    static constexpr int SECRET_BYTES = 20;
    static constexpr int DEFAULT_MAX_LEN = 100;

    // 20 random bytes in RFC 4648 Base32: 32 characters A-Z, 2-7, no padding.
    static QString generate_secret();

    // `val` trimmed; throws when it is empty, blank, longer than `max_len` code points or
    // holds a control character (U+0000-U+001F, U+007F).
    static QString validate_and_sanitize_input(const QString& val, const QString& field_name,
                                               int max_len = DEFAULT_MAX_LEN);

    // "otpauth://totp/" + label + "?secret=...&algorithm=SHA1&digits=6&period=30"
    // [+ "&issuer=..."]. The secret may be lower case or padded; an empty issuer is left out.
    static QString build_uri(const QString& secret, const QString& account_name,
                             const QString& issuer = QString());
};
