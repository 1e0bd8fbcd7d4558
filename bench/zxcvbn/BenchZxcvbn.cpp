// Speed of the zxcvbn estimator on the passwords of bench_passwords.txt (written by
// tools/zxcvbn/bench_passwords.py, which also times the reference on the same ones).
//
// Each benchmark rates every password of a category; per password the fastest of the
// iterations counts, and the counters report the median and the worst of those, and the
// worst first rating.
#include "zxcvbn/Zxcvbn.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Each pair of hex digits becomes one byte, for example "c3b1" gives the bytes C3 B1. Because the
// loop needs i + 1 < size, a trailing odd digit is dropped. A pair that is not hex makes std::stoi
// throw.
std::string fromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::u32string toCodePoints(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte decides the sequence length: below 0x80 one byte, below 0xE0 two, below
        // 0xF0 three, otherwise four. Continuation bytes are not checked.
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) |
                 (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

const std::map<std::string, std::vector<std::u32string>>& passwords() {
    // The file is read once, on the first call, and kept in a function-local static. Each line is
    // "category<TAB>hex". Lines without a tab are skipped. Because std::map keeps its keys sorted,
    // categories are registered in alphabetical order.
    static const auto all = [] {
        std::map<std::string, std::vector<std::u32string>> out;
        std::ifstream in(ZXCVBN_BENCH_PASSWORDS);
        if (!in)
            throw std::runtime_error("cannot read " ZXCVBN_BENCH_PASSWORDS);
        std::string line;
        while (std::getline(in, line)) {
            const auto tab = line.find('\t');
            if (tab == std::string::npos)
                continue;
            out[line.substr(0, tab)].push_back(toCodePoints(fromHex(line.substr(tab + 1))));
        }
        return out;
    }();
    return all;
}

void rateCategory(benchmark::State& state, const std::string& category) {
    // at() throws for an unknown category. registerAll only passes keys taken from this same map.
    const auto& list = passwords().at(category);
    // Starting at 1e300 makes the first timing always replace it.
    std::vector<double> best(list.size(), 1e300);
    std::vector<double> first(list.size(), 0);
    bool firstRound = true;
    for (auto _ : state) {
        for (std::size_t k = 0; k < list.size(); ++k) {
            const auto start = std::chrono::steady_clock::now();
            auto r = zxcvbn::estimate(list[k]);
            benchmark::DoNotOptimize(r);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            best[k] = std::min(best[k], took.count());
            // Only the first pass over the list fills first. Later passes only lower best.
            if (firstRound)
                first[k] = took.count();
        }
        firstRound = false;
    }
    std::vector<double> sorted = best;
    std::sort(sorted.begin(), sorted.end());
    state.counters["passwords"] = static_cast<double>(list.size());
    // Index size / 2 is the upper of the two middle values when the count is even: with 4
    // passwords, index 2.
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["worst_ms"] = sorted.back();
    // the first rating of each password, before the allocator has memory at hand
    state.counters["first_worst_ms"] = *std::max_element(first.begin(), first.end());
}

void registerAll() {
    for (const auto& [category, list] : passwords()) {
        auto* b = benchmark::RegisterBenchmark(
            ("zxcvbn/" + category).c_str(),
            [category = category](benchmark::State& s) { rateCategory(s, category); });
        // Categories with more than 50 passwords get 5 iterations, smaller ones 3. Fixed counts
        // keep the framework from choosing its own.
        b->Unit(benchmark::kMillisecond)->Iterations(list.size() > 50 ? 5 : 3);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Registration reads the password file before any flag is looked at. If the file cannot be
    // read, the runtime_error from passwords() leaves main uncaught.
    registerAll();
    benchmark::Initialize(&argc, argv);
    // Arguments the benchmark library did not consume end the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
