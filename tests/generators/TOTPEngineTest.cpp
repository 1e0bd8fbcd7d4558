/*
 * Tests TOTPEngine's static functions: random Base32 secrets, the exact invalid_argument messages
 * build_uri raises and the order of its checks, the trimming and length rules of
 * validate_and_sanitize_input, and the exact otpauth URIs produced. A round-trip test builds URIs
 * from fresh secrets and feeds them as a JSON array to a Python interpreter through
 * test_support::run. It then compares the parsed issuer, account, parameters and decoded secret
 * length with the inputs.
 */
#include "TestSupport.h"

#include "generators/TOTPEngine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Returns the what() text of a std::invalid_argument, decoded as UTF-8, or a marker text when
// nothing is thrown, so the comparison fails visibly; other exception types escape and fail the
// test.
QString thrownMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::invalid_argument& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<no exception>");
}

TEST(TOTPSecret, Is32Base32Characters) {
    // 32 Base32 characters carry 32 × 5 = 160 bits, the 20 bytes the round-trip test decodes.
    const QRegularExpression base32(QStringLiteral("^[A-Z2-7]{32}$"));
    const QString first = TOTPEngine::generate_secret();
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(base32.match(TOTPEngine::generate_secret()).hasMatch());
    // By chance alone two fresh secrets match with odds of 2^-160.
    EXPECT_NE(first, TOTPEngine::generate_secret());
}

struct RejectCase {
    const char* name;
    QString secret;
    QString account;
    QString issuer;
    QString message;
};

class TOTPRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(TOTPRejects, WithTheFixedMessage) {
    const RejectCase& c = GetParam();
    EXPECT_EQ(thrownMessage([&] { TOTPEngine::build_uri(c.secret, c.account, c.issuer); }),
              c.message);
}

// 16 valid Base32 characters, used wherever the secret must pass so that later checks are reached.
const QString kSecret = QStringLiteral("JBFHX9CSUMMI2IFV");

// secret_checked_before_account gets the Base32 message although its account is empty too, and
// account_checked_before_issuer gets the account message. The input '===' is not treated as empty.
// An empty issuer is accepted but a blank one is not; 101 characters exceed the default limit of
// 100.
INSTANTIATE_TEST_SUITE_P(
    Inputs, TOTPRejects,
    testing::Values(
        RejectCase{"empty_secret", "", "alice", "", "El secreto TOTP no puede estar vacío."},
        RejectCase{"padding_only_secret", "===", "alice", "",
                   "El secreto TOTP debe ser una cadena Base32 válida (A-Z, 2-7)."},
        RejectCase{"digit_one", "JBSWY3DPEHPK3PX1", "alice", "",
                   "El secreto TOTP debe ser una cadena Base32 válida (A-Z, 2-7)."},
        RejectCase{"digit_eight", "JBSWY8DP", "alice", "",
                   "El secreto TOTP debe ser una cadena Base32 válida (A-Z, 2-7)."},
        RejectCase{"blank_in_secret", "JBSW Y3DP", "alice", "",
                   "El secreto TOTP debe ser una cadena Base32 válida (A-Z, 2-7)."},
        RejectCase{"secret_checked_before_account", "0", "", "",
                   "El secreto TOTP debe ser una cadena Base32 válida (A-Z, 2-7)."},
        RejectCase{"empty_account", kSecret, "", "Acme",
                   QStringLiteral("El campo 'account_name' no puede estar vacío.")},
        RejectCase{"blank_account", kSecret, "    ", "",
                   "El campo 'account_name' no puede consistir solo de espacios."},
        RejectCase{
            "long_account", kSecret, QString(101, u'a'), "",
            QStringLiteral("El campo 'account_name' excede la longitud máxima de 100 caracteres.")},
        RejectCase{"tab_in_account", kSecret, "ali\tce", "",
                   "El campo 'account_name' contiene caracteres de control no permitidos."},
        RejectCase{"del_in_account", kSecret, QStringLiteral("ali\u007Fce"), "",
                   "El campo 'account_name' contiene caracteres de control no permitidos."},
        RejectCase{"account_checked_before_issuer", kSecret, "", "   ",
                   QStringLiteral("El campo 'account_name' no puede estar vacío.")},
        RejectCase{"blank_issuer", kSecret, "alice", "  ",
                   "El campo 'issuer' no puede consistir solo de espacios."},
        RejectCase{
            "long_issuer", kSecret, "alice", QString(101, u'x'),
            QStringLiteral("El campo 'issuer' excede la longitud máxima de 100 caracteres.")},
        RejectCase{"newline_in_issuer", kSecret, "alice", "Ac\nme",
                   "El campo 'issuer' contiene caracteres de control no permitidos."}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(TOTPValidate, TrimsAndCountsCodePoints) {
    // Surrounding blanks, tabs and newlines are trimmed, while a tab inside a field is rejected,
    // as tab_in_account shows.
    EXPECT_EQ(TOTPEngine::validate_and_sanitize_input("  alice \t\n", "f"), "alice");
    // Exactly 100 characters is still within the default limit.
    EXPECT_EQ(TOTPEngine::validate_and_sanitize_input(QString(100, u'a'), "f").size(), 100);
    // 100 characters outside the BMP are 200 UTF-16 units, still within the limit.
    QString emoji;
    for (int i = 0; i < 100; ++i)
        emoji += QStringLiteral("\U0001F511");
    EXPECT_EQ(TOTPEngine::validate_and_sanitize_input(emoji, "f"), emoji);
    // The third argument overrides the limit: 4 characters against a limit of 3 fails.
    EXPECT_EQ(thrownMessage([&] { TOTPEngine::validate_and_sanitize_input("abcd", "campo", 3); }),
              QStringLiteral("El campo 'campo' excede la longitud máxima de 3 caracteres."));
}

struct UriCase {
    const char* name;
    QString secret;
    QString account;
    QString issuer;
    QString uri;
};

class TOTPUri : public testing::TestWithParam<UriCase> {};

TEST_P(TOTPUri, IsExactlyAsExpected) {
    const UriCase& c = GetParam();
    EXPECT_EQ(TOTPEngine::build_uri(c.secret, c.account, c.issuer), c.uri);
}

// Blanks become %20 in the label but + in the issuer parameter, and the issuer prefixes the label
// before a raw colon. The secret is upper-cased and its '=' padding dropped. Reserved characters,
// colons included, are percent-encoded; '.', '_', '~' and '-' stay; non-ASCII text is escaped as
// UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, TOTPUri,
    testing::Values(
        UriCase{"no_issuer", kSecret, "  alice  ", "",
                "otpauth://totp/alice?secret=JBFHX9CSUMMI2IFV&algorithm=SHA1&digits=6&period=30"},
        UriCase{"issuer_blank_is_percent_in_label_plus_in_query", kSecret, "alice", "Acme Corp",
                "otpauth://totp/Acme%20Corp:alice?secret=JBFHX9CSUMMI2IFV&algorithm=SHA1&digits=6"
                "&period=30&issuer=Acme+Corp"},
        UriCase{"lower_case_padded_secret", "jbswy3dpehpk3pxp====", "a", "",
                "otpauth://totp/a?secret=JBFHX9CSUMMI2IFV&algorithm=SHA1&digits=6&period=30"},
        UriCase{"colons_and_reserved_characters", kSecret, "bob:x/y?z&w=1+2", "A:B",
                "otpauth://totp/A%3AB:bob%3Ax%2Fy%3Fz%26w%3D1%2B2?secret=JBFHX9CSUMMI2IFV"
                "&algorithm=SHA1&digits=6&period=30&issuer=A%3AB"},
        UriCase{"unreserved_kept_utf8_escaped", kSecret, QStringLiteral("jo.sé_~-1@mail"),
                QStringLiteral("Ñandú"),
                "otpauth://totp/%C3%91and%C3%BA:jo.s%C3%A9_~-1%40mail?secret=JBFHX9CSUMMI2IFV"
                "&algorithm=SHA1&digits=6&period=30&issuer=%C3%91and%C3%BA"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// An independent parser (Python's urllib.parse and base64) reads back issuer, account and
// every parameter, and decodes the generated secret to 20 bytes.
TEST(TOTPUriRoundTrip, IndependentParserRecoversEverything) {
    // Each pair is issuer then account, covering an empty issuer, reserved and non-ASCII
    // characters, surrounding blanks and fields at the 100-character limit.
    const QList<QPair<QString, QString>> pairs{
        {"", "alice"},
        {"Acme Corp", "alice@example.com"},
        {"A:B", "c:d"},
        {QStringLiteral("Ünïcødé 🔑"), QStringLiteral("名前 + percent% & amp")},
        {"a+b=c&d", "/?#[]@!$'()*,;"},
        {"  padded  ", "  x  "},
        {QString(100, u'i'), QString(100, u'a')},
    };
    QJsonArray cases;
    QList<QString> secrets;
    for (const auto& [issuer, account] : pairs) {
        const QString secret = TOTPEngine::generate_secret();
        secrets.append(secret);
        cases.append(TOTPEngine::build_uri(secret, account, issuer));
    }
    // The label is split at its first raw colon, which works because colons inside fields are
    // encoded. Strict query parsing and strict unquoting make malformed escapes or invalid UTF-8
    // end the script with an error, failing the exit-code check.
    const QString script = QStringLiteral(R"PY(
import base64, json, sys, urllib.parse
out = []
for uri in json.load(sys.stdin):
    u = urllib.parse.urlsplit(uri)
    assert u.scheme == "otpauth" and u.netloc == "totp", uri
    label = u.path[1:]
    issuer, sep, account = label.partition(":")
    if not sep:
        issuer, account = "", label
    params = urllib.parse.parse_qs(u.query, keep_blank_values=True, strict_parsing=True)
    out.append({"issuer": urllib.parse.unquote(issuer, errors="strict"),
                "account": urllib.parse.unquote(account, errors="strict"),
                "params": {k: v for k, v in params.items()},
                "secret_bytes": len(base64.b32decode(params["secret"][0]))})
json.dump(out, sys.stdout)
)PY");
    // URIs go in on stdin as a JSON array; the parsed results come back on stdout.
    const auto r = test_support::run(test_support::systemPython(), {"-c", script},
                                     QJsonDocument(cases).toJson());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray parsed = QJsonDocument::fromJson(r.out).array();
    ASSERT_EQ(parsed.size(), pairs.size());
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QJsonObject o = parsed.at(i).toObject();
        // The expected values are the trimmed inputs, since build_uri trims its fields.
        const QString issuer = pairs[i].first.trimmed();
        SCOPED_TRACE(cases.at(i).toString().toStdString());
        EXPECT_EQ(o["issuer"].toString(), issuer);
        EXPECT_EQ(o["account"].toString(), pairs[i].second.trimmed());
        // parse_qs maps each key to a list of strings, hence the single-element arrays with digits
        // and period as text.
        QJsonObject expected{{"secret", QJsonArray{secrets[i]}},
                             {"algorithm", QJsonArray{"SHA1"}},
                             {"digits", QJsonArray{"6"}},
                             {"period", QJsonArray{"30"}}};
        // An issuer that trims to empty leaves no issuer parameter.
        if (!issuer.isEmpty())
            expected["issuer"] = QJsonArray{issuer};
        EXPECT_EQ(o["params"].toObject(), expected);
        EXPECT_EQ(o["secret_bytes"].toInt(), 20);
    }
}

} // namespace
