// The user-default store: the cost of one frame's commit and of reads from memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/store.h"

namespace {

std::string benchDir() {
  // mkdtemp writes the generated name over the X's, so this must be a writable array and not a
  // pointer to a literal. The returned std::string copies the name before the array goes away.
  char tmpl[] = "/tmp/tc-store-bench-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  return dir ? dir : "/tmp";
}

std::vector<std::string> keys(int n) {
  std::vector<std::string> out;
  // keys(8) ends with GDS_myPlayScoreData_7_total_runs, the key that BM_StoreOpenWith300Keys reads
  // back; a change to the pattern has to be made there too.
  for (int i = 0; i < n; ++i) out.push_back("GDS_myPlayScoreData_" + std::to_string(i) + "_total_runs");
  return out;
}

// A tournament save writes about a hundred keys in one frame.
void BM_StoreCommitFrameOf100Writes(benchmark::State& state) {
  engine::Store store;
  store.setLocation(benchDir());
  const auto names = keys(100);
  int round = 0;
  for (auto _ : state) {
    // A new value each round, so no write merely repeats what the key already holds.
    ++round;
    for (const auto& k : names) store.setInt(k, round);
    store.commitFrame();
  }
  // Counts keys written, so the item rate is per key while the time is per frame of 100.
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_StoreCommitFrameOf100Writes);

void BM_StoreCommitFrameOfOneWrite(benchmark::State& state) {
  engine::Store store;
  store.setLocation(benchDir());
  int round = 0;
  for (auto _ : state) {
    store.setInt("GDS_MyVuduDarav", ++round);
    store.commitFrame();
  }
}
BENCHMARK(BM_StoreCommitFrameOfOneWrite);

void BM_StoreReadInt(benchmark::State& state) {
  engine::Store store;
  store.setLocation(benchDir());
  const auto names = keys(300);
  // Filling the store and committing happen before the loop, which leaves only the reads timed.
  for (size_t i = 0; i < names.size(); ++i) store.setInt(names[i], static_cast<int>(i));
  store.commitFrame();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.getInt(names[i]));
    i = (i + 1) % names.size();
  }
}
BENCHMARK(BM_StoreReadInt);

void BM_StoreReadString(benchmark::State& state) {
  engine::Store store;
  store.setLocation(benchDir());
  store.setString("fb_invite_button_str", "INVITE FRIENDS");
  for (auto _ : state) benchmark::DoNotOptimize(store.getString("fb_invite_button_str"));
}
BENCHMARK(BM_StoreReadString);

// Opening reads every value into memory.
void BM_StoreOpenWith300Keys(benchmark::State& state) {
  std::string dir = benchDir();
  {
    // The store that writes the keys lives in its own block, so it is gone before the first timed
    // one opens the directory.
    engine::Store store;
    store.setLocation(dir);
    const auto names = keys(300);
    for (size_t i = 0; i < names.size(); ++i) store.setInt(names[i], static_cast<int>(i));
  }
  for (auto _ : state) {
    // A new store for each iteration, so its construction, opening, single read and destruction
    // are all part of the time.
    engine::Store store;
    store.setLocation(dir);
    benchmark::DoNotOptimize(store.getInt("GDS_myPlayScoreData_7_total_runs"));
  }
}
BENCHMARK(BM_StoreOpenWith300Keys);

}  // namespace
