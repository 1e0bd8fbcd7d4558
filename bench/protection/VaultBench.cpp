// Vault export cost. The Argon2id export is measured side by side with Debian's argon2
// command at the same parameters (t=5, m=2^18 KiB, p=4, 32 bytes), alternating the two in
// every iteration so that machine load hits both alike; the counter "ratio" is
// export time / argon2 command time (goal: at most 1.05).
#include "crypto_vault/VaultExporter.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

const QString kText = QStringLiteral("una nota secreta de tamaño corriente, con acentos y ñ");
const QString kPassword = QStringLiteral("contraseña maestra");

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One run of the reference command; the password goes through a pipe.
void argon2Command() {
    FILE* p = ::popen("argon2 'saltsaltsaltsalt' -id -t 5 -m 18 -p 4 -l 32 -r > /dev/null", "w");
    if (!p)
        throw std::runtime_error("cannot start argon2");
    std::fputs("contraseña maestra", p);
    if (::pclose(p) != 0)
        throw std::runtime_error("argon2 failed (is Debian's argon2 package installed?)");
}

void BM_ExportArgon2idVsArgon2Command(benchmark::State& state) {
    const VaultExporter vault;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(vault.export_vault(kText, kPassword, true));
        auto t1 = std::chrono::steady_clock::now();
        argon2Command();
        auto t2 = std::chrono::steady_clock::now();
        ours += seconds(t1 - t0);
        reference += seconds(t2 - t1);
        state.SetIterationTime(seconds(t1 - t0));
    }
    state.counters["export_s"] = ours / double(state.iterations());
    state.counters["argon2_cmd_s"] = reference / double(state.iterations());
    state.counters["ratio"] = ours / reference;
}
BENCHMARK(BM_ExportArgon2idVsArgon2Command)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

void BM_ExportPbkdf2(benchmark::State& state) {
    const VaultExporter vault;
    for (auto _ : state)
        benchmark::DoNotOptimize(vault.export_vault(kText, kPassword, false));
}
BENCHMARK(BM_ExportPbkdf2)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportPbkdf2(benchmark::State& state) {
    const VaultExporter vault;
    const QString doc = vault.export_vault(kText, kPassword, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(vault.import_vault(doc, kPassword));
}
BENCHMARK(BM_ImportPbkdf2)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
