// Drives the real vellinor-cli binary through the generator sub-commands.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the built vellinor-cli executable as a child process through test_support::run and checks
// the stdout, stderr and exit status of the password, passphrase, username, token, totp and
// presets commands. Each Cli test points XDG_CONFIG_HOME at its own temporary directory in SetUp
// and puts the old value back in TearDown, so storeLanguage can plant an interface language before
// run is called. Output is split with lines, and each line is checked against a whole-string
// regular expression with matches. The parameterized CliErrors suite covers failures, and each one
// must give an exact exit code, empty stdout and a single stderr line.
QString cliPath() {
    return test_support::buildDir() + "/vellinor-cli";
}

// Splits UTF-8 output on newlines and drops only the empty piece left after a final newline. For
// example, "a\nb\n" gives ["a", "b"], empty output gives an empty list, and blank lines in the
// middle are kept.
QStringList lines(const QByteArray& out) {
    QStringList result = QString::fromUtf8(out).split('\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

// anchoredPattern makes the pattern match the whole text rather than a substring, so a pattern
// such as "[0-9]{32}" also fixes the length.
bool matches(const QString& pattern, const QString& text) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

// Reads the word list for the language code from the build tree into a set. If the file cannot be
// opened, the test is marked failed and the set comes back empty.
QSet<QString> wordList(const QString& code) {
    QFile f(test_support::buildDir() + "/resources/dic/diceware_" + code + ".txt");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    // Without this, a leading byte order mark would stay on the first word and that word would
    // never match.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QSet<QString> words;
    // trimmed removes a carriage return left by CRLF line ends, and SkipEmptyParts ignores blank
    // lines.
    for (const QString& w : text.split('\n', Qt::SkipEmptyParts))
        words.insert(w.trimmed());
    return words;
}

// Each test gets a configuration directory of its own, so that the stored interface
// language is known.
class Cli : public testing::Test {
protected:
    QTemporaryDir config;
    QByteArray previousConfig;

    void SetUp() override {
        // The old value is saved before overwriting so that TearDown can restore it for later
        // tests in the same process.
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", previousConfig); }

    // Writes an INI file in the Vellinor folder of the per-test config directory, with a General
    // section holding the language code. It must run before the CLI is started. If the open fails,
    // ASSERT_TRUE returns early and nothing is written.
    void storeLanguage(const QString& code) {
        QDir(config.path()).mkpath("Vellinor");
        QFile f(config.filePath("Vellinor/VellinorApp.conf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nlanguage=" + code.toUtf8() + "\n");
    }

    test_support::ProcessResult run(const QStringList& args, const QByteArray& input = {}) {
        return test_support::run(cliPath(), args, input);
    }
};

TEST_F(Cli, PasswordDefaultsAreThoseOfTheTab) {
    const auto r = run({"password", "--count", "200"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList pws = lines(r.out);
    ASSERT_EQ(pws.size(), 200);
    // The symbol set is escaped so that characters such as ], - and ^ stay literal inside the
    // bracket classes built below.
    const QString sym = QRegularExpression::escape("!@#$%^&*()-=_+[]{}|;:',.<>?/~`");
    bool sawAmbiguous = false;
    for (const QString& pw : pws) {
        // These are the defaults this test requires: 14 characters drawn from all four classes,
        // with at least one digit and one symbol in each password.
        ASSERT_TRUE(matches("[A-Za-z0-9" + sym + "]{14}", pw)) << pw.toStdString();
        EXPECT_TRUE(matches(".*[0-9].*", pw) && matches(".*[" + sym + "].*", pw))
            << pw.toStdString();
        // Any single password may lack all of l, 1, I, 0 and O, so the check runs across all 200.
        // Finding one such character shows that ambiguous characters are allowed by default.
        sawAmbiguous = sawAmbiguous || matches(".*[l1I0O].*", pw);
    }
    EXPECT_TRUE(sawAmbiguous);
}

TEST_F(Cli, PasswordOptions) {
    // The --count=50 form shows that option=value is parsed the same way as two separate
    // arguments.
    auto r = run({"password", "--length", "30", "--min-digits", "10", "--no-upper", "--no-symbols",
                  "--avoid-ambiguous", "--count=50"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const QString& pw : lines(r.out)) {
        // The class leaves out upper case, symbols and lowercase l, and the ten required digits
        // must fit within 30 characters.
        ASSERT_TRUE(matches("[a-km-z0-9]{30}", pw)) << pw.toStdString();
        EXPECT_GE(pw.count(QRegularExpression("[0-9]")), 10);
    }
    // Unlike --length, --avoid-ambiguous may be combined with a preset. The NIST preset gives 15
    // letters, here with I, O and l removed.
    r = run({"password", "--preset", "NIST 800-63B", "--avoid-ambiguous", "--count", "50"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const QString& pw : lines(r.out))
        EXPECT_TRUE(matches("[A-HJ-NP-Za-km-z]{15}", pw)) << pw.toStdString();
}

// A preset is clamped like the preset panel does: length 5 to 128, minimums 0 to 20, and
// the length raised to hold both minimums.
TEST_F(Cli, PresetValuesAreClampedToTheTabRanges) {
    // The binary is copied next to its own resources tree so that it reads this rules file instead
    // of the shipped one.
    QTemporaryDir app;
    ASSERT_TRUE(QFile::copy(cliPath(), app.filePath("vellinor-cli")));
    QDir(app.path()).mkpath("resources");
    QFile rules(app.filePath("resources/compliance_rules.json"));
    ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
    rules.write(R"({
      "Huge": {"length": 200, "upper": true, "lower": true, "nums": true, "syms": true, "min_n": 1, "min_s": 1},
      "Tiny": {"length": 3, "upper": false, "lower": true, "nums": false, "syms": false, "min_n": 0, "min_s": 0},
      "Digits": {"length": 10, "upper": false, "lower": true, "nums": true, "syms": true, "min_n": 30, "min_s": 5},
      "Negative": {"length": 12, "upper": true, "lower": false, "nums": true, "syms": false, "min_n": -4, "min_s": 0}
    })");
    rules.close();
    const struct {
        const char* preset;
        int length;
        int minDigits;
    } cases[] = {{"Huge", 128, 1}, {"Tiny", 5, 0}, {"Digits", 25, 20}, {"Negative", 12, 0}};
    for (const auto& c : cases) {
        const auto r = test_support::run(app.filePath("vellinor-cli"),
                                         {"password", "--preset", c.preset, "--count", "20"});
        ASSERT_EQ(r.exitCode, 0) << c.preset << ": " << r.err.toStdString();
        for (const QString& pw : lines(r.out)) {
            EXPECT_EQ(pw.size(), c.length) << c.preset;
            EXPECT_GE(pw.count(QRegularExpression("[0-9]")), c.minDigits) << c.preset;
        }
    }
    // The listing keeps the file order and shows the raw length 200, so clamping happens when
    // generating, not when listing.
    const auto listed = test_support::run(app.filePath("vellinor-cli"), {"presets"});
    EXPECT_EQ(lines(listed.out).size(), 4);
    EXPECT_TRUE(lines(listed.out).first().startsWith("Huge\t200\t"));
}

TEST_F(Cli, PassphraseUsesTheListOfTheLanguage) {
    // No --lang is given, so the language comes from the stored configuration. The default is six
    // words joined by hyphens.
    storeLanguage("pt");
    auto r = run({"passphrase", "--count", "20"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QSet<QString> pt = wordList("pt");
    for (const QString& phrase : lines(r.out)) {
        const QStringList words = phrase.split('-');
        ASSERT_EQ(words.size(), 6) << phrase.toStdString();
        for (const QString& w : words)
            EXPECT_TRUE(pt.contains(w)) << w.toStdString();
    }

    // --lang es overrides the stored language, and the empty separator is passed as its own
    // argument.
    r = run({"passphrase", "--lang", "es", "--words", "3", "--separator", "", "--capitalize",
             "--number"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString phrase = lines(r.out).value(0);
    EXPECT_FALSE(phrase.contains(QChar(0xFEFF)));
    // Each of the three words is one upper-case letter followed by lower case, optionally ending
    // in a digit. The next check then requires exactly one digit in the whole phrase.
    EXPECT_TRUE(matches("(\\p{Lu}\\p{Ll}+[0-9]?){3}", phrase)) << phrase.toStdString();
    EXPECT_EQ(phrase.count(QRegularExpression("[0-9]")), 1) << phrase.toStdString();
}

TEST_F(Cli, UsernameAndToken) {
    auto r = run({"username", "--count", "30"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const QString& name : lines(r.out))
        EXPECT_TRUE(matches("\\p{Ll}+[0-9a-f]{4}@gmail\\.com", name)) << name.toStdString();

    // The domain is given with a leading @, yet the expected address has a single @, so the @ is
    // not doubled. The tag follows a plus sign.
    r = run({"username", "--domain", "@corp.io", "--tag", "shop", "--lang", "en"});
    EXPECT_TRUE(matches("[a-z]+\\+shop[0-9a-f]{4}@corp\\.io", lines(r.out).value(0)))
        << r.out.toStdString();
    r = run({"username", "--kind", "alias", "--lang", "en"});
    // The alias form is a word followed by an underscore and a word, a dot and a word, or a
    // three-digit number from 100 to 999.
    EXPECT_TRUE(matches("[a-z]+(_[a-z]+|\\.[a-z]+|[1-9][0-9]{2})", lines(r.out).value(0)))
        << r.out.toStdString();

    // Expected lengths: 43 unpadded base64url characters hold 32 bytes, and 16 bytes give 32 hex
    // digits. A version 4 UUID has 4 as its version digit and 8, 9, a or b as its variant digit.
    // 128 bytes give ceil(128 * 4 / 3) = 171 characters after the Bearer prefix.
    const struct {
        QStringList args;
        const char* pattern;
    } tokens[] = {{{"token"}, "[A-Za-z0-9_-]{43}"},
                  {{"token", "--kind", "hex", "--bytes", "16"}, "[0-9a-f]{32}"},
                  {{"token", "--kind", "uuid"},
                   "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"},
                  {{"token", "--kind", "bearer", "--bytes", "128"}, "Bearer [A-Za-z0-9_-]{171}"}};
    for (const auto& t : tokens) {
        r = run(t.args + QStringList{"--count", "3"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList out = lines(r.out);
        ASSERT_EQ(out.size(), 3);
        for (const QString& token : out)
            EXPECT_TRUE(matches(t.pattern, token)) << token.toStdString();
        // Two tokens from the same run must differ, so each line must be generated fresh.
        EXPECT_NE(out[0], out[1]);
    }
}

TEST_F(Cli, TotpPrintsSecretAndUri) {
    // The account is given with surrounding spaces, and the URI below shows it trimmed.
    auto r = run({"totp", "--issuer", "Acme Corp", "--account", " alice "});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList out = lines(r.out);
    ASSERT_EQ(out.size(), 2);
    // 32 Base32 characters at 5 bits each make 160 bits of secret.
    EXPECT_TRUE(matches("[A-Z2-7]{32}", out[0]));
    // The issuer is percent-encoded as %20 in the label but written with + in the query string.
    EXPECT_EQ(out[1], "otpauth://totp/Acme%20Corp:alice?secret=" + out[0] +
                          "&algorithm=SHA1&digits=6&period=30&issuer=Acme+Corp");

    // --secret - reads the secret from standard input. The lower-case, padded input comes back
    // upper case without padding. With no issuer, the label is the account alone and the issuer
    // parameter is left out.
    r = run({"totp", "--account", "bob", "--secret", "-"}, "jbswy3dpehpk3pxp==\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(lines(r.out),
              (QStringList{"JBFHX9CSUMMI2IFV", "otpauth://totp/bob?secret=JBFHX9CSUMMI2IFV"
                                               "&algorithm=SHA1&digits=6&period=30"}));
}

TEST_F(Cli, PresetsInOrder) {
    auto r = run({"presets"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The tab-separated fields are name, length, upper, lower, nums, syms, min_n and min_s, listed
    // in built-in order.
    EXPECT_EQ(lines(r.out), (QStringList{"Active Directory\t14\ttrue\ttrue\ttrue\ttrue\t1\t1",
                                         "AWS IAM\t16\ttrue\ttrue\ttrue\ttrue\t1\t1",
                                         "PCI-DSS\t12\ttrue\ttrue\ttrue\ttrue\t1\t1",
                                         "NIST 800-63B\t15\ttrue\ttrue\tfalse\tfalse\t0\t0"}));
    // --json prints one JSON object per line, with the rules-file keys plus a name key.
    r = run({"presets", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList out = lines(r.out);
    ASSERT_EQ(out.size(), 4);
    const QJsonObject nist = QJsonDocument::fromJson(out[3].toUtf8()).object();
    EXPECT_EQ(nist, (QJsonObject{{"name", "NIST 800-63B"},
                                 {"length", 15},
                                 {"upper", true},
                                 {"lower", true},
                                 {"nums", false},
                                 {"syms", false},
                                 {"min_n", 0},
                                 {"min_s", 0}}));
}

struct ErrorCase {
    const char* name;
    QStringList args;
    int status;
    const char* message; // expected on the one line of standard error
};

// Inherits the Cli fixture, so each error case still gets its own configuration directory.
class CliErrors : public Cli, public testing::WithParamInterface<ErrorCase> {};

// Every error must leave stdout empty and write exactly one stderr line containing the expected
// text.
TEST_P(CliErrors, OneClearLineAndNoOutput) {
    const ErrorCase& c = GetParam();
    const auto r = run(c.args);
    EXPECT_EQ(r.exitCode, c.status);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    const QStringList err = lines(r.err);
    ASSERT_EQ(err.size(), 1) << r.err.toStdString();
    EXPECT_TRUE(err[0].contains(QString::fromUtf8(c.message))) << err[0].toStdString();
}

// Status 1 means the policy is well formed but cannot be satisfied, and status 2 means a usage
// error. The cases show counts above 100000 rejected, --bytes limited to 16 through 128, preset
// names matched case-sensitively, and TOTP validation messages passed through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliErrors,
    testing::Values(
        ErrorCase{"no_class",
                  {"password", "--no-upper", "--no-lower", "--no-digits", "--no-symbols"},
                  1,
                  "cannot be met"},
        ErrorCase{"minimums_exceed_length",
                  {"password", "--length", "8", "--min-digits", "6", "--min-symbols", "6"},
                  1,
                  "cannot be met"},
        ErrorCase{"length_not_a_number", {"password", "--length", "abc"}, 2, "--length"},
        ErrorCase{"length_zero", {"password", "--length", "0"}, 2, "--length"},
        ErrorCase{"count_zero", {"password", "--count", "0"}, 2, "--count"},
        ErrorCase{"count_too_large", {"token", "--count", "100001"}, 2, "--count"},
        ErrorCase{"unknown_option", {"password", "--colour"}, 2, "unknown option '--colour'"},
        ErrorCase{"missing_value", {"password", "--length"}, 2, "needs a value"},
        ErrorCase{
            "unknown_preset", {"password", "--preset", "aws iam"}, 2, "unknown preset 'aws iam'"},
        ErrorCase{"preset_with_locked_option",
                  {"password", "--preset", "AWS IAM", "--length", "20"},
                  2,
                  "--length cannot be combined with --preset"},
        ErrorCase{"zero_words", {"passphrase", "--words", "0"}, 2, "--words"},
        ErrorCase{"unknown_language", {"passphrase", "--lang", "fr"}, 2, "--lang"},
        ErrorCase{"unknown_username_kind", {"username", "--kind", "nick"}, 2, "--kind"},
        ErrorCase{"domain_for_alias",
                  {"username", "--kind", "alias", "--domain", "x.org"},
                  2,
                  "--kind email only"},
        ErrorCase{"unknown_token_kind", {"token", "--kind", "jwt"}, 2, "--kind"},
        ErrorCase{"bytes_below_range", {"token", "--bytes", "15"}, 2, "--bytes"},
        ErrorCase{"bytes_above_range", {"token", "--bytes", "129"}, 2, "--bytes"},
        ErrorCase{"totp_without_account",
                  {"totp", "--issuer", "Acme"},
                  2,
                  "El campo 'account_name' no puede estar vacío."},
        ErrorCase{"totp_long_issuer",
                  {"totp", "--issuer", QString(101, u'x'), "--account", "a"},
                  2,
                  "El campo 'issuer' excede la longitud máxima de 100 caracteres."},
        ErrorCase{"totp_bad_secret",
                  {"totp", "--account", "a", "--secret", "ABC1"},
                  2,
                  "El secreto TOTP debe ser una cadena Base32 válida (A-Z, 2-7)."},
        ErrorCase{"presets_unknown_option", {"presets", "--count", "2"}, 2, "unknown option"}),
    [](const auto& tc) { return std::string(tc.param.name); });

} // namespace
