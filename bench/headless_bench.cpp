// A headless run of a seeded match by the autoplay bot with every frame drawn against the
// same run drawing only the frames it looks at (here: the last). Both runs are timed in the
// same iteration from the launch to the end of the run; "ratio" is drawn time / undrawn time.
// Arguments: frames, frame width (the height is 1.5 times it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/autoplay.h"
#include "desktop/runner.h"
#include "engine/director.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path scratchDir() {
  const char* tmp = std::getenv("TMPDIR");
  return std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "tc_headless_bench";
}

// Seconds from the launch to the end of one bot run of `frames` frames.
double playMatch(long frames, float width, bool drawAll, unsigned long* drawn) {
  const std::filesystem::path dir = scratchDir();
  std::filesystem::remove_all(dir);
  desktop::RunnerOptions options;
  options.headless = true;
  options.frameSize = engine::Size(width, width * 1.5f);
  options.dataDir = (dir / "data").string();
  options.seed = 1;
  options.frames = frames;
  options.autoplay = "quick";
  options.drawAllFrames = drawAll;
  desktop::Autoplay bot(desktop::autoplayConfigFrom(options));
  desktop::RunnerHooks hooks = bot.hooks();
  Clock::time_point start;
  double seconds = 0;
  hooks.afterLaunch = [&](desktop::RunContext&) { start = Clock::now(); };
  auto botEnd = hooks.atEnd;
  hooks.atEnd = [&](desktop::RunContext& c) {
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    *drawn = engine::Director::shared().getDrawnFrames();
    botEnd(c);
  };
  desktop::runGame(desktop::autoplayRunnerOptions(options), hooks);
  std::filesystem::remove_all(dir);
  return seconds;
}

void BM_HeadlessMatchDrawnVsUndrawn(benchmark::State& state) {
  const long frames = state.range(0);
  const float width = static_cast<float>(state.range(1));
  double drawnSeconds = 0, undrawnSeconds = 0;
  unsigned long drawnFrames = 0, undrawnFrames = 0;
  for (auto _ : state) {
    drawnSeconds += playMatch(frames, width, true, &drawnFrames);
    undrawnSeconds += playMatch(frames, width, false, &undrawnFrames);
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["drawn_ms_per_frame"] = drawnSeconds / iters / frames * 1e3;
  state.counters["undrawn_ms_per_frame"] = undrawnSeconds / iters / frames * 1e3;
  state.counters["ratio"] = undrawnSeconds > 0 ? drawnSeconds / undrawnSeconds : 0;
  state.counters["frames_drawn_undrawn_run"] = static_cast<double>(undrawnFrames);
  state.SetItemsProcessed(state.iterations() * frames * 2);
}
BENCHMARK(BM_HeadlessMatchDrawnVsUndrawn)
    ->Args({600, 640})
    ->Args({600, 160})
    ->Unit(benchmark::kMillisecond);

}  // namespace
