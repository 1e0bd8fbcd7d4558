// Generation speed, zxcvbn scoring included. Goals: >= 20000 passwords/s at length 14 with
// all classes, >= 500/s at length 128, >= 200000 passphrases or tokens per second.
// Run from anywhere: the word list is read from the build tree.
#include "generators/PasswordEngine.h"
#include "generators/TOTPEngine.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

// Runs once for each length argument (14, 32 and 128). Only the length differs from the default
// options, so the three rates show how cost grows with size for the same classes and minimums.
// SetItemsProcessed makes the report give passwords per second, the unit the goals above are
// stated in.
void BM_Password(benchmark::State& state) {
    PasswordEngine engine;
    PasswordOptions o; // the tab's defaults: every class, one digit and one symbol
    o.length = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.generate_password(o));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Password)->Arg(14)->Arg(32)->Arg(128);

void BM_PasswordAvoidAmbiguous(benchmark::State& state) {
    PasswordEngine engine;
    PasswordOptions o;
    // Only the ambiguous-character switch differs from the defaults, so the extra cost of leaving
    // those characters out can be read off against BM_Password.
    o.avoid_amb = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.generate_password(o));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PasswordAvoidAmbiguous);

void BM_Passphrase(benchmark::State& state) {
    PasswordEngine engine;
    // The path is fixed at compile time from VELLINOR_BUILD_DIR, so the list is found whatever the
    // working directory is.
    engine.load_diceware(QStringLiteral(VELLINOR_BUILD_DIR "/resources/dic/diceware_en.txt"));
    // A missing or unreadable list leaves diceware_words empty. The run then ends with an error
    // instead of timing passphrases drawn from no words.
    if (engine.diceware_words.isEmpty()) {
        state.SkipWithError("word list missing");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.generate_passphrase(6, true, true, QStringLiteral("-")));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Passphrase);

void BM_Token(benchmark::State& state) {
    PasswordEngine engine;
    // The token kind comes from the Arg value, one run per PasswordEngine::TOKEN_ constant below,
    // and each run draws 32 bytes.
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.generate_api_token(mode, 32));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Token)
    ->Arg(PasswordEngine::TOKEN_URLSAFE)
    ->Arg(PasswordEngine::TOKEN_HEX)
    ->Arg(PasswordEngine::TOKEN_UUID)
    ->Arg(PasswordEngine::TOKEN_BEARER);

void BM_Username(benchmark::State& state) {
    PasswordEngine engine;
    engine.load_diceware(QStringLiteral(VELLINOR_BUILD_DIR "/resources/dic/diceware_en.txt"));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            engine.generate_username(1, QString(), QStringLiteral("shop"), true));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Username);

void BM_TotpSecretAndUri(benchmark::State& state) {
    // A fresh secret is drawn in every iteration, so the time covers secret generation and URI
    // building together.
    for (auto _ : state)
        benchmark::DoNotOptimize(TOTPEngine::build_uri(TOTPEngine::generate_secret(),
                                                       QStringLiteral("alice@example.com"),
                                                       QStringLiteral("Acme Corp")));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TotpSecretAndUri);

} // namespace

BENCHMARK_MAIN();
