#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <utility>

// One anonymous query of the Pwned Passwords range interface: only the first five hex
// digits of the password's SHA-1 leave the machine.
//
// The service's base address is https://api.pwnedpasswords.com unless the environment
// variable VELLINOR_HIBP_BASE_URL names another; VELLINOR_HIBP_CA_FILE names a PEM file
// of extra CA certificates to trust besides the system ones. Certificate verification is
// always on.
class HIBPClient {
public:
    // (count, error text): -1 on failure with "Error HTTP <status>" or
    // "Error de conexión o timeout." (untranslated texts of the context VellinorApp),
    // 0 when not listed, otherwise the occurrences. Blocking (5 s to connect, 5 s of silence
    // while reading); never throws. Meant for a worker thread.
    static std::pair<int, QString> check_password(const QString& password);

    // The outcome of reading a range response body for one hash suffix.
    struct ParseResult {
        bool ok = false;
        int count = 0; // when ok
        QString error; // when not ok: why
    };
    // Lines end at CR LF, LF or CR; each examined line must be "<suffix>:<count>". The
    // first exact (case-sensitive) match gives the count, later lines are not examined;
    // no match gives 0.
    static ParseResult parse_range_response(QByteArrayView body, QByteArrayView suffix);

    // The 40 upper-case hex digits of SHA-1 over the UTF-8 bytes of `password`.
    static QByteArray sha1_hex(const QString& password);

    static QString base_url();
};
