// The protection sub-commands: vault (export, import) and hibp.
#include "CliCommon.h"
#include "Commands.h"
#include "OptionParser.h"

#include "crypto_vault/Utf8.h"
#include "crypto_vault/VaultExporter.h"
#include "hibp/HIBPClient.h"

#include <QFile>
#include <cstdio>
#include <openssl/crypto.h>

namespace {

// Printed both for "vault --help" and for "--help" after an action.
const QString kVaultHelp = QStringLiteral(
    "Usage: vellinor-cli vault export [--kdf argon2id|pbkdf2] [--in FILE] [--out FILE] "
    "--password-file FILE\n"
    "       vellinor-cli vault import [--in FILE] [--out FILE] --password-file FILE\n"
    "export encrypts a UTF-8 text into a vault document, import decrypts a document.\n"
    "Input comes from --in or standard input, the result goes to --out (written atomically)\n"
    "or standard output, byte for byte. The master password is the first line of the\n"
    "password file. --kdf defaults to argon2id.");

const QString kHibpHelp = QStringLiteral(
    "Usage: vellinor-cli hibp\n"
    "Reads one password (the first line of standard input) and prints how often it occurs\n"
    "in the Pwned Passwords corpus (0: not found). Only the first five hex digits of its\n"
    "SHA-1 leave the machine. The service is https://api.pwnedpasswords.com unless\n"
    "VELLINOR_HIBP_BASE_URL names another; VELLINOR_HIBP_CA_FILE adds CA certificates.");

// Bytes that hold a secret; wiped when they go.
struct Secret {
    QByteArray bytes;
    // OPENSSL_cleanse overwrites the buffer in a way the compiler does not drop as a dead store,
    // before the QByteArray releases it.
    ~Secret() {
        if (!bytes.isEmpty())
            OPENSSL_cleanse(bytes.data(), static_cast<std::size_t>(bytes.size()));
    }
};

// Drops log records while it lives, so that a failed operation reports one line.
class QuietLog {
public:
    // Swaps in a handler that discards every record and keeps the one it replaced for the
    // destructor to restore. Copying is deleted so the restore happens exactly once.
    QuietLog()
        : m_previous(
              qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {})) {
    }
    ~QuietLog() { qInstallMessageHandler(m_previous); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    QtMessageHandler m_previous;
};

bool readFile(const QString& path, QByteArray& out, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read '%1': %2").arg(path, file.errorString());
        return false;
    }
    // readAll() returns whatever it managed to read, so the device error is checked again after
    // it. Both failures produce the same text, naming the path.
    out = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("cannot read '%1': %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool writeStdout(const QByteArray& data) {
    // Succeeds only if every byte was written and the flush worked, so a closed pipe or full disk
    // is reported instead of leaving silently truncated output.
    return std::fwrite(data.constData(), 1, static_cast<std::size_t>(data.size()), stdout) ==
               static_cast<std::size_t>(data.size()) &&
           std::fflush(stdout) == 0;
}

// Writes the result to --out (atomically) or standard output.
int deliver(const cli::OptionParser& p, const QString& command, const QByteArray& data) {
    // When --out is given, nothing goes to standard output. A non-empty string from
    // writeFileAtomically means the write failed.
    if (p.has("--out")) {
        const QString error = cli::writeFileAtomically(p.value("--out"), data);
        if (!error.isEmpty())
            return cli::fail(
                cli::kFailed,
                QStringLiteral("%1: cannot write '%2': %3").arg(command, p.value("--out"), error));
        return cli::kOk;
    }
    if (!writeStdout(data))
        return cli::fail(cli::kFailed,
                         command + QStringLiteral(": cannot write to standard output"));
    return cli::kOk;
}

int runVault(const QString& action, const QStringList& args) {
    const QString command = "vault " + action;
    cli::OptionParser p(command);
    // --kdf is declared only for export, so import rejects it as an unknown option.
    p.option("--in").option("--out").option("--password-file");
    if (action == QLatin1String("export"))
        p.option("--kdf");
    if (const auto error = p.parse(args))
        return cli::usageError(*error);
    if (p.helpRequested()) {
        cli::printLine(kVaultHelp);
        return cli::kOk;
    }

    // argon2id is the default when --kdf is absent.
    bool argon2 = true;
    if (p.has("--kdf")) {
        const QString kdf = p.value("--kdf");
        if (kdf != QLatin1String("argon2id") && kdf != QLatin1String("pbkdf2"))
            return cli::usageError(
                command + QStringLiteral(": --kdf must be argon2id or pbkdf2, got '%1'").arg(kdf));
        argon2 = kdf == QLatin1String("argon2id");
    }
    // Checked only after help handling, so "--help" works without a password file.
    if (!p.has("--password-file"))
        return cli::usageError(command + QStringLiteral(": --password-file is required"));

    QString error;
    Secret passwordFile;
    if (!readFile(p.value("--password-file"), passwordFile.bytes, error))
        return cli::usageError(command + ": " + error);
    // Only the first line of the password file counts. An empty file leaves firstLine empty, and
    // that case is refused below. The block limits how long the split list lives.
    Secret firstLine;
    {
        const QList<QByteArray> lines = cli::splitLines(passwordFile.bytes);
        if (!lines.isEmpty())
            firstLine.bytes = lines.first();
    }
    const std::optional<QString> password = Utf8::decodeStrict(firstLine.bytes);
    if (!password)
        return cli::usageError(command + QStringLiteral(": the password file is not valid UTF-8"));
    if (password->isEmpty())
        return cli::usageError(command + QStringLiteral(": the password file holds no password"));

    Secret input;
    if (p.has("--in")) {
        if (!readFile(p.value("--in"), input.bytes, error))
            return cli::usageError(command + ": " + error);
    } else {
        input.bytes = cli::readAllStdin();
    }
    // Both actions need strict UTF-8: for export this is the plaintext, for import the vault
    // document.
    const std::optional<QString> text = Utf8::decodeStrict(input.bytes);
    if (!text)
        return cli::usageError(command + QStringLiteral(": the input is not valid UTF-8"));

    const VaultExporter vault;
    if (action == QLatin1String("export")) {
        QString document;
        try {
            // Silences logging only around the library call, so a failure prints the single line
            // from fail() and nothing else.
            QuietLog quiet;
            document = vault.export_vault(*text, *password, argon2);
        } catch (const std::exception& e) {
            return cli::fail(cli::kFailed, command + ": " + QString::fromUtf8(e.what()));
        }
        return deliver(p, command, document.toUtf8());
    }

    // import_vault returns nullopt for any failure without saying which, so a single message
    // covers both a wrong password and a damaged document.
    std::optional<QString> plain;
    {
        QuietLog quiet;
        plain = vault.import_vault(*text, *password);
    }
    if (!plain)
        return cli::fail(
            cli::kFailed,
            command + QStringLiteral(
                          ": the document does not open (wrong password or damaged document)"));
    // The decrypted UTF-8 bytes are held in a Secret so they are wiped once delivery returns.
    Secret out{plain->toUtf8()};
    return deliver(p, command, out.bytes);
}

} // namespace

int run_vault(const QStringList& args) {
    // The action must come first and options follow it, so "vault --in x export" is reported as an
    // unknown action.
    if (args.isEmpty())
        return cli::usageError(
            QStringLiteral("vault: missing action export or import (see vault --help)"));
    const QString action = args.first();
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        cli::printLine(kVaultHelp);
        return cli::kOk;
    }
    if (action != QLatin1String("export") && action != QLatin1String("import"))
        return cli::usageError(
            QStringLiteral("vault: unknown action '%1' (export or import)").arg(action));
    return runVault(action, args.mid(1));
}

int run_hibp(const QStringList& args) {
    cli::OptionParser p(QStringLiteral("hibp"));
    if (const auto error = p.parse(args))
        return cli::usageError(*error);
    if (p.helpRequested()) {
        cli::printLine(kHibpHelp);
        return cli::kOk;
    }
    // All of standard input is read and wiped afterwards, but only its first line is checked.
    Secret input{cli::readAllStdin()};
    Secret line;
    {
        const QList<QByteArray> lines = cli::splitLines(input.bytes);
        if (!lines.isEmpty())
            line.bytes = lines.first();
    }
    const std::optional<QString> password = Utf8::decodeStrict(line.bytes);
    if (!password)
        return cli::usageError(QStringLiteral("hibp: the password is not valid UTF-8"));
    if (password->isEmpty())
        return cli::usageError(QStringLiteral("hibp: no password on standard input"));
    // check_password reports failure as a negative count, with the message in the second member.
    const auto [count, error] = HIBPClient::check_password(*password);
    if (count < 0)
        return cli::fail(cli::kFailed, error);
    cli::printLine(QString::number(count));
    return cli::kOk;
}
