/*
 * Times saving through a file-backed store in a temporary directory named after the process: each
 * round gives every key a new integer, then flushes once.
 */
#include "engine/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> makeKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("setting." + std::to_string(i));
    return keys;
}

// One scene load's worth of saving, exaggerated: 10,000 changed values committed by one flush.
void BM_SetIntThenFlush(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("vellorin-prefs-bench-" + std::to_string(getpid()));
    const std::vector<std::string> keys = makeKeys(10'000);
    {
        vellorin::Prefs prefs(dir / "prefs.db");
        int round = 0;
        for (auto _ : state) {
            ++round;
            // Adding the round changes each value every time: setting.5 gets 6, then 7.
            for (std::size_t i = 0; i < keys.size(); ++i) prefs.setInt(keys[i], round + static_cast<int>(i));
            prefs.flush();
        }
        state.SetItemsProcessed(state.iterations() * static_cast<long long>(keys.size()));
    }
    // The inner scope has ended, so the store is destroyed before its directory is removed.
    fs::remove_all(dir);
}
BENCHMARK(BM_SetIntThenFlush)->Unit(benchmark::kMillisecond);

} // namespace
