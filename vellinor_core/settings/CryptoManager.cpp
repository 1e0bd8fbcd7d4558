/*
 * Supplies the process's local cipher. get_cipher_suite reads the key from secret.key in the
 * configuration directory, or generates a new key and stores it. createKeyFile writes a new key to
 * a per-process temporary file and hard-links it into place. Key bytes are held in WipedBytes,
 * which cleanses them when they leave scope, also during exception unwinding. Failures are logged
 * and rethrown as a runtime_error with the original exception nested inside.
 */
#include "settings/CryptoManager.h"

#include "settings/Fernet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <openssl/crypto.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

const char kKeyFileName[] = "secret.key";

[[noreturn]] void throwErrno(int error, const std::string& what, const QString& path) {
    throw std::system_error(error, std::generic_category(), what + " '" + path.toStdString() + "'");
}

// A key file ending in a newline reads the same as one without, e.g. "KEY\n" becomes "KEY".
QByteArray stripAsciiWhitespace(const QByteArray& bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (begin < end && space(bytes[begin]))
        ++begin;
    while (end > begin && space(bytes[end - 1]))
        --end;
    return bytes.mid(begin, end - begin);
}

// Wipes a key held in memory on every way out.
struct WipedBytes {
    QByteArray bytes;
    ~WipedBytes() {
        if (!bytes.isEmpty())
            OPENSSL_cleanse(bytes.data(), static_cast<std::size_t>(bytes.size()));
    }
};

std::shared_ptr<Fernet> readKey(const QString& keyFile) {
    QFile file(keyFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            ("cannot read '" + keyFile + "': " + file.errorString()).toStdString());
    // raw and key are separate buffers, and each is cleansed.
    WipedBytes raw{file.readAll()};
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(
            ("cannot read '" + keyFile + "': " + file.errorString()).toStdString());
    WipedBytes key{stripAsciiWhitespace(raw.bytes)};
    return std::make_shared<Fernet>(key.bytes);
}

// Retries on EINTR and after partial writes: if 10 of 44 bytes are written, the loop continues
// with the other 34.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Creates the key file with the whole key or not at all: the key goes into a fresh
// owner-only file (O_CREAT|O_EXCL, 0600) that is then linked under its final name, which
// fails instead of replacing a key another process created meanwhile. Returns false when
// that other key exists now.
bool createKeyFile(const QString& keyFile, const QByteArray& key) {
    const QByteArray finalPath = QFile::encodeName(keyFile);
    // The process ID keeps the temporary names of concurrent starts apart.
    const QByteArray tempPath = finalPath + ".tmp." + QByteArray::number(::getpid());
    ::unlink(tempPath.constData()); // a leftover of a crashed start of this same pid
    const int fd = ::open(tempPath.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throwErrno(errno, "cannot create", keyFile);
    const bool written =
        writeAll(fd, key.constData(), static_cast<std::size_t>(key.size())) && ::fsync(fd) == 0;
    // Saved before close, which may change errno; a write or fsync error is reported in preference
    // to a close error.
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(tempPath.constData());
        throwErrno(error, "cannot write", keyFile);
    }
    // Unlike rename, link fails with EEXIST instead of replacing an existing file.
    if (::link(tempPath.constData(), finalPath.constData()) != 0) {
        const int error = errno;
        ::unlink(tempPath.constData());
        if (error == EEXIST)
            return false;
        throwErrno(error, "cannot create", keyFile);
    }
    ::unlink(tempPath.constData());
    return true;
}

} // namespace

QString CryptoManager::config_dir() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A blank XDG_CONFIG_HOME counts as unset; a non-blank one is used untrimmed.
    const QString base =
        xdg.trimmed().isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : xdg;
    return QDir(base).filePath(QStringLiteral("Vellinor"));
}

std::shared_ptr<Fernet> CryptoManager::get_cipher_suite() {
    const QString configDir = config_dir();
    // Runs before the try, so a failure to create the directory reaches the caller as
    // std::filesystem::filesystem_error without the log entry.
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(configDir).toStdString()));
    const QString keyFile = QDir(configDir).filePath(QString::fromLatin1(kKeyFileName));
    try {
        // exists() follows links and is false for a dangling one. isSymLink sends that case to
        // readKey, so no new key is created there.
        if (QFileInfo::exists(keyFile) || QFileInfo(keyFile).isSymLink())
            return readKey(keyFile);
        WipedBytes newKey{Fernet::generate_key()};
        auto cipher = std::make_shared<Fernet>(newKey.bytes);
        // When another start wins the race, its key is read so both processes use the same key.
        if (!createKeyFile(keyFile, newKey.bytes))
            return readKey(keyFile); // created by another start meanwhile: use that one
        return cipher;
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        qCritical().noquote() << QStringLiteral("Error crítico al gestionar la clave: ") + error;
        // The original exception stays nested inside the new one and can be rethrown with
        // std::rethrow_if_nested.
        std::throw_with_nested(std::runtime_error(
            ("No se puede inicializar la clave de cifrado local en '" + keyFile +
             "'. Verifica los permisos del directorio de configuración. Error: " + error)
                .toStdString()));
    }
}
