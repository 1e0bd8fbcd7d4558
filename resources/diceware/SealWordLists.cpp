// Build step: writes Fernet tokens of the Diceware word lists under a key drawn for this
// run. The key exists only in this process and is never written anywhere.
//
//   vellinor-seal-wordlists <output dir> <list.txt>...   ->  <output dir>/<list>.enc
#include "settings/Fernet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <openssl/crypto.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output dir> <list.txt>...\n", argv[0]);
        return 2;
    }
    QByteArray key = Fernet::generate_key();
    const Fernet cipher(key);
    OPENSSL_cleanse(key.data(), static_cast<std::size_t>(key.size()));

    const QDir outDir(QFile::decodeName(argv[1]));
    if (!outDir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const QString inPath = QFile::decodeName(argv[i]);
        QFile in(inPath);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const QByteArray token = cipher.encrypt(in.readAll());
        QSaveFile out(
            outDir.filePath(QFileInfo(inPath).completeBaseName() + QStringLiteral(".enc")));
        if (!out.open(QIODevice::WriteOnly) || out.write(token) != token.size() || !out.commit()) {
            std::fprintf(stderr, "cannot write the token for %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
