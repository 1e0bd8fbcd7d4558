// Fernet tokens checked against Debian's python3-cryptography in both directions, and
// every way a token can be wrong.
#include "ProtectionTestSupport.h"

#include "TestSupport.h"
#include "settings/Fernet.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using protection_test::runPeer;

namespace {

// A fixed key and texts around the block size (padding edge cases) and non-ASCII.
const QByteArray kKey = "cw_0x689RpI-jtRR7oE8h_eQsKImvJapLeSbXpwF4e4=";
// Padding always adds 1 to 16 bytes, so 15 bytes encrypt to one block while 16 and 17 bytes need
// two. The last text has multi-byte UTF-8.
const QStringList kTexts = {QString(),        QStringLiteral("a"),
                            QString(15, 'x'), QString(16, 'y'),
                            QString(17, 'z'), QStringLiteral("palabra ñandú 🔐\nsegunda línea")};

// Our tokens, made at a fixed time, are decrypted by the peer, and the peer's tokens are decrypted
// by us, for every text.
TEST(Fernet, TokensInteroperateWithTheReferenceImplementation) {
    const Fernet fernet(kKey);
    QJsonArray ours;
    for (const QString& t : kTexts)
        ours.append(QString::fromLatin1(fernet.encrypt_at_time(t.toUtf8(), 1234567890)));
    QJsonArray texts;
    for (const QString& t : kTexts)
        texts.append(t);

    const QJsonObject peer = runPeer("fernet", QJsonObject{{"key", QString::fromLatin1(kKey)},
                                                           {"decrypt", ours},
                                                           {"encrypt", texts}})
                                 .toObject();
    const QJsonArray plain = peer.value("plain").toArray();
    const QJsonArray theirs = peer.value("tokens").toArray();
    // Sizes are asserted first so the loop never indexes past the peer's arrays.
    ASSERT_EQ(plain.size(), kTexts.size());
    ASSERT_EQ(theirs.size(), kTexts.size());
    for (qsizetype i = 0; i < kTexts.size(); ++i) {
        EXPECT_EQ(plain.at(i).toString(), kTexts.at(i));
        // The peer reads back the time our tokens were made with.
        EXPECT_EQ(peer.value("timestamps").toArray().at(i).toInteger(), 1234567890);
        const QByteArray token = theirs.at(i).toString().toLatin1();
        EXPECT_EQ(QString::fromUtf8(fernet.decrypt(token)), kTexts.at(i));
        // The peer's tokens are expected to carry 1700000000, a time different from ours, so each
        // direction's timestamp is checked on its own.
        EXPECT_EQ(fernet.extract_timestamp(token), 1700000000u);
    }
}

// Same key, text and time, so the tokens can only differ by their IV.
TEST(Fernet, FreshIvForEveryToken) {
    const Fernet fernet(Fernet::generate_key());
    EXPECT_NE(fernet.encrypt_at_time("same", 1), fernet.encrypt_at_time("same", 1));
}

// 32 bytes in base64 take 44 characters ending in one '='. The URL-safe alphabet has no '+' or
// '/'.
TEST(Fernet, GeneratedKeysAre44UrlSafeCharacters) {
    const QByteArray key = Fernet::generate_key();
    EXPECT_EQ(key.size(), 44);
    EXPECT_TRUE(key.endsWith('='));
    EXPECT_FALSE(key.contains('+') || key.contains('/'));
    EXPECT_NE(key, Fernet::generate_key());
}

struct BadKey {
    const char* name;
    QByteArray key;
};

class FernetBadKey : public ::testing::TestWithParam<BadKey> {};

// Any bad key must make the constructor throw std::invalid_argument with exactly this message.
TEST_P(FernetBadKey, IsRefusedWithTheStandardMessage) {
    try {
        Fernet f(GetParam().key);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Fernet key must be 32 url-safe base64-encoded bytes.");
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, FernetBadKey,
                         ::testing::Values(BadKey{"Empty", ""},
                                           BadKey{"ThirtyOneBytes", kKey.left(40) + "AA=="},
                                           BadKey{"ThirtyThreeBytes", kKey.left(43) + "AAAA"},
                                           BadKey{"MissingPadding", kKey.left(43)},
                                           BadKey{"Text", "not a key at all"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Each case spoils a valid token in one way.
struct BadToken {
    const char* name;
    // The function receives the decoded token bytes, and its result is base64url-encoded again
    // before decryption.
    QByteArray (*spoil)(const QByteArray& raw); // on the decoded token bytes
};

// Takes the bytes by value and flips the lowest bit of one byte.
QByteArray flipAt(QByteArray raw, qsizetype index) {
    raw[index] = static_cast<char>(raw[index] ^ 0x01);
    return raw;
}

// Offsets follow the Fernet layout: version at 0, timestamp at 1 to 8, IV at 9 to 24, ciphertext
// from 25, and the HMAC in the last 32 bytes. "OnlyHeader" keeps just the version and timestamp.
const BadToken kBadTokens[] = {
    {"Version", [](const QByteArray& r) { return flipAt(r, 0); }},
    {"Timestamp", [](const QByteArray& r) { return flipAt(r, 5); }},
    {"Iv", [](const QByteArray& r) { return flipAt(r, 12); }},
    {"Ciphertext", [](const QByteArray& r) { return flipAt(r, 30); }},
    {"Mac", [](const QByteArray& r) { return flipAt(r, r.size() - 1); }},
    {"Truncated", [](const QByteArray& r) { return r.left(r.size() - 1); }},
    {"OnlyHeader", [](const QByteArray& r) { return r.left(9); }},
    {"Empty", [](const QByteArray&) { return QByteArray(); }},
};

class FernetBadToken : public ::testing::TestWithParam<BadToken> {};

TEST_P(FernetBadToken, IsInvalid) {
    const Fernet fernet(kKey);
    // The 24-byte secret pads to 32 bytes, so offset 30 lies inside the ciphertext.
    const QByteArray raw = QByteArray::fromBase64(fernet.encrypt("a secret of two blocks!!"),
                                                  QByteArray::Base64UrlEncoding);
    const QByteArray spoilt = GetParam().spoil(raw).toBase64(QByteArray::Base64UrlEncoding);
    EXPECT_THROW(fernet.decrypt(spoilt), InvalidToken);
}

INSTANTIATE_TEST_SUITE_P(Tokens, FernetBadToken, ::testing::ValuesIn(kBadTokens),
                         [](const auto& p) { return std::string(p.param.name); });

// A token from another key fails, and so does text that is not base64url.
TEST(Fernet, WrongKeyAndNonTokenTextAreInvalid) {
    const QByteArray token = Fernet(kKey).encrypt("x");
    EXPECT_THROW(Fernet(Fernet::generate_key()).decrypt(token), InvalidToken);
    EXPECT_THROW(Fernet(kKey).decrypt("%%%%"), InvalidToken);
}

// Made at 1000 with a 100 s ttl: 1100 is still valid and 1101 is not. A token up to 60 s in the
// future (940) is accepted, but 939 is not.
TEST(Fernet, TimeToLive) {
    const Fernet fernet(kKey);
    const QByteArray token = fernet.encrypt_at_time("x", 1000);
    EXPECT_EQ(fernet.decrypt_at_time(token, 100, 1100), "x");
    EXPECT_THROW(fernet.decrypt_at_time(token, 100, 1101), InvalidToken);
    EXPECT_EQ(fernet.decrypt_at_time(token, 100, 940), "x"); // clock skew up to 60 s
    EXPECT_THROW(fernet.decrypt_at_time(token, 100, 939), InvalidToken);
}

} // namespace

namespace {

// The build enciphers each word list under a key it does not keep, so the tokens can only
// be checked for their form: a Fernet token whose ciphertext is the padded list.
TEST(ShippedWordLists, AreFernetTokensOfTheLists) {
    // Runs once for each shipped language.
    for (const QString code : {"en", "es", "pt"}) {
        QFile list(test_support::buildDir() + "/resources/dic/diceware_" + code + ".txt");
        QFile token(test_support::buildDir() + "/resources/diceware/diceware_" + code + ".enc");
        if (!list.exists())
            GTEST_SKIP() << "no word lists in this tree";
        ASSERT_TRUE(list.open(QIODevice::ReadOnly) && token.open(QIODevice::ReadOnly))
            << code.toStdString();
        // With AbortOnBase64DecodingErrors, invalid text decodes to nothing and fails the size
        // check below.
        const QByteArray raw =
            QByteArray::fromBase64(token.readAll(), QByteArray::Base64UrlEncoding |
                                                        QByteArray::AbortOnBase64DecodingErrors);
        // Padding always adds a block fraction: a 100-byte list pads to (6 + 1) × 16 = 112, and a
        // 96-byte list also pads to 112.
        const qsizetype padded = (list.size() / 16 + 1) * 16;
        // Version, timestamp, IV, padded ciphertext and HMAC.
        ASSERT_EQ(raw.size(), 1 + 8 + 16 + padded + 32) << code.toStdString();
        EXPECT_EQ(static_cast<unsigned char>(raw.at(0)), 0x80);
    }
}

} // namespace
