// Vault documents: the exact serialisation, interoperability with an independent
// implementation of the format (Python cryptography + argon2-cffi) in both directions,
// and the refusal of damaged, altered or hostile documents.
#include "ProtectionTestSupport.h"

#include "common/SecureRandom.h"
#include "crypto_vault/VaultExporter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using protection_test::LogCapture;
using protection_test::runPeer;

namespace {

// The non-ASCII letter and the emoji outside the Basic Multilingual Plane make both
// implementations agree on the password's UTF-8 bytes.
const QString kPassword = QStringLiteral("correct horse ñ 🐎");
// A leading byte-order mark, non-ASCII letters, an emoji, quotes and control characters.
const QString kText = QStringLiteral("\uFEFFÑandú “bóveda” 🔐 \"quoted\"\n\ttab\r\nend");

// Invalid or non-object JSON gives an empty object, so every member then reads as missing.
QJsonObject parse(const QString& document) {
    return QJsonDocument::fromJson(document.toUtf8()).object();
}

// The parameter true selects Argon2id and false selects PBKDF2.
class VaultExportTest : public ::testing::TestWithParam<bool> {};

TEST_P(VaultExportTest, WritesTheCanonicalDocumentThatBothImplementationsOpen) {
    const bool argon2 = GetParam();
    const QString doc = VaultExporter().export_vault(kText, kPassword, argon2);

    const QString params =
        argon2
            ? QStringLiteral(
                  R"("kdf": "argon2id", "kdf_params": {"time_cost": 5, "memory_cost": 262144, "parallelism": 4})")
            : QStringLiteral(R"("kdf": "pbkdf2-sha256", "kdf_params": {"iterations": 1000000})");
    // Anchored at both ends with a fixed member order and spacing. 22 Base64 characters plus == is
    // a 16-byte salt, and 16 characters with no padding is a 12-byte nonce.
    const QRegularExpression shape(
        "^\\{" + QRegularExpression::escape(params) +
        R"(, "salt": "[A-Za-z0-9+/]{22}==", "nonce": "[A-Za-z0-9+/]{16}", "ciphertext": "[A-Za-z0-9+/]+={0,2}"\}$)");
    EXPECT_TRUE(shape.match(doc).hasMatch()) << doc.toStdString();

    // The independent reader opens it, and re-serialising it with Python's json module
    // gives back the very same bytes.
    const QJsonObject peer =
        runPeer("read", QJsonObject{{"document", doc}, {"password", kPassword}}).toObject();
    EXPECT_EQ(peer.value("text").toString(), kText);
    EXPECT_TRUE(peer.value("canonical").toBool());

    EXPECT_EQ(VaultExporter().import_vault(doc, kPassword), kText);
}

INSTANTIATE_TEST_SUITE_P(Kdf, VaultExportTest, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Argon2id" : "Pbkdf2"; });

TEST(VaultExport, EveryDocumentHasFreshSaltNonceAndCiphertext) {
    const VaultExporter vault;
    const QJsonObject a = parse(vault.export_vault(kText, kPassword, false));
    const QJsonObject b = parse(vault.export_vault(kText, kPassword, false));
    // Same text and password, yet random salt and nonce must make all three members differ.
    for (const char* member : {"salt", "nonce", "ciphertext"})
        EXPECT_NE(a.value(member), b.value(member)) << member;
}

TEST(VaultExport, EmptyTextIsTheTagAlone) {
    const VaultExporter vault;
    const QString doc = vault.export_vault(QString(), kPassword, false);
    // 24 Base64 characters decode to 16 bytes: with no plaintext, only the authentication tag is
    // left.
    EXPECT_EQ(parse(doc).value("ciphertext").toString().size(), 24);
    const auto text = vault.import_vault(doc, kPassword);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->isEmpty());
}

TEST(VaultExport, FailingRandomSourceIsLoggedAndPassedOn) {
    LogCapture log;
    // A source that always fails makes the random draw throw. The source is reset afterwards so
    // later tests get real randomness.
    SecureRandom::setSourceForTesting([](void*, std::size_t) { return false; });
    EXPECT_THROW(VaultExporter().export_vault(kText, kPassword, false), std::system_error);
    SecureRandom::setSourceForTesting(nullptr);
    // The failure is logged once at critical level as well as thrown.
    EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("Fallo al cifrar bóveda: ")), 1);
}

// ---- Documents written by the independent implementation ----

QJsonObject argon2Derive(int t, int m, int p) {
    // derive tells the peer which derivation it really uses, separately from what the document
    // records.
    return {{"type", "argon2id"}, {"time_cost", t}, {"memory_cost", m}, {"parallelism", p}};
}
QJsonObject pbkdf2Derive(int iterations) {
    return {{"type", "pbkdf2"}, {"iterations", iterations}};
}

// What the peer writes: the "kdf" member, the key it really derives, the kdf_params it
// records (absent when null) and extras.
struct PeerDoc {
    const char* name;
    QString kdf;
    QJsonObject derive;
    QJsonValue kdfParams;
    QJsonObject extra = {};
    bool noisyBase64 = false;
};

// doc() matches names to the peer's output by index, so the order of entries matters.
const PeerDoc kPeerDocs[] = {
    {"Argon2idSmall", "argon2id", argon2Derive(2, 1024, 2),
     QJsonObject{{"time_cost", 2}, {"memory_cost", 1024}, {"parallelism", 2}}},
    {"Pbkdf2Small", "pbkdf2-sha256", pbkdf2Derive(1000), QJsonObject{{"iterations", 1000}}},
    {"Argon2idDefaults", "argon2id", argon2Derive(3, 65536, 4), QJsonValue::Null},
    {"Pbkdf2Defaults", "pbkdf2-sha256", pbkdf2Derive(600000), QJsonValue::Null},
    // Only the exact "argon2id" selects Argon2; anything else means PBKDF2.
    {"KdfInOtherCaseIsPbkdf2", "Argon2id", pbkdf2Derive(1000), QJsonObject{{"iterations", 1000}}},
    {"UnknownKdfIsPbkdf2", "scrypt", pbkdf2Derive(1000), QJsonObject{{"iterations", 1000}}},
    {"ExtraMembersIgnored", "pbkdf2-sha256", pbkdf2Derive(1000),
     QJsonObject{{"iterations", 1000}, {"note", "x"}},
     QJsonObject{{"version", 2}, {"comment", "from elsewhere"}}},
    {"NonAlphabetCharactersSkipped",
     "pbkdf2-sha256",
     pbkdf2Derive(1000),
     QJsonObject{{"iterations", 1000}},
     {},
     true},
};

class PeerDocuments : public ::testing::Test {
protected:
    // Every order goes to the peer in one Python run, and its documents are appended to the shared
    // static list.
    static void SetUpTestSuite() {
        QJsonArray orders;
        for (const PeerDoc& d : kPeerDocs) {
            QJsonObject order{{"password", kPassword}, {"text", kText},
                              {"kdf", d.kdf},          {"derive", d.derive},
                              {"extra", d.extra},      {"noisy_base64", d.noisyBase64}};
            // An absent kdf_params is left out of the order instead of being sent as null.
            if (!d.kdfParams.isNull())
                order.insert("kdf_params", d.kdfParams);
            orders.append(order);
        }
        const QJsonArray docs = runPeer("write", orders).toArray();
        for (const auto& doc : docs)
            s_docs.append(doc.toString());
    }
    static QString doc(const char* name) {
        // The size check covers the peer returning fewer documents than were ordered.
        for (std::size_t i = 0; i < std::size(kPeerDocs); ++i) {
            if (qstrcmp(kPeerDocs[i].name, name) == 0 && i < std::size_t(s_docs.size()))
                return s_docs.at(qsizetype(i));
        }
        // An unknown name fails the test but returns an empty string so the caller can carry on.
        ADD_FAILURE() << "no peer document " << name;
        return {};
    }
    static inline QStringList s_docs;
};

class PeerDocumentOpens : public PeerDocuments, public ::testing::WithParamInterface<PeerDoc> {};

TEST_P(PeerDocumentOpens, WithTheMasterPassword) {
    LogCapture log;
    EXPECT_EQ(VaultExporter().import_vault(doc(GetParam().name), kPassword), kText);
    EXPECT_TRUE(log.records().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Vault, PeerDocumentOpens, ::testing::ValuesIn(kPeerDocs),
                         [](const auto& p) { return std::string(p.param.name); });

// A document that must not open: which peer document it starts from and how it is spoilt.
struct BadDoc {
    const char* name;
    const char* base;
    std::function<QString(QString)> spoil;
    QString password = kPassword;
};

// An undefined value removes the member, and any other value inserts or replaces it. The result is
// compact JSON in QJsonObject's sorted key order, not the peer's layout.
QString setMember(const QString& doc, const QString& member, const QJsonValue& value) {
    QJsonObject o = parse(doc);
    if (value.isUndefined())
        o.remove(member);
    else
        o.insert(member, value);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Replaces one character inside a Base64 member by another letter of the alphabet.
std::function<QString(QString)> alter(const QString& member) {
    return [member](const QString& doc) {
        QString value = parse(doc).value(member).toString();
        // Swaps the fourth character between A and another letter, so the value stays valid Base64
        // of the same length but decodes to different bytes.
        value[3] = value[3] == 'A' ? 'B' : 'A';
        return setMember(doc, member, value);
    };
}

std::function<QString(QString)> params(const QJsonValue& kdfParams) {
    return [kdfParams](const QString& doc) { return setMember(doc, "kdf_params", kdfParams); };
}

std::function<QString(QString)> member(const QString& name, const QJsonValue& value) {
    return [name, value](const QString& doc) { return setMember(doc, name, value); };
}

std::function<QString(QString)> text(const QString& replacement) {
    // Ignores the document and returns fixed text, for inputs that are not vault documents at all.
    return [replacement](const QString&) { return replacement; };
}

// Same values as Argon2idSmall, so argon2With changes exactly one parameter.
const QJsonObject kGoodArgon2{{"time_cost", 2}, {"memory_cost", 1024}, {"parallelism", 2}};
QJsonObject argon2With(const char* name, const QJsonValue& value) {
    QJsonObject o = kGoodArgon2;
    o.insert(name, value);
    return o;
}

const BadDoc kBadDocs[] = {
    {"WrongPassword", "Argon2idSmall", [](QString d) { return d; }, "correct horse n 🐎"},
    {"AlteredCiphertext", "Argon2idSmall", alter("ciphertext")},
    {"AlteredNonce", "Argon2idSmall", alter("nonce")},
    {"AlteredSalt", "Argon2idSmall", alter("salt")},
    {"CiphertextShorterThanTag", "Pbkdf2Small", member("ciphertext", "AAAAAAAA")},
    {"SaltWithoutPadding", "Pbkdf2Small", member("salt", "AAAAAAAAAAAAAAAAAAAAAA")},
    {"SaltNotAscii", "Pbkdf2Small", member("salt", "AAAAAAAAAAAAAAAAAAAAAAé=")},
    {"SaltNotString", "Pbkdf2Small", member("salt", 16)},
    {"MissingSalt", "Pbkdf2Small", member("salt", QJsonValue::Undefined)},
    {"MissingCiphertext", "Pbkdf2Small", member("ciphertext", QJsonValue::Undefined)},
    {"MissingKdf", "Pbkdf2Small", member("kdf", QJsonValue::Undefined)},
    {"KdfParamsNotObject", "Pbkdf2Small", params(1000)},
    {"NotJson", "Pbkdf2Small", text("kdf=argon2id")},
    {"JsonArray", "Pbkdf2Small", text("[1, 2, 3]")},
    {"Empty", "Pbkdf2Small", text("")},
    // Parameters that would exhaust memory or run for hours, and values that are no
    // usable integers: refused before any work is done.
    {"MemoryAbove4GiB", "Argon2idSmall", params(argon2With("memory_cost", 4194305))},
    {"MemoryHuge", "Argon2idSmall", params(argon2With("memory_cost", 1e15))},
    {"TimeCostAbove64", "Argon2idSmall", params(argon2With("time_cost", 65))},
    {"TimeCostHuge", "Argon2idSmall", params(argon2With("time_cost", 4294967296.0))},
    {"ParallelismZero", "Argon2idSmall", params(argon2With("parallelism", 0))},
    {"ParallelismAbove64", "Argon2idSmall", params(argon2With("parallelism", 65))},
    {"NegativeMemory", "Argon2idSmall", params(argon2With("memory_cost", -1024))},
    {"FractionalTimeCost", "Argon2idSmall", params(argon2With("time_cost", 2.5))},
    {"TimeCostAsString", "Argon2idSmall", params(argon2With("time_cost", "2"))},
    {"TimeCostAsBool", "Argon2idSmall", params(argon2With("time_cost", true))},
    {"TimeCostNull", "Argon2idSmall", params(argon2With("time_cost", QJsonValue::Null))},
    {"IterationsZero", "Pbkdf2Small", params(QJsonObject{{"iterations", 0}})},
    {"IterationsAbove100M", "Pbkdf2Small", params(QJsonObject{{"iterations", 100000001}})},
    {"IterationsNegative", "Pbkdf2Small", params(QJsonObject{{"iterations", -5}})},
};

class BadDocumentRefused : public PeerDocuments, public ::testing::WithParamInterface<BadDoc> {};

TEST_P(BadDocumentRefused, NoValueAndOneWarning) {
    const BadDoc& bad = GetParam();
    // The document is spoilt before capture starts, so only the import's log is counted.
    const QString spoilt = bad.spoil(doc(bad.base));
    LogCapture log;
    EXPECT_EQ(VaultExporter().import_vault(spoilt, bad.password), std::nullopt);
    EXPECT_EQ(log.records().size(), 1);
    // Every refusal, from non-JSON text to failed authentication, shows up as the same single
    // warning.
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("Fallo al descifrar bóveda: ")), 1);
}

INSTANTIATE_TEST_SUITE_P(Vault, BadDocumentRefused, ::testing::ValuesIn(kBadDocs),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PeerDocuments, ParametersOfTheOtherFunctionAreIgnored) {
    // A PBKDF2 document may carry Argon2 members of any value; they play no part.
    const QString d =
        setMember(doc("Pbkdf2Small"), "kdf_params",
                  QJsonObject{{"iterations", 1000}, {"memory_cost", 1e18}, {"time_cost", "x"}});
    EXPECT_EQ(VaultExporter().import_vault(d, kPassword), kText);
}

TEST_F(PeerDocuments, PlaintextThatIsNotUtf8IsRefused) {
    // The peer encrypts the bytes ED A0 80 (an encoded surrogate, not UTF-8), given as
    // Latin-1 characters.
    const QJsonArray docs =
        runPeer("write", QJsonArray{QJsonObject{{"password", kPassword},
                                                {"text", QString::fromLatin1("\xed\xa0\x80")},
                                                {"kdf", "pbkdf2-sha256"},
                                                {"derive", pbkdf2Derive(1000)},
                                                {"kdf_params", QJsonObject{{"iterations", 1000}}},
                                                {"raw_text_latin1", true}}})
            .toArray();
    ASSERT_EQ(docs.size(), 1);
    LogCapture log;
    // Password and parameters are valid, so the refusal can only come from the plaintext failing
    // to decode as UTF-8.
    EXPECT_EQ(VaultExporter().import_vault(docs.at(0).toString(), kPassword), std::nullopt);
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("Fallo al descifrar bóveda: ")), 1);
}

} // namespace
