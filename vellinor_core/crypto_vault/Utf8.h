#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace Utf8 {

// Strict decoding: invalid or truncated sequences, overlong forms, encoded surrogates and
// code points above U+10FFFF give no value. A leading byte-order mark is kept as U+FEFF.
std::optional<QString> decodeStrict(QByteArrayView bytes);

} // namespace Utf8
