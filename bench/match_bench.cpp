// The game as it plays, measured for bench/RESULTS.md: one benchmark per row of the
// performance table, each a ratio measured in one run where the row is one.
//
//  - BM_LogicTickMidDelivery: undrawn frames whose logic tick ran while the ball was bowled
//    (the tick with the frame's actions, schedules and hooks; the bot's own work left out).
//  - BM_MatchFrameTimes: every frame of a seeded quick match drawn at 640 x 960, from the
//    frame after the match was built: median, 99th percentile, worst, worst / median, in
//    wall time and in the thread's CPU time.
//  - BM_DrawnMatchFrameVsOpaqueCopy: drawing consecutive mid-delivery match frames against a
//    frame that is one opaque full-frame copy (same begin and end of frame), in the same run
//    (medians per frame); /1 as the game draws, /0 with the kept pictures off.
//  - BM_SimulationVsRealTime: a long headless innings against a one-ball run (steady state)
//    and the whole run with start-up and match entry, as multiples of real time; the whole
//    process (the executable) as well.
//  - BM_StartupToFirstMenuFrame: launch to the end of the first main-menu frame, in process
//    and as a whole process (the executable run for one frame).
//  - BM_PeakMemory: the executable's peak resident memory for a drawn quick match and for a
//    headless one, and for a short and a long innings (growth with innings length).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/autoplay.h"
#include "desktop/runner.h"
#include "engine/cached_node.h"
#include "engine/director.h"
#include "engine/renderer.h"
#include "game/manager/game_manager.h"
#include "game/match/game_layer_cric.h"
#include "engine_internal/render_device.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// CPU time of the calling thread in milliseconds: on a loaded machine the wall time of a
// short run mostly measures the wait for a core.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::filesystem::path scratchDir(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "tc_match_bench" / name;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile99(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(v.size())));
  return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

GameLayer_Cric* matchLayer() {
  GameManager* g = GameManager::m_mySingleton;
  return g ? g->gameLayer : nullptr;
}

bool midDelivery() {
  GameLayer_Cric* layer = matchLayer();
  return layer && layer->m_levelState == LS_DELIVERY && GameManager::m_mySingleton->ingame_msg_state == 0;
}

struct BotRun {
  desktop::RunnerOptions options;
  desktop::AutoplayConfig config;
};

BotRun botRun(const char* name, desktop::AutoplayMode mode, long frames, bool drawAll) {
  BotRun run;
  const std::filesystem::path dir = scratchDir(name);
  std::filesystem::remove_all(dir);
  run.options.headless = true;
  run.options.drawAllFrames = drawAll;
  run.options.frameSize = engine::Size(640, 960);
  run.options.dataDir = (dir / "data").string();
  run.options.seed = 3;
  run.options.frames = frames;
  run.options.autoplay = desktop::autoplayModeName(mode);
  run.config.mode = mode;
  run.config.seed = 3;
  run.config.skill = desktop::defaultSkill(mode);
  return run;
}

// Plays `run` with `wrap` placed around the bot's hooks: before(ctx) after the bot's
// beforeFrame, after(ctx) before the bot's afterFrame, so the bot's own work is not timed.
template <class Before, class After>
void play(BotRun& run, Before before, After after) {
  desktop::Autoplay bot(run.config);
  desktop::RunnerHooks hooks = bot.hooks();
  auto botBefore = hooks.beforeFrame;
  auto botAfter = hooks.afterFrame;
  hooks.beforeFrame = [&](desktop::RunContext& c) {
    if (botBefore) botBefore(c);
    before(c);
  };
  hooks.afterFrame = [&](desktop::RunContext& c) {
    after(c);
    if (botAfter) botAfter(c);
  };
  desktop::runGame(desktop::autoplayRunnerOptions(run.options), hooks);
  std::filesystem::remove_all(std::filesystem::path(run.options.dataDir).parent_path());
}

void BM_LogicTickMidDelivery(benchmark::State& state) {
  std::vector<double> us;
  for (auto _ : state) {
    BotRun run = botRun("tick", desktop::AutoplayMode::Quick, 3000, false);
    Clock::time_point start;
    unsigned long ticks = 0;
    play(
        run,
        [&](desktop::RunContext&) {
          GameLayer_Cric* layer = matchLayer();
          ticks = layer ? layer->ticksRun() : 0;
          start = Clock::now();
        },
        [&](desktop::RunContext&) {
          const double t = msSince(start) * 1e3;
          GameLayer_Cric* layer = matchLayer();
          if (midDelivery() && layer->ticksRun() > ticks) us.push_back(t);
        });
  }
  state.counters["median_us"] = median(us);
  state.counters["p99_us"] = percentile99(us);
  state.counters["frames"] = static_cast<double>(us.size());
}
BENCHMARK(BM_LogicTickMidDelivery)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MatchFrameTimes(benchmark::State& state) {
  std::vector<double> ms, cpu;
  for (auto _ : state) {
    BotRun run = botRun("frames", desktop::AutoplayMode::Quick, 2400, true);
    Clock::time_point start;
    double startCpu = 0;
    bool built = false;  // the match's layer existed before this frame began
    bool inMatch = false;
    play(
        run,
        [&](desktop::RunContext&) {
          built = matchLayer() != nullptr;
          start = Clock::now();
          startCpu = threadCpuMs();
        },
        [&](desktop::RunContext&) {
          const double t = msSince(start);
          const double c = threadCpuMs() - startCpu;
          inMatch = matchLayer() != nullptr;
          if (built && inMatch) {  // the entry frame itself is not play
            ms.push_back(t);
            cpu.push_back(c);
          }
        });
  }
  const auto report = [&state](const std::vector<double>& times, const std::string& suffix) {
    const double med = median(times);
    const double worst = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    state.counters["median" + suffix + "_ms"] = med;
    state.counters["p99" + suffix + "_ms"] = percentile99(times);
    state.counters["worst" + suffix + "_ms"] = worst;
    state.counters["worst_over_median" + suffix] = med > 0 ? worst / med : 0;
  };
  report(ms, "");
  report(cpu, "_cpu");  // what the frames cost, without the waits of a busy machine
  state.counters["frames"] = static_cast<double>(ms.size());
}
BENCHMARK(BM_MatchFrameTimes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DrawnMatchFrameVsOpaqueCopy(benchmark::State& state) {
  // Consecutive frames of play, each drawn once as the match left it (the bowler running, the
  // ball flying), so whatever the drawing keeps from frame to frame is kept only as far as
  // the match lets it; each against a frame of one opaque full-frame copy, right after it.
  // Argument 1: as the game draws; 0: the kept pictures off (everything drawn every frame).
  const int frames = 40;
  engine::CachedNode::setCachingEnabled(state.range(0) != 0);
  std::vector<double> drawMs, copyMs;
  int drawCalls = 0;
  for (auto _ : state) {
    BotRun run = botRun("draw", desktop::AutoplayMode::Quick, 3000, false);
    int deliveryFrames = 0, timed = 0;
    SDL_Texture* picture = nullptr;
    play(
        run, [](desktop::RunContext&) {},
        [&](desktop::RunContext& c) {
          if (!midDelivery() || ++deliveryFrames < 20 || c.stopRequested) return;
          engine::Director& d = engine::Director::shared();
          engine::Renderer* r = d.getRenderer();
          SDL_Renderer* sdl = engine::RenderDevice::sdlRenderer(*r);
          if (!picture) {
            const int w = r->getFrameWidth(), h = r->getFrameHeight();
            std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h);
            for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<Uint32>(i * 2654435761u);
            picture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
            SDL_UpdateTexture(picture, nullptr, pixels.data(), w * 4);
            SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
            d.drawNow();  // warm: every texture of the frame made, as in a drawn match
            return;
          }
          Clock::time_point t0 = Clock::now();
          d.drawNow();
          drawMs.push_back(msSince(t0));
          drawCalls = r->getDrawCallCount();
          t0 = Clock::now();
          r->beginFrame();
          SDL_RenderCopy(sdl, picture, nullptr, nullptr);
          r->endFrame();
          copyMs.push_back(msSince(t0));
          if (++timed < frames) return;
          SDL_DestroyTexture(picture);
          picture = nullptr;
          c.stopRequested = true;
        });
  }
  const double draw = median(drawMs), copy = median(copyMs);
  state.counters["draw_ms"] = draw;
  state.counters["copy_ms"] = copy;
  state.counters["ratio"] = copy > 0 ? draw / copy : 0;
  state.counters["draw_calls"] = drawCalls;
  state.counters["frames"] = static_cast<double>(drawMs.size());
  engine::CachedNode::setCachingEnabled(true);
}
BENCHMARK(BM_DrawnMatchFrameVsOpaqueCopy)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- whole runs ---------------------------------------------------------------------------------

// Runs the executable with `args`; its wall time in seconds and peak resident memory in KB,
// both as the probe measured them (see bench/probe/peak_rss.cpp for why not directly).
struct ProcessRun {
  double seconds = 0;
  long maxRssKb = 0;
  int status = -1;
};

ProcessRun runExecutable(std::vector<std::string> args) {
  ProcessRun out;
  const std::filesystem::path report = scratchDir("probe") / "report.txt";
  std::filesystem::create_directories(report.parent_path());
  std::filesystem::remove(report);
  std::vector<std::string> all = {TC_PEAK_RSS_EXE, report.string(), TC_RUNNER_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return out;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return out;
  if (std::FILE* f = std::fopen(report.c_str(), "r")) {
    if (std::fscanf(f, "%ld %lf %d", &out.maxRssKb, &out.seconds, &out.status) != 3) out = {};
    std::fclose(f);
  }
  return out;
}

std::vector<std::string> botArgs(const char* name, const char* mode, long balls) {
  const std::filesystem::path dir = scratchDir(name);
  std::filesystem::remove_all(dir);
  std::vector<std::string> args = {"--headless", "--autoplay", mode, "--seed", "3",
                                   "--data-dir", (dir / "data").string()};
  if (balls > 0) {
    args.push_back("--balls");
    args.push_back(std::to_string(balls));
    args.push_back("--skill");
    args.push_back("100");
  }
  return args;
}

// An innings of `balls` balls played in process (drawing off); seconds and frames.
struct Innings {
  double seconds = 0;
  long frames = 0;
  int balls = 0;
};

Innings playInnings(long balls) {
  BotRun run = botRun("innings", desktop::AutoplayMode::Tournament, desktop::kAutoplayFrameCap, false);
  run.config.leaveAfterBalls = balls;
  run.config.skill = 100;
  Innings out;
  desktop::Autoplay bot(run.config);
  desktop::RunnerHooks hooks = bot.hooks();
  const Clock::time_point t0 = Clock::now();
  desktop::runGame(desktop::autoplayRunnerOptions(run.options), hooks);
  out.seconds = msSince(t0) / 1e3;
  out.frames = bot.report().frames;
  out.balls = bot.report().balls;
  std::filesystem::remove_all(std::filesystem::path(run.options.dataDir).parent_path());
  return out;
}

void BM_SimulationVsRealTime(benchmark::State& state) {
  const long balls = state.range(0);
  double steady = 0, whole = 0, process = 0;
  int played = 0;
  for (auto _ : state) {
    const Innings one = playInnings(1);
    const Innings many = playInnings(balls);
    played = many.balls;
    const double gameSeconds = static_cast<double>(many.frames - one.frames) / 60.0;
    steady += gameSeconds / std::max(1e-9, many.seconds - one.seconds);
    whole += static_cast<double>(many.frames) / 60.0 / std::max(1e-9, many.seconds);
    const ProcessRun p = runExecutable(botArgs("innings_process", "tournament", balls));
    process += static_cast<double>(many.frames) / 60.0 / std::max(1e-9, p.seconds);
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["steady_x_real_time"] = steady / iters;
  state.counters["whole_run_x_real_time"] = whole / iters;
  state.counters["whole_process_x_real_time"] = process / iters;
  state.counters["balls"] = played;
}
BENCHMARK(BM_SimulationVsRealTime)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstMenuFrame(benchmark::State& state) {
  double inProcess = 0, inProcessCpu = 0, process = 0;
  for (auto _ : state) {
    desktop::RunnerOptions options;
    options.headless = true;
    options.dataDir = scratchDir("startup").string() + "/data";
    std::filesystem::remove_all(scratchDir("startup"));
    desktop::RunnerHooks hooks;
    const Clock::time_point t0 = Clock::now();
    const double cpu0 = threadCpuMs();
    double ms = 0, cpuMs = 0;
    hooks.afterFrame = [&](desktop::RunContext& c) {
      if (c.frame == 1) {
        ms = msSince(t0);
        cpuMs = threadCpuMs() - cpu0;
      }
      c.stopRequested = true;
    };
    options.frames = 1;
    desktop::runGame(options, hooks);
    inProcess += ms;
    inProcessCpu += cpuMs;
    std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir",
                                     scratchDir("startup_process").string()};
    std::filesystem::remove_all(scratchDir("startup_process"));
    process += runExecutable(args).seconds * 1e3;
  }
  const double iters = static_cast<double>(state.iterations());
  state.counters["in_process_ms"] = inProcess / iters;
  state.counters["in_process_cpu_ms"] = inProcessCpu / iters;
  state.counters["whole_process_ms"] = process / iters;
}
BENCHMARK(BM_StartupToFirstMenuFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PeakMemory(benchmark::State& state) {
  ProcessRun drawn, headless, shortInnings, longInnings;
  for (auto _ : state) {
    std::vector<std::string> args = botArgs("memory_drawn", "quick", 0);
    args.push_back("--draw-all-frames");
    drawn = runExecutable(args);
    headless = runExecutable(botArgs("memory_headless", "quick", 0));
    shortInnings = runExecutable(botArgs("memory_short", "tournament", 100));
    longInnings = runExecutable(botArgs("memory_long", "tournament", 600));
  }
  state.counters["drawn_quick_MB"] = drawn.maxRssKb / 1024.0;
  state.counters["headless_quick_MB"] = headless.maxRssKb / 1024.0;
  state.counters["innings_100_MB"] = shortInnings.maxRssKb / 1024.0;
  state.counters["innings_600_MB"] = longInnings.maxRssKb / 1024.0;
  state.counters["innings_100_s_per_ball"] = shortInnings.seconds / 100;
  state.counters["innings_600_s_per_ball"] = longInnings.seconds / 600;
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
