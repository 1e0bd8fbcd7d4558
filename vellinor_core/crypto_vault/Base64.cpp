/*
 * Encodes and decodes Base64 in the standard and the URL-safe alphabet. Encoding always uses the
 * standard characters and swaps "+" and "/" for "-" and "_" at the end for the URL-safe form;
 * decoding looks each character up in a 256-entry table built at compile time, where 0xff marks
 * characters outside the alphabet.
 */
#include "crypto_vault/Base64.h"

#include <array>

namespace Base64 {

namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte maps to its 6-bit value or 0xff. The URL-safe table keeps "+" and "/" at 62 and 63
// and adds "-" and "_", so it accepts both spellings.
constexpr std::array<unsigned char, 256> makeTable(bool urlSafe) {
    std::array<unsigned char, 256> table{};
    for (auto& v : table)
        v = 0xff;
    for (unsigned char i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kStandard[i])] = i;
    if (urlSafe) {
        table['-'] = 62;
        table['_'] = 63;
    }
    return table;
}

constexpr auto kStandardTable = makeTable(false);
constexpr auto kUrlSafeTable = makeTable(true);

} // namespace

QByteArray encode(QByteArrayView data, Alphabet alphabet) {
    // Four characters for each started group of three bytes: 5 bytes give 8 characters, 0 bytes an
    // empty result.
    QByteArray out((data.size() + 2) / 3 * 4, Qt::Uninitialized);
    const char* const chars = kStandard;
    qsizetype o = 0;
    qsizetype i = 0;
    const auto byteAt = [&](qsizetype k) { return static_cast<unsigned char>(data[k]); };
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes form a 24-bit value that is cut into four 6-bit indices.
        const unsigned v = (byteAt(i) << 16) | (byteAt(i + 1) << 8) | byteAt(i + 2);
        out[o++] = chars[(v >> 18) & 63];
        out[o++] = chars[(v >> 12) & 63];
        out[o++] = chars[(v >> 6) & 63];
        out[o++] = chars[v & 63];
    }
    const qsizetype rest = data.size() - i;
    if (rest > 0) {
        // Example: one remaining byte 0x4d gives v = 0x4d0000, indices 19 and 16, so the group is
        // "TQ==".
        unsigned v = byteAt(i) << 16;
        if (rest == 2)
            v |= byteAt(i + 1) << 8;
        out[o++] = chars[(v >> 18) & 63];
        out[o++] = chars[(v >> 12) & 63];
        out[o++] = rest == 2 ? chars[(v >> 6) & 63] : '=';
        out[o++] = '=';
    }
    // The padding "=" is untouched by the replacement, so URL-safe output stays padded.
    if (alphabet == Alphabet::UrlSafe) {
        out.replace('+', '-');
        out.replace('/', '_');
    }
    return out;
}

std::optional<QByteArray> decode(QByteArrayView text, Alphabet alphabet, QString* error) {
    const auto& table = alphabet == Alphabet::UrlSafe ? kUrlSafeTable : kStandardTable;
    QByteArray out;
    // Enough for every full group plus one partial group.
    out.reserve(text.size() / 4 * 3 + 3);
    // quadPos counts data characters in the current group of four, leftChar keeps the bits of the
    // last character not yet emitted, pads counts "=" seen since the last data character and
    // dataChars counts all data characters for the error text.
    int quadPos = 0;
    int pads = 0;
    unsigned leftChar = 0;
    qsizetype dataChars = 0;
    for (const char ch : text) {
        // A group of two data characters ends after two "=", one of three after one; "=" at
        // positions 0 or 1 never ends the input. Example: "QQ==" returns the single byte at the
        // second "=", and anything after it is ignored.
        if (ch == '=') {
            // A padding sequence that completes the group ends the input; stray "=" are
            // skipped like any other character outside the alphabet.
            if (quadPos >= 2 && quadPos + ++pads >= 4)
                return out;
            continue;
        }
        const unsigned char v = table[static_cast<unsigned char>(ch)];
        // Characters outside the alphabet, whitespace included, are skipped without touching the
        // group state.
        if (v >= 64)
            continue;
        // A data character after a partial "=" run cancels that run, so "AB=C" is read like "ABC".
        pads = 0;
        ++dataChars;
        // Each byte is emitted as soon as its 8 bits are complete: the second character finishes
        // the first byte, the third the second and the fourth the third.
        switch (quadPos) {
        case 0:
            quadPos = 1;
            leftChar = v;
            break;
        case 1:
            quadPos = 2;
            out.append(static_cast<char>((leftChar << 2) | (v >> 4)));
            leftChar = v & 0x0f;
            break;
        case 2:
            quadPos = 3;
            out.append(static_cast<char>((leftChar << 4) | (v >> 2)));
            leftChar = v & 0x03;
            break;
        default:
            quadPos = 0;
            out.append(static_cast<char>((leftChar << 6) | v));
            leftChar = 0;
            break;
        }
    }
    // An unfinished group fails even though its whole bytes were already appended: a lone
    // character holds only 6 bits, and 2 or 3 characters mean the group lacked its padding.
    // Example: "QUJ" gives "Incorrect padding", "QUJDR" the count message with 5.
    if (quadPos != 0) {
        if (error) {
            *error = quadPos == 1 ? QStringLiteral(
                                        "Invalid base64-encoded string: number of data characters "
                                        "(%1) cannot be 1 more than a multiple of 4")
                                        .arg(dataChars)
                                  : QStringLiteral("Incorrect padding");
        }
        return std::nullopt;
    }
    return out;
}

} // namespace Base64
