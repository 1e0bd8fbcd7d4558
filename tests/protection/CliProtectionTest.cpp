// Drives the real vellinor-cli binary: `vault export`, `vault import` and `hibp`.
#include "ProtectionTestSupport.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the built vellinor-cli with the given arguments and stdin bytes, returning its exit code
// and both output streams.
test_support::ProcessResult cli(const QStringList& args, const QByteArray& input = {}) {
    return test_support::run(test_support::buildDir() + "/vellinor-cli", args, input, 120000);
}

// An unopenable file reads as empty, so a missing output file compares as empty bytes.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT only returns from this helper; the calling test carries on.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Counts '\n' only, so a one-line message must end with a line break to count as 1.
int lineCount(const QByteArray& text) {
    return int(text.count('\n'));
}

// Each test gets a fresh temporary directory holding three password files. The directory is
// removed when the fixture is destroyed.
class CliVault : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The master password is the first line, without its line ending.
        writeFile(path("pw"), "maestra ñ\r\nnot part of it\n");
        writeFile(path("pw-bare"), "maestra ñ");
        writeFile(path("pw-wrong"), "maestra n\n");
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// Byte-exact both ways: BOM, CR LF and no final line break survive.
const QByteArray kText = "\xEF\xBB\xBFprimera l\xC3\xADnea\r\nsegunda \xF0\x9F\x94\x90";

// Export goes through --in/--out and leaves stdout empty. The document starts with the argon2id
// parameters and has no trailing newline. Import reads it from stdin and must give back the exact
// bytes.
TEST_F(CliVault, ExportThroughFilesImportThroughPipes) {
    writeFile(path("in.txt"), kText);
    const auto exported = cli({"vault", "export", "--in", path("in.txt"), "--out", path("doc.vnv"),
                               "--password-file", path("pw")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.constData();
    EXPECT_TRUE(exported.out.isEmpty());
    const QByteArray doc = readFile(path("doc.vnv"));
    EXPECT_TRUE(doc.startsWith(R"({"kdf": "argon2id", "kdf_params": {"time_cost": 5,)"))
        << doc.constData();
    EXPECT_TRUE(doc.endsWith("\"}")) << "the document exactly, no line break added";

    const auto imported = cli({"vault", "import", "--password-file", path("pw-bare")}, doc);
    ASSERT_EQ(imported.exitCode, 0) << imported.err.constData();
    EXPECT_EQ(imported.out, kText);
}

// The reverse route: export uses stdin and stdout with PBKDF2 at a million iterations, and import
// uses --in and --out.
TEST_F(CliVault, Pbkdf2ThroughPipesImportToFile) {
    const auto exported =
        cli({"vault", "export", "--kdf", "pbkdf2", "--password-file", path("pw")}, kText);
    ASSERT_EQ(exported.exitCode, 0) << exported.err.constData();
    EXPECT_TRUE(exported.out.startsWith(
        R"({"kdf": "pbkdf2-sha256", "kdf_params": {"iterations": 1000000}, )"));
    EXPECT_FALSE(exported.out.endsWith('\n'));

    writeFile(path("doc.json"), exported.out);
    const auto imported = cli({"vault", "import", "--in", path("doc.json"), "--out",
                               path("plain.txt"), "--password-file", path("pw")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.constData();
    EXPECT_TRUE(imported.out.isEmpty());
    EXPECT_EQ(readFile(path("plain.txt")), kText);
    // The decrypted text is a secret: nobody but the owner may read it.
    EXPECT_EQ(QFile::permissions(path("plain.txt")),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
}

// Three ways an import can fail. Each must exit 1 with no stdout and one stderr line, and with
// --out the existing file must keep its content.
TEST_F(CliVault, FailedImportIsOneLineAndLeavesOutputAlone) {
    const auto exported =
        cli({"vault", "export", "--kdf", "pbkdf2", "--password-file", path("pw")}, "secreto");
    ASSERT_EQ(exported.exitCode, 0);
    writeFile(path("previous.txt"), "earlier content");
    const struct {
        const char* name;
        QByteArray document;
        const char* passwordFile;
    } cases[] = {
        {"wrong password", exported.out, "pw-wrong"},
        {"damaged document", exported.out.left(exported.out.size() - 10), "pw"},
        {"not a document", "hello", "pw"},
    };
    for (const auto& c : cases) {
        const auto toStdout =
            cli({"vault", "import", "--password-file", path(c.passwordFile)}, c.document);
        EXPECT_EQ(toStdout.exitCode, 1) << c.name;
        EXPECT_TRUE(toStdout.out.isEmpty()) << c.name;
        EXPECT_EQ(lineCount(toStdout.err), 1) << c.name << ": " << toStdout.err.constData();

        const auto toFile = cli({"vault", "import", "--out", path("previous.txt"),
                                 "--password-file", path(c.passwordFile)},
                                c.document);
        EXPECT_EQ(toFile.exitCode, 1) << c.name;
        EXPECT_EQ(readFile(path("previous.txt")), "earlier content") << c.name;
    }
    EXPECT_FALSE(QFile::exists(path("never.txt")));
}

// Usage errors exit 2 with one stderr line and no stdout: no action, an unknown action, no
// password source, an unknown KDF, a password file whose first line is empty, a missing password
// or input file, and a password given as an argument.
TEST_F(CliVault, BadUsageIsExitStatusTwo) {
    writeFile(path("empty"), "\n");
    const QList<QStringList> cases = {
        {"vault"},
        {"vault", "seal", "--password-file", path("pw")},
        {"vault", "export"},
        {"vault", "export", "--kdf", "scrypt", "--password-file", path("pw")},
        {"vault", "export", "--password-file", path("empty")},
        {"vault", "import", "--password-file", path("missing")},
        {"vault", "import", "--in", path("missing"), "--password-file", path("pw")},
        {"vault", "export", "--password", "on-the-command-line"},
    };
    for (const QStringList& args : cases) {
        const auto r = cli(args, "text");
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(lineCount(r.err), 1) << args.join(' ').toStdString() << ": " << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // Input that is not UTF-8 is also a usage error (2), not a failure (1).
    EXPECT_EQ(cli({"vault", "export", "--kdf", "pbkdf2", "--password-file", path("pw")},
                  "\xC3\x28 not UTF-8")
                  .exitCode,
              2);
}

// One range server serves the whole suite. hibp() starts the CLI with its base URL and CA file
// pointed at that server.
class CliHibp : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(s_server.start()); }
    static void TearDownTestSuite() { s_server.stop(); }
    static test_support::ProcessResult hibp(const QByteArray& input) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELLINOR_HIBP_BASE_URL", QString::fromLatin1(s_server.baseUrl()));
        env.insert("VELLINOR_HIBP_CA_FILE", s_server.caFile());
        // The child reads the leak-sanitizer suppression list from the source tree.
        env.insert("LSAN_OPTIONS", "suppressions=" + test_support::sourceDir() +
                                       "/tests/protection/qt-tls.lsan.supp");
        p.setProcessEnvironment(env);
        p.start(test_support::buildDir() + "/vellinor-cli", {"hibp"});
        p.write(input);
        p.closeWriteChannel();
        // The result is read after at most 60 s, whether or not the process finished.
        p.waitForFinished(60000);
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
    static inline protection_test::RangeServer s_server;
};

// Only the first stdin line is the password. A matching suffix line prints its count, a response
// without one prints 0, HTTP 503 exits 1 with the status in stderr, and empty stdin exits 2.
TEST_F(CliHibp, PrintsTheCountOrFails) {
    // The range key is the SHA-1 hex text without its first five characters.
    const QString suffix = protection_test::referenceSha1("hunter2").mid(5);
    s_server.answer(200, "0018A45C4D1DEF81644B54AB7F969B88D65:1\r\n" + suffix + ":17043");
    auto r = hibp("hunter2\nignored second line");
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, "17043\n");

    s_server.answer(200, "0018A45C4D1DEF81644B54AB7F969B88D65:1");
    EXPECT_EQ(hibp("hunter2\n").out, "0\n");

    s_server.answer(503, "");
    r = hibp("hunter2\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("Error HTTP 503")) << r.err.constData();

    r = hibp("");
    EXPECT_EQ(r.exitCode, 2);
}

} // namespace
