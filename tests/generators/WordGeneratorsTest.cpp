/*
 * Tests PasswordEngine's word-list loading and its word-based generators. load_diceware is checked
 * for line splitting and trimming, for leaving an empty list and logging through LogCapture on a
 * missing or undecodable file, and against the shipped lists' size, uniqueness and entry form. A
 * fixture seeds a small mixed-case list for the passphrase and random-word tests. Further tests
 * cover the email and alias forms of generate_username and each kind of generate_api_token.
 */
#include "LogCapture.h"

#include "common/ResourcePath.h"
#include "generators/PasswordEngine.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT, since gtest's ASSERT needs a void function; the path is returned even if opening
// fails.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
}

// Whole-string match: the pattern is anchored at both ends.
bool matches(const QString& pattern, const QString& text) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

TEST(LoadDiceware, TrimsLinesOfEveryEndingAndDropsTheByteOrderMark) {
    QTemporaryDir dir;
    // Covers a byte order mark, surrounding blanks, empty and whitespace-only lines, and LF, CRLF
    // and lone CR endings; only the five words remain.
    const QString path = writeFile(dir, "words.txt",
                                   "\xEF\xBB\xBF  alpha \n\n\t\nbeta\r\ngamma\rdelta\r\n\xC3\xB1u");
    PasswordEngine engine;
    engine.load_diceware(path);
    EXPECT_EQ(engine.diceware_words,
              (QStringList{"alpha", "beta", "gamma", "delta", QStringLiteral("ñu")}));
}

TEST(LoadDiceware, MissingFileEmptiesTheListAndWarns) {
    QTemporaryDir dir;
    PasswordEngine engine;
    engine.load_diceware(writeFile(dir, "ok.txt", "one\ntwo\n"));
    ASSERT_EQ(engine.diceware_words.size(), 2);

    // Created after the first load, so it holds only the records of the second.
    LogCapture log;
    const QString missing = dir.filePath("nope.txt");
    engine.load_diceware(missing);
    EXPECT_TRUE(engine.diceware_words.isEmpty());
    EXPECT_EQ(log.warnings(), QStringList{"Archivo diceware no encontrado: " + missing});
}

TEST(LoadDiceware, UndecodableFileEmptiesTheListAndLogsAnError) {
    QTemporaryDir dir;
    PasswordEngine engine;
    // Content that must not survive the failed load.
    engine.diceware_words = QStringList{"old"};
    LogCapture log;
    // 0xFF never occurs in valid UTF-8, so decoding fails although the first line is fine; the
    // list ends empty, not partial.
    engine.load_diceware(writeFile(dir, "bad.txt", "good\n\xFF\xFEword\n"));
    EXPECT_TRUE(engine.diceware_words.isEmpty());
    ASSERT_EQ(log.errors().size(), 1);
    EXPECT_TRUE(log.errors().first().startsWith("Error cargando Diceware: "));
}

struct ShippedList {
    const char* code;
    int entries;
    const char* entryPattern;
};

class ShippedWordList : public testing::TestWithParam<ShippedList> {};

TEST_P(ShippedWordList, LoadsEveryEntryCleanly) {
    const ShippedList& c = GetParam();
    PasswordEngine engine;
    engine.load_diceware(
        resource_path(QStringLiteral("resources/dic/diceware_%1.txt").arg(c.code)));
    ASSERT_EQ(engine.diceware_words.size(), c.entries);
    // A set size equal to the entry count means no entry is duplicated.
    EXPECT_EQ(QSet<QString>(engine.diceware_words.begin(), engine.diceware_words.end()).size(),
              c.entries)
        << "duplicates";
    const QRegularExpression entry(
        QRegularExpression::anchoredPattern(QString::fromUtf8(c.entryPattern)));
    for (const QString& w : engine.diceware_words)
        ASSERT_TRUE(entry.match(w).hasMatch()) << w.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lists, ShippedWordList,
                         testing::Values(ShippedList{"en", 7776, "[a-z]{3,9}"},
                                         ShippedList{"es", 6445, "[a-záéíóúüñ]{3,6}"},
                                         ShippedList{"pt", 6888, "[a-z]{3,9}"}),
                         [](const auto& tc) { return std::string(tc.param.code); });

class WordFixture : public testing::Test {
protected:
    PasswordEngine engine;
    void SetUp() override {
        // Mixed case, a two-letter entry, non-ASCII capitals and an inner digit exercise
        // capitalization and digit placement.
        engine.diceware_words = QStringList{"lunar", "ZZ", QStringLiteral("ÁRBOL"), "x9y"};
    }
};

TEST_F(WordFixture, PassphraseCapitalizesAndAppendsExactlyOneDigit) {
    // Capitalized means first character upper and the rest lower: ZZ gives Zz and x9y gives X9y.
    const QSet<QString> capitalized{"Lunar", "Zz", QStringLiteral("Árbol"), "X9y"};
    for (int i = 0; i < 200; ++i) {
        const QString phrase = engine.generate_passphrase(3, true, true, "-");
        const QStringList words = phrase.split('-');
        ASSERT_EQ(words.size(), 3) << phrase.toStdString();
        int withDigit = 0;
        for (const QString& w : words) {
            if (capitalized.contains(w))
                continue;
            // Any other word must be a capitalized entry plus one trailing digit; testing back()
            // keeps the inner digit of x9y from counting.
            ASSERT_TRUE(w.back().isDigit() && capitalized.contains(w.chopped(1)))
                << phrase.toStdString();
            ++withDigit;
        }
        EXPECT_EQ(withDigit, 1) << phrase.toStdString();
    }
}

TEST_F(WordFixture, PassphraseKeepsEntriesAsTheyStand) {
    const QSet<QString> entries(engine.diceware_words.begin(), engine.diceware_words.end());
    for (const QString& separator : {QString(), QStringLiteral(" + ")}) {
        // Without capitalization or digit each word is an entry verbatim; an empty separator joins
        // them directly, so the regex checks five consecutive entries.
        const QString phrase = engine.generate_passphrase(5, false, false, separator);
        if (separator.isEmpty()) {
            EXPECT_TRUE(matches(QStringLiteral("(lunar|ZZ|ÁRBOL|x9y){5}"), phrase))
                << phrase.toStdString();
        } else {
            const QStringList words = phrase.split(separator);
            ASSERT_EQ(words.size(), 5);
            for (const QString& w : words)
                EXPECT_TRUE(entries.contains(w)) << w.toStdString();
        }
    }
}

TEST_F(WordFixture, PassphraseOfNoWordsOrWithoutListIsEmpty) {
    // A word count of zero or below, or an empty list, gives an empty string.
    EXPECT_EQ(engine.generate_passphrase(0, true, true, "-"), QString());
    EXPECT_EQ(engine.generate_passphrase(-2, false, true, "-"), QString());
    engine.diceware_words.clear();
    EXPECT_EQ(engine.generate_passphrase(6, false, false, "-"), QString());
}

TEST_F(WordFixture, RandomWordIsLowerCase) {
    QSet<QString> seen;
    // 200 draws over four entries make a missed entry practically impossible.
    for (int i = 0; i < 200; ++i)
        seen.insert(engine.generate_random_word());
    EXPECT_EQ(seen, (QSet<QString>{"lunar", "zz", QStringLiteral("árbol"), "x9y"}));
    engine.diceware_words.clear();
    // With no list, a six-letter lower-case ASCII word is produced.
    EXPECT_TRUE(matches("[a-z]{6}", engine.generate_random_word()));
}

struct EmailCase {
    const char* name;
    const char* domain;
    const char* service;
    bool use_service;
    const char* pattern; // for the part after the word
};

class EmailUsername : public testing::TestWithParam<EmailCase> {};

TEST_P(EmailUsername, IsWordTagHexAndDomain) {
    const EmailCase& c = GetParam();
    PasswordEngine engine;
    engine.diceware_words = QStringList{"lunar"};
    // Kind 1 builds word, optional +tag, four hex digits, @ and domain. Domain and tag are
    // trimmed: a blank domain gives gmail.com, a leading @ is not doubled, and the tag is dropped
    // when blank or when use_service is false.
    const QString name = engine.generate_username(1, QString::fromUtf8(c.domain),
                                                  QString::fromUtf8(c.service), c.use_service);
    EXPECT_TRUE(matches(QStringLiteral("lunar") + QString::fromUtf8(c.pattern), name))
        << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Domains, EmailUsername,
    testing::Values(
        EmailCase{"default_domain", "", "", false, "[0-9a-f]{4}@gmail\\.com"},
        EmailCase{"blank_domain", "   ", "", false, "[0-9a-f]{4}@gmail\\.com"},
        EmailCase{"domain_keeps_case", " Example.ORG ", "", false, "[0-9a-f]{4}@Example\\.ORG"},
        EmailCase{"leading_at_kept_once", "@corp.io", "", false, "[0-9a-f]{4}@corp\\.io"},
        EmailCase{"tag", "corp.io", " Shop ", true, "\\+Shop[0-9a-f]{4}@corp\\.io"},
        EmailCase{"blank_tag_dropped", "corp.io", "  ", true, "[0-9a-f]{4}@corp\\.io"},
        EmailCase{"tag_unused_when_off", "corp.io", "shop", false, "[0-9a-f]{4}@corp\\.io"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Username, WordAndAliasForms) {
    PasswordEngine engine;
    engine.diceware_words = QStringList{"Lunar", "SOL"};
    // Kind 0 ignores domain and tag and gives the word in lower case.
    EXPECT_TRUE(matches("lunar|sol", engine.generate_username(0, "x.org", "tag", true)));

    QSet<int> forms;
    // 300 aliases make all three forms appear: words joined by '_' or '.', or a word followed by a
    // number from 100 to 999.
    for (int i = 0; i < 300; ++i) {
        const QString alias = engine.generate_username(2, {}, {}, false);
        if (matches("(lunar|sol)_(lunar|sol)", alias))
            forms.insert(0);
        else if (matches("(lunar|sol)\\.(lunar|sol)", alias))
            forms.insert(1);
        else if (matches("(lunar|sol)[1-9][0-9]{2}", alias))
            forms.insert(2);
        else {
            ADD_FAILURE() << alias.toStdString();
        }
    }
    EXPECT_EQ(forms.size(), 3u);
}

struct TokenCase {
    const char* name;
    int mode;
    int bytes;
    const char* pattern;
};

class ApiToken : public testing::TestWithParam<TokenCase> {};

TEST_P(ApiToken, HasTheFormOfItsKind) {
    const TokenCase& c = GetParam();
    PasswordEngine engine;
    const QString a = engine.generate_api_token(c.mode, c.bytes);
    EXPECT_TRUE(matches(QString::fromUtf8(c.pattern), a)) << a.toStdString();
    // Two tokens of one kind must differ; this is skipped for the empty result of an unknown kind.
    if (!a.isEmpty()) {
        EXPECT_NE(a, engine.generate_api_token(c.mode, c.bytes));
    }
}

// Kind 0 is URL-safe Base64 without padding, so 32 bytes (256 bits) need 43 six-bit characters.
// Kind 1 gives two hex digits per byte. Kind 2 ignores the byte count and yields a version-4 UUID.
// An unknown kind gives an empty string, matched by the empty anchored pattern.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ApiToken,
    testing::Values(TokenCase{"urlsafe_32", 0, 32, "[A-Za-z0-9_-]{43}"},
                    TokenCase{"urlsafe_16", 0, 16, "[A-Za-z0-9_-]{22}"},
                    TokenCase{"urlsafe_128", 0, 128, "[A-Za-z0-9_-]{171}"},
                    TokenCase{"hex_16", 1, 16, "[0-9a-f]{32}"},
                    TokenCase{
                        "uuid", 2, 99,
                        "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"},
                    TokenCase{"bearer_16", 3, 16, "Bearer [A-Za-z0-9_-]{22}"},
                    TokenCase{"unknown_kind", 7, 32, ""}),
    [](const auto& tc) { return std::string(tc.param.name); });

} // namespace
