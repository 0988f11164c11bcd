/*
 * Times integer reads and writes on a PreferenceStore, and the cost of flushing changed keys to
 * SQLite. The first three benchmarks fill a store that has no backend attached, then time one call
 * per iteration. The last attaches a backend in a temporary directory and times a batch of writes
 * together with its flush.
 */
#include "platform/Logger.h"
#include "platform/PreferenceStore.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"
#include "state/PrefKeys.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace citybus {
namespace {

// About as many keys as the game holds.
void FillLikeTheGame(PreferenceStore& store) {
    for (const auto key :
         {keys::kTotalCash, keys::kSelectedPlayer, keys::kSelectedCountry, keys::kCurrentLevel,
          keys::kCurrentContinent, keys::kSelectedPath, keys::kRouteSelected, keys::kHitTrigger,
          keys::kRestart, keys::kRoute, keys::kOldCity, keys::kOldPath, keys::kSpawnPointsGenerated,
          keys::kIsMusicSet, keys::kIsMusicAudio, keys::kIsSoundAudio, keys::kDialogue, keys::kController})
        store.SetInt(key, 1);
    for (int bus = 0; bus < 12; ++bus)
        store.SetInt(keys::PlayerLockKey(bus), bus == 0 ? 1 : 0);
    store.Flush();
}

void BM_GetIntHit(benchmark::State& state) {
    PreferenceStore store;
    FillLikeTheGame(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt(keys::kHitTrigger));
}
BENCHMARK(BM_GetIntHit);

void BM_GetIntMiss(benchmark::State& state) {
    PreferenceStore store;
    FillLikeTheGame(store);
    // Locks are filled for buses 0 to 11, so 99 is absent. Building the key here keeps string work
    // out of the timed lookup.
    const std::string missing = keys::PlayerLockKey(99);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt(missing));
}
BENCHMARK(BM_GetIntMiss);

void BM_SetInt(benchmark::State& state) {
    PreferenceStore store;
    FillLikeTheGame(store);
    int32_t value = 0;
    for (auto _ : state)
        store.SetInt(keys::kTotalCash, ++value);
}
BENCHMARK(BM_SetInt);

// Each iteration changes `range(0)` keys and writes them in one transaction to a real file.
void BM_FlushToSqlite(benchmark::State& state) {
    // Locals are destroyed in reverse order, so the store goes before the log it is attached with
    // and before the directory.
    test::TempDir dir;
    Logger log;
    log.SetEchoToStderr(false);
    auto opened = SqlitePreferenceBackend::Open(dir.Path(), log);
    if (!opened) {
        state.SkipWithError(opened.refusal.c_str());
        return;
    }
    PreferenceStore store;
    store.Attach(std::move(opened.backend), log);
    std::vector<std::string> changed;
    for (int i = 0; i < state.range(0); ++i)
        changed.push_back(keys::PlayerLockKey(i));
    int32_t value = 0;
    for (auto _ : state) {
        // One new value per iteration makes each key in the batch differ from what the last flush
        // left.
        ++value;
        for (const auto& key : changed)
            store.SetInt(key, value);
        store.Flush();
    }
    if (!store.IsPersistent()) state.SkipWithError("writes failed");
}
BENCHMARK(BM_FlushToSqlite)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace citybus
