/*
 * Generates credentials from a cryptographic random source: passwords built from character classes
 * and scored with zxcvbn, Diceware passphrases and words from a list loaded from file, usernames,
 * and API tokens. generate_password draws the guaranteed digits and symbols first, fills the rest
 * from the pooled classes, shuffles, and keeps the best-scoring of several candidates, stopping
 * early on one that reaches the minimum score. load_diceware fills diceware_words, which
 * generate_passphrase, generate_random_word and generate_username then read. Without a loaded
 * list, passphrases are empty and words fall back to six random letters.
 */
#include "generators/PasswordEngine.h"

#include "zxcvbn/Zxcvbn.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QStringDecoder>
#include <QUuid>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";
// Same characters as PasswordEngine::DEFAULT_SYMBOLS; the static_assert below pins the count at
// 30.
constexpr std::string_view kSymbols = "!@#$%^&*()-=_+[]{}|;:',.<>?/~`";
constexpr std::string_view kAmbiguous = "l1I0O";

// Callers pass a zero or positive count; for zero the random source is not called and the array is
// empty.
QByteArray randomBytes(int nbytes) {
    QByteArray raw(nbytes, Qt::Uninitialized);
    if (nbytes > 0)
        SecureRandom::fill(raw.data(), static_cast<std::size_t>(nbytes));
    return raw;
}

// URL-safe alphabet with no padding, so 32 bytes give 43 characters, the ceiling of 32 * 4 / 3.
QString urlsafeToken(int nbytes) {
    return QString::fromLatin1(randomBytes(nbytes).toBase64(QByteArray::Base64UrlEncoding |
                                                            QByteArray::OmitTrailingEquals));
}

// First character in title case, the rest in lower case.
QString capitalized(const QString& word) {
    if (word.isEmpty())
        return word;
    // A code point outside the Basic Multilingual Plane is a surrogate pair, so it is combined
    // from two UTF-16 units before title-casing; a lone high surrogate is taken as a single unit.
    const qsizetype firstLen = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
    const char32_t first = word.at(0).isHighSurrogate() && firstLen == 2
                               ? QChar::surrogateToUcs4(word.at(0), word.at(1))
                               : word.at(0).unicode();
    return QString::fromUcs4(std::array{QChar::toTitleCase(first)}.data(), 1) +
           word.mid(firstLen).toLower();
}

} // namespace

static_assert(kSymbols.size() == 30);

PasswordEngine::PasswordEngine(std::shared_ptr<Fernet> cipher_suite_)
    : cipher_suite(std::move(cipher_suite_)) {}

// The estimator takes UTF-32 code points; generated candidates are ASCII, so each character maps
// to one code point.
int PasswordEngine::score_candidate(const QString& candidate) const {
    const QList<uint> ucs4 = candidate.toUcs4();
    const std::u32string text(ucs4.begin(), ucs4.end());
    return zxcvbn::estimate(text).score;
}

QString PasswordEngine::generate_password(const PasswordOptions& o) {
    return generate_password(o.length, o.min_nums, o.min_specs, o.use_upper, o.use_lower,
                             o.use_nums, o.use_syms, o.avoid_amb);
}

QString PasswordEngine::generate_password(int length, int min_nums, int min_specs, bool use_upper,
                                          bool use_lower, bool use_nums, bool use_syms,
                                          bool avoid_amb) {
    std::string chars;
    if (use_upper)
        chars += kUpper;
    if (use_lower)
        chars += kLower;
    if (use_nums)
        chars += kDigits;
    if (use_syms)
        chars += kSymbols;
    // An empty pool means no class was selected, so nothing could be drawn.
    if (chars.empty())
        return {};
    // Only the fill pool loses the ambiguous characters; guaranteed digits and symbols come from
    // the full classes below, so a '1' or '0' can still appear.
    if (avoid_amb) {
        for (const char amb : kAmbiguous)
            chars.erase(std::remove(chars.begin(), chars.end(), amb), chars.end());
    }

    // Minimums count only for selected classes, and negatives clamp to zero. long long keeps the
    // sum below from overflowing when both minimums are near INT_MAX. Example: length 14 with one
    // digit and one symbol guaranteed leaves 12 characters drawn from the pool.
    const long long guaranteed_nums = use_nums ? std::max(min_nums, 0) : 0;
    const long long guaranteed_syms = use_syms ? std::max(min_specs, 0) : 0;
    // Without room for every guaranteed character each candidate would be cut short of one
    // class and abandoned: the result is empty whatever is drawn. The same holds for a
    // length of zero or less.
    if (length <= 0 || guaranteed_nums + guaranteed_syms > length)
        return {};

    QString best_candidate;
    int best_score = -1;
    std::string pwd;
    pwd.reserve(static_cast<std::size_t>(length));
    // Each attempt builds a fresh candidate. The shuffle spreads the guaranteed characters, which
    // were pushed first, across the whole password.
    for (int attempt = 0; attempt < MAX_GENERATION_ATTEMPTS; ++attempt) {
        pwd.clear();
        for (long long i = 0; i < guaranteed_nums; ++i)
            pwd.push_back(SecureRandom::choice(kDigits));
        for (long long i = 0; i < guaranteed_syms; ++i)
            pwd.push_back(SecureRandom::choice(kSymbols));
        while (pwd.size() < static_cast<std::size_t>(length))
            pwd.push_back(SecureRandom::choice(chars));
        SecureRandom::shuffle(pwd.begin(), pwd.end());
        pwd.resize(static_cast<std::size_t>(length));

        const auto actual_nums = std::count_if(pwd.begin(), pwd.end(), [](char c) {
            return kDigits.find(c) != std::string_view::npos;
        });
        const auto actual_syms = std::count_if(pwd.begin(), pwd.end(), [](char c) {
            return kSymbols.find(c) != std::string_view::npos;
        });
        if (use_nums && actual_nums < min_nums)
            continue;
        if (use_syms && actual_syms < min_specs)
            continue;

        const QString candidate =
            QString::fromLatin1(pwd.data(), static_cast<qsizetype>(pwd.size()));
        // Because best_score starts at -1, the first scored candidate is always kept. Only a
        // strictly higher score replaces it, so ties keep the earlier one. After
        // MAX_GENERATION_ATTEMPTS attempts the best candidate is returned even if it is weak.
        const int score = score_candidate(candidate);
        if (score >= ZXCVBN_MIN_SCORE)
            return candidate;
        if (score > best_score) {
            best_score = score;
            best_candidate = candidate;
        }
    }
    return best_candidate;
}

void PasswordEngine::load_diceware(const QString& filepath) {
    // The list is cleared first, so every failure path below leaves it empty rather than stale.
    diceware_words.clear();
    if (!QFile::exists(filepath)) {
        qWarning().noquote() << QStringLiteral("Archivo diceware no encontrado: ") + filepath;
        return;
    }
    QFile file(filepath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << QStringLiteral("Error cargando Diceware: ") + file.errorString();
        return;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qCritical().noquote() << QStringLiteral("Error cargando Diceware: ") + file.errorString();
        return;
    }
    // The decoder drops a leading byte-order mark, so that the first entry of a list saved
    // with one does not carry an invisible U+FEFF into passphrases.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(data);
    // Any invalid byte sequence rejects the whole file instead of keeping replacement characters.
    if (decoder.hasError()) {
        qCritical().noquote() << QStringLiteral("Error cargando Diceware: ") +
                                     QStringLiteral("invalid UTF-8 in ") + filepath;
        return;
    }
    QStringList words;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // `start <= n` lets a final line without a newline be read; after a trailing newline, the
    // extra pass sees an empty line and skips it. CR LF counts as one line end. Example:
    // "a\r\nb\rc" gives a, b and c. Duplicate lines are kept, so a word listed twice is twice as
    // likely to be drawn.
    while (start <= n) {
        qsizetype end = start;
        while (end < n && text.at(end) != u'\n' && text.at(end) != u'\r')
            ++end;
        const QString line = text.mid(start, end - start).trimmed();
        if (!line.isEmpty())
            words.append(line);
        if (end < n && text.at(end) == u'\r' && end + 1 < n && text.at(end + 1) == u'\n')
            ++end;
        start = end + 1;
    }
    diceware_words = std::move(words);
}

QString PasswordEngine::generate_passphrase(int num_words, bool capitalize, bool add_number,
                                            const QString& separator) {
    if (diceware_words.isEmpty() || num_words <= 0)
        return {};
    QStringList words;
    words.reserve(num_words);
    for (int i = 0; i < num_words; ++i)
        words.append(SecureRandom::choice(diceware_words));
    if (capitalize) {
        for (QString& w : words)
            w = capitalized(w);
    }
    // Exactly one digit, 0 to 9, is appended to one randomly chosen word after capitalization.
    // Example: words Apple and Stone, position 1, digit 7 and separator "-" give Apple-Stone7.
    if (add_number) {
        const auto pos = static_cast<qsizetype>(SecureRandom::randbelow(words.size()));
        words[pos] += QChar(static_cast<char16_t>(u'0' + SecureRandom::randbelow(10)));
    }
    return words.join(separator);
}

QString PasswordEngine::generate_random_word() {
    if (!diceware_words.isEmpty())
        return SecureRandom::choice(diceware_words).toLower();
    QString word;
    for (int i = 0; i < 6; ++i)
        word += QLatin1Char(SecureRandom::choice(kLower));
    return word;
}

QString PasswordEngine::generate_username(int mode, const QString& domain, const QString& service,
                                          bool use_service) {
    const QString base = generate_random_word();
    if (mode == USERNAME_WORD)
        return base;
    // Example: base "river", domain "example.org", service "shop" with use_service gives
    // "river+shop", four lower-case hex digits from two random bytes, then "@example.org". A blank
    // domain takes DEFAULT_EMAIL_DOMAIN.
    if (mode == USERNAME_EMAIL) {
        QString dom = domain.trimmed();
        if (dom.isEmpty())
            dom = DEFAULT_EMAIL_DOMAIN;
        if (!dom.startsWith(u'@'))
            dom.prepend(u'@');
        const QString trimmedService = service.trimmed();
        const QString tag =
            use_service && !trimmedService.isEmpty() ? u'+' + trimmedService : QString();
        return base + tag + QString::fromLatin1(randomBytes(2).toHex()) + dom;
    }
    // All three forms are built, with two extra word draws, before one is picked. randbelow(900) +
    // 100 gives a three-digit number from 100 to 999.
    const QStringList candidates{
        base + u'_' + generate_random_word(),
        base + u'.' + generate_random_word(),
        base + QString::number(SecureRandom::randbelow(900) + 100),
    };
    return SecureRandom::choice(candidates).toLower();
}

// length counts random bytes, not output characters: hex doubles it (16 bytes give 32 characters),
// and URL-safe Base64 gives about four thirds of it. UUID ignores length. A negative length acts
// as zero, giving an empty token or a bare "Bearer ".
QString PasswordEngine::generate_api_token(int mode, int length) {
    const int nbytes = std::max(length, 0);
    switch (mode) {
    case TOKEN_URLSAFE:
        return urlsafeToken(nbytes);
    case TOKEN_HEX:
        return QString::fromLatin1(randomBytes(nbytes).toHex());
    case TOKEN_UUID: {
        QByteArray raw = randomBytes(16);
        raw[6] = static_cast<char>((raw[6] & 0x0F) | 0x40); // version 4
        raw[8] = static_cast<char>((raw[8] & 0x3F) | 0x80); // RFC 4122 variant
        return QUuid::fromRfc4122(raw).toString(QUuid::WithoutBraces);
    }
    case TOKEN_BEARER:
        return QStringLiteral("Bearer ") + urlsafeToken(nbytes);
    default:
        return {};
    }
}
