// The match engine's hot fixed-point helpers: each benchmark runs one call per input over a
// fixed table of seeded inputs, so the figures compare across builds.
#include "game/match/fx_math.h"
#include "game/match/game_camera.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr size_t kInputs = 1024;

// Both bounds are raw fixed-point values, with lo included and hi left out. hi must be greater
// than lo, since an equal pair would divide by zero, and their difference must fit in an int32_t.
// With lo = -5 and hi = 5, a draw of 23 gives 23 % 10 - 5 = -2. The standard fixes the output of
// mt19937, so a seed yields the same table in every build.
std::vector<FX> inputs(uint32_t seed, int32_t lo, int32_t hi) {
  std::mt19937 rng(seed);
  std::vector<FX> v(kInputs);
  for (FX& x : v) x = lo + static_cast<int32_t>(rng() % uint32_t(hi - lo));
  return v;
}

void BM_Mul(benchmark::State& state) {
  const auto a = inputs(1, ITOFX(-500).raw(), ITOFX(500).raw());
  // A different seed from a's keeps the two operands from being the same sequence.
  const auto b = inputs(2, ITOFX(-500).raw(), ITOFX(500).raw());
  for (auto _ : state)
    for (size_t i = 0; i < kInputs; ++i) benchmark::DoNotOptimize(Mul(a[i], b[i]));
  // One iteration goes through the whole table, so the item rate counts single calls.
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_Mul);

void BM_Div(benchmark::State& state) {
  const auto a = inputs(3, ITOFX(-500).raw(), ITOFX(500).raw());
  // Starts at raw 1, the smallest positive step, so the divisor is never zero.
  const auto b = inputs(4, 1, ITOFX(100).raw());
  for (auto _ : state)
    for (size_t i = 0; i < kInputs; ++i) benchmark::DoNotOptimize(Div(a[i], b[i]));
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_Div);

void BM_Sqrt(benchmark::State& state) {
  // The range starts at 0, so no negative number reaches Sqrt.
  const auto a = inputs(5, 0, ITOFX(10000).raw());
  for (auto _ : state)
    for (size_t i = 0; i < kInputs; ++i) benchmark::DoNotOptimize(Sqrt(a[i]));
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_Sqrt);

void BM_Sin(benchmark::State& state) {
  // Covers a full turn either way, so negative angles are measured too.
  const auto a = inputs(6, -FX::TwoPi.raw(), FX::TwoPi.raw());
  for (auto _ : state)
    for (size_t i = 0; i < kInputs; ++i) benchmark::DoNotOptimize(Sin(a[i]));
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_Sin);

void BM_MatrixTimesPoint(benchmark::State& state) {
  // Built once outside the loop, so only the product of matrix and point is timed.
  const GameCamera cam(Vec3{ITOFX(-60), ITOFX(12), 0}, Vec3{ITOFX(30), 0, 0});
  const auto x = inputs(7, ITOFX(-436).raw(), ITOFX(729).raw());
  const auto y = inputs(8, 0, ITOFX(60).raw());
  const auto z = inputs(9, ITOFX(-60).raw(), ITOFX(60).raw());
  for (auto _ : state)
    for (size_t i = 0; i < kInputs; ++i) benchmark::DoNotOptimize(cam.matrix * Vec3{x[i], y[i], z[i]});
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_MatrixTimesPoint);

void BM_Normalize(benchmark::State& state) {
  const auto x = inputs(10, ITOFX(-60).raw(), ITOFX(60).raw());
  const auto z = inputs(11, ITOFX(-60).raw(), ITOFX(60).raw());
  for (auto _ : state)
    for (size_t i = 0; i < kInputs; ++i) benchmark::DoNotOptimize(Normalize(Vec3{x[i], 0, z[i]}));
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_Normalize);

void BM_LookAt(benchmark::State& state) {
  // The eye stays at x below -30 and the target is at x = 30, so the two never coincide and there
  // is always a direction to look in.
  const auto x = inputs(12, ITOFX(-70).raw(), ITOFX(-30).raw());
  GameCamera cam;
  size_t i = 0;
  // Unlike the benchmarks above, one iteration is one call, so the reported time is already that
  // of a single SetCamera.
  for (auto _ : state) {
    cam.SetCamera(Vec3{x[i], ITOFX(12), 0}, Vec3{ITOFX(30), 0, 0});
    benchmark::DoNotOptimize(cam.matrix);
    // Goes back to the first input after the last, index 1023.
    i = (i + 1) % kInputs;
  }
}
BENCHMARK(BM_LookAt);

}  // namespace

BENCHMARK_MAIN();
