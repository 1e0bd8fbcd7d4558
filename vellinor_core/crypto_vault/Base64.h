#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// Base64 as the vault format and Fernet keys and tokens use it.
namespace Base64 {

enum class Alphabet { Standard, UrlSafe };

// With "=" padding, no line breaks.
QByteArray encode(QByteArrayView data, Alphabet alphabet = Alphabet::Standard);

// Lenient decoding: characters outside the alphabet are skipped; a complete padding
// sequence ends the input; a final group of 2 or 3 characters without its padding is an
// error ("Incorrect padding"), as is a lone final character. The URL-safe alphabet also
// accepts "+" and "/". On failure returns no value and puts the reason into `error`.
std::optional<QByteArray> decode(QByteArrayView text, Alphabet alphabet, QString* error = nullptr);

} // namespace Base64
