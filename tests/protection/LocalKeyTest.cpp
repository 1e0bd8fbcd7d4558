// The local key file and the settings store, on real files in a private configuration
// directory.
#include "ProtectionTestSupport.h"

#include "settings/CryptoManager.h"
#include "settings/Fernet.h"
#include "settings/SettingsManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using protection_test::LogCapture;

namespace {

// QSettings resolves the configuration directory once per process, so the whole program
// gets its own directory before anything reads a setting.
class PrivateConfigHome : public ::testing::Environment {
public:
    // Runs once before any test, so every setting and key read in the program resolves to the
    // temporary directory. The ASSERT stops setup if that directory could not be made.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    }
    // Static inline so LocalKey::TearDown and the Settings test reach the same directory. It is
    // removed when the program exits.
    static inline QTemporaryDir m_dir;
};
// Registered during static initialisation, so GoogleTest owns it before RUN_ALL_TESTS runs.
[[maybe_unused]] auto* const g_env = ::testing::AddGlobalTestEnvironment(new PrivateConfigHome);

class LocalKey : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        // Each test's configuration root is two levels below a fresh directory that does not exist
        // yet, so creating the whole chain is part of every test.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + "/nested/config"));
    }
    void TearDown() override {
        // The variable is process-wide state, so the shared directory must come back for later
        // tests such as the Settings one.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(PrivateConfigHome::m_dir.path()));
    }
    QString keyFile() const { return m_home.path() + "/nested/config/Vellinor/secret.key"; }
    // Returns an empty array both for a missing file and for an unreadable one.
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The ASSERT aborts only this helper, not the calling test.
    static void write(const QString& path, const QByteArray& data) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QTemporaryDir m_home;
};

TEST_F(LocalKey, FirstStartCreatesAnOwnerOnlyKeyThatLaterStartsReuse) {
    const auto first = CryptoManager::get_cipher_suite();
    ASSERT_TRUE(first);

    const QByteArray key = read(keyFile());
    // 44 characters is url-safe Base64 of 32 bytes with one padding character.
    EXPECT_EQ(key.size(), 44);
    EXPECT_FALSE(key.contains('\n'));
    EXPECT_NO_THROW(Fernet{key});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Hidden entries are listed too, so a dot-named temporary file would also be counted.
    EXPECT_EQ(QDir(QFileInfo(keyFile()).path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file left behind";

    const auto second = CryptoManager::get_cipher_suite();
    EXPECT_EQ(read(keyFile()), key);
    // Encrypting with one instance and decrypting with the other shows both were built from the
    // same key.
    EXPECT_EQ(second->decrypt(first->encrypt("word list")), "word list");
}

TEST_F(LocalKey, KeyFollowedByLineBreakIsAccepted) {
    const QByteArray key = Fernet::generate_key();
    write(keyFile(), key + "\r\n");
    const auto cipher = CryptoManager::get_cipher_suite();
    // Both sides agree only if the trailing CR LF was dropped when the key was read.
    EXPECT_EQ(Fernet(key).decrypt(cipher->encrypt("x")), "x");
    EXPECT_EQ(read(keyFile()), key + "\r\n") << "an existing key file is never rewritten";
}

TEST_F(LocalKey, BlankXdgConfigHomeMeansDotConfigInHome) {
    const QByteArray home = qgetenv("HOME");
    // HOME points into the temporary directory so the fallback stays inside it. It is restored
    // after the key is written.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", "  ");
    EXPECT_EQ(CryptoManager::config_dir(), m_home.path() + "/.config/Vellinor");
    CryptoManager::get_cipher_suite();
    qputenv("HOME", home);
    EXPECT_TRUE(QFileInfo::exists(m_home.path() + "/.config/Vellinor/secret.key"));
}

// A key file that cannot serve: the start-up error names the file and carries the cause.
struct BadKeyFile {
    const char* name;
    void (*prepare)(const QString& keyFile);
    const char* cause; // text that the error's own text contains
};

const BadKeyFile kBadKeyFiles[] = {
    {"NotAKey",
     [](const QString& f) {
         QDir().mkpath(QFileInfo(f).path());
         QFile q(f);
         q.open(QIODevice::WriteOnly);
         q.write("not a fernet key\n");
     },
     "Fernet key must be 32 url-safe base64-encoded bytes."},
    {"ShortKey",
     [](const QString& f) {
         QDir().mkpath(QFileInfo(f).path());
         QFile q(f);
         q.open(QIODevice::WriteOnly);
         // Keeps the 44-character length of a real key, but 40 Base64 characters decode to only 30
         // bytes.
         q.write(Fernet::generate_key().left(40) + "====");
     },
     "Fernet key must be 32 url-safe base64-encoded bytes."},
    {"Unreadable", [](const QString& f) { QDir().mkpath(f); }, // a directory in its place
     "secret.key"},
    {"DanglingLink",
     [](const QString& f) {
         QDir().mkpath(QFileInfo(f).path());
         // The link target never exists, so the key path is there as a link but cannot be opened.
         QFile::link(f + ".missing", f);
     },
     "secret.key"},
};

class LocalKeyFailure : public LocalKey, public ::testing::WithParamInterface<BadKeyFile> {};

TEST_P(LocalKeyFailure, StopsStartUpWithTheExplainedError) {
    GetParam().prepare(keyFile());
    // Capture starts after preparation, so only records from get_cipher_suite are counted.
    LogCapture log;
    try {
        CryptoManager::get_cipher_suite();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        const QString message = QString::fromUtf8(e.what());
        const QString expectedStart =
            "No se puede inicializar la clave de cifrado local en '" + keyFile() +
            "'. Verifica los permisos del directorio de configuración. Error: ";
        EXPECT_TRUE(message.startsWith(expectedStart)) << e.what();
        // The cause is looked for only after the prefix, because the prefix already contains the
        // key path.
        EXPECT_TRUE(message.mid(expectedStart.size()).contains(GetParam().cause)) << e.what();
        // The original error is attached.
        EXPECT_THROW(std::rethrow_if_nested(e), std::exception);
    }
    EXPECT_EQ(log.records().size(), 1);
    EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("Error crítico al gestionar la clave: ")), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, LocalKeyFailure, ::testing::ValuesIn(kBadKeyFiles),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LocalKey, ConfigDirectoryThatCannotBeCreatedIsPassedOnUnlogged) {
    // A plain file where nested/config should be makes directory creation fail.
    write(m_home.path() + "/nested/config", "a file where the directory should be");
    LogCapture log;
    // This error comes through as a filesystem_error, not wrapped in the runtime_error used for
    // bad key files.
    EXPECT_THROW(CryptoManager::get_cipher_suite(), std::filesystem::filesystem_error);
    EXPECT_TRUE(log.records().isEmpty());
}

TEST(Settings, LanguageIsStoredTrimmedAndDefaultsToSpanish) {
    const QString file = PrivateConfigHome::m_dir.path() + "/Vellinor/VellinorApp.conf";
    // A plain TEST, so it uses the shared directory; removing the file exposes the default.
    QFile::remove(file);
    {
        SettingsManager settings;
        EXPECT_EQ(settings.get_language(), "es");
        settings.set_language(" en \n");
        EXPECT_EQ(settings.get_language(), "en");
    }
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(SettingsManager().get_language(), "en");
    {
        // A value stored with blanks by hand is read back trimmed.
        QSettings raw(QStringLiteral("Vellinor"), QStringLiteral("VellinorApp"));
        // Written straight through QSettings, which bypasses the trimming in set_language.
        raw.setValue("language", "  pt ");
    }
    EXPECT_EQ(SettingsManager().get_language(), "pt");
}

} // namespace
