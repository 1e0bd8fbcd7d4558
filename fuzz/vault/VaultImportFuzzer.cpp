// import_vault on arbitrary bytes: it must refuse or open, never crash, leak or hang.
// Key derivation runs for real, under tight limits so that each input stays cheap; a
// document asking for more is refused like any other bad document.
#include "crypto_vault/VaultExporter.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    VaultExporter::KdfLimits limits;
    limits.max_memory_cost = 512; // KiB
    limits.max_time_cost = 2;
    limits.max_parallelism = 2;
    limits.max_iterations = 2000;
    VaultExporter::setKdfLimitsForTesting(limits);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto result = VaultExporter().import_vault(text, QStringLiteral("fuzz password"));
    if (result && result->size() > qsizetype(size))
        __builtin_trap(); // a plaintext cannot be longer than its document
    return 0;
}
