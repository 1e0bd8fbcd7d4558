/*
 * Decodes bytes as UTF-8 with a stateless decoder and gives no value at all when the decoder
 * reports any error, instead of a text with replacement characters.
 */
#include "crypto_vault/Utf8.h"

#include <QStringDecoder>

namespace Utf8 {

std::optional<QString> decodeStrict(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace Utf8
