#include "desktop/runner.h"

#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "desktop/events_log.h"
#include "engine/bounded.h"
#include "desktop/frame_stats.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/store.h"
#include "engine/view.h"
#include "game/app/game_app.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"


namespace desktop {

namespace {

constexpr const char* kTitle = "TavrinCricket";

void useHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
}

void setUpPaths(const RunnerOptions& o) {
  engine::FileUtils& files = engine::FileUtils::shared();
  if (!o.assetDir.empty()) {
    files.setResourceRoot(o.assetDir);
  } else if (!std::getenv("TC_RESOURCE_ROOT")) {
#ifdef TC_ASSET_DIR
    // A build-tree run finds the generated pack without being told.
    if (engine::FileUtils::shared().isFileExist(std::string(TC_ASSET_DIR) + "/.stamp"))
      files.setResourceRoot(TC_ASSET_DIR);
#endif
  }
  if (!o.dataDir.empty()) {
    engine::FileUtils::createDirectories(o.dataDir);
    files.setWritablePath(o.dataDir);
    engine::Store::shared().setLocation(o.dataDir);
  }
}

std::string screenshotPath(const std::string& dir, long frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame_%06ld.png", frame);
  return dir + name;
}

void saveScreenshot(const std::string& dir, long frame) {
  engine::Renderer* renderer = engine::Director::shared().getRenderer();
  if (!renderer) return;
  std::string path = screenshotPath(dir, frame);
  if (!renderer->saveScreenshot(path)) engine::log("tavrin-cricket: cannot write %s", path.c_str());
}

// The remote configuration of the run: the file's values (problems reported, each such key
// on its default), then the --set values. False when the file cannot be read at all.
bool readRemoteConfiguration(const RunnerOptions& o, host::RemoteConfig& config) {
  if (!o.configFile.empty()) {
    host::RemoteConfigRead read = host::readRemoteConfigFile(o.configFile);
    if (!read.ok()) {
      const bool oldForm = o.configFile.find('=') != std::string::npos;
      std::fprintf(stderr, "tavrin-cricket: %s%s\n", read.error.c_str(),
                   oldForm ? " (one value is set with --set KEY=VALUE)" : "");
      return false;
    }
    for (const std::string& problem : read.problems)
      std::fprintf(stderr, "tavrin-cricket: %s\n", problem.c_str());
    config = std::move(read.values);
  }
  for (const auto& [key, value] : o.configOverrides) config[key] = value;
  return true;
}

// The call as the log shows it: the analytics key is a credential and stays out.
std::string loggedCall(const host::HostCallRecord& c) {
  if (c.method == "analytics.startSession") return c.method + "(...)";
  return c.toString();
}

// SIGTERM and SIGINT end the run at the next frame boundary, so the store is committed and
// closed and the report written as at any other end.
volatile std::sig_atomic_t g_stopSignal = 0;

struct StopSignals {
  struct sigaction oldTerm {}, oldInt {};
  StopSignals() {
    g_stopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = [](int sig) { g_stopSignal = sig; };
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, &oldTerm);
    sigaction(SIGINT, &sa, &oldInt);
  }
  ~StopSignals() {
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
  }
};

// Commits and closes the store; a change it could not save fails the run.
int closeStore(int status) {
  engine::Store& store = engine::Store::shared();
  const std::string path = store.getPath();
  const std::string problem = store.problem();
  if (const std::size_t lost = store.close()) {
    std::fprintf(stderr, "tavrin-cricket: %zu change(s) could not be saved to %s (%s)\n", lost,
                 path.c_str(), problem.empty() ? "the file cannot be written" : problem.c_str());
    if (status == 0) status = 1;
  }
  return status;
}

// F12 pictures go beside the data directory ("<data dir>-screenshots"), out of the store's way.
std::string playerScreenshotDir() {
  std::string data = engine::FileUtils::shared().getWritablePath();
  while (data.size() > 1 && data.back() == '/') data.pop_back();
  return data + "-screenshots";
}

// Puts the game's clock and random sources back when a run ends, on every way out: the
// injected clock refers to the run's own frame counter, which dies with the run.
struct InjectionReset {
  bool seeded = false;
  ~InjectionReset() {
    GameManager::setClock(nullptr);
    if (seeded) GameManager::setRandomSources(nullptr, nullptr);
  }
};

void printFrameStats(const FrameStats& stats, const RunnerOptions& o, unsigned long drawn) {
  std::string what = "window";
  if (o.headless)
    what = drawn >= stats.size() ? "headless, every frame drawn"
                                 : "headless, " + std::to_string(drawn) + " frames drawn";
  std::fprintf(stderr, "tavrin-cricket: %s\n", stats.report(what).c_str());
}

}  // namespace

int runGame(const RunnerOptions& options, const RunnerHooks& hooks) {
  if (options.headless) useHeadlessDrivers();
  // SDL turns these signals into a quit of its own; the runner's handlers do the whole stop.
  setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
  setUpPaths(options);
  // One game per data directory: a second one is refused before it starts.
  engine::Store& store = engine::Store::shared();
  store.ensureOpen();
  if (store.heldElsewhere()) {
    std::fprintf(stderr, "tavrin-cricket: %s; only one game can run on a data directory at a time\n",
                 store.problem().c_str());
    store.close();
    return kDataDirInUse;
  }
  if (!options.screenshotDir.empty()) engine::FileUtils::createDirectories(options.screenshotDir);
  StopSignals stopSignals;

  // Chance and time: a seeded run repeats itself; a headless run also keeps a clock of
  // its own, so the energy timers and daily bonus do not depend on the wall clock.
  InjectionReset injectionReset;
  if (options.seed) GameManager::useSeededRandomSources(*options.seed);
  injectionReset.seeded = options.seed.has_value();

  host::DesktopHostConfig hostConfig = options.hostConfig;
  hostConfig.coinBalanceKey = keys::GDS_MyVuduDarav.name;
  if (!readRemoteConfiguration(options, hostConfig.remoteConfig)) return closeStore(kBadConfiguration);
  host::DesktopHost desktopHost(std::move(hostConfig));
  desktopHost.install();
  desktopHost.applyRemoteConfig();
  RunContext context{options, desktopHost};
  EventsLog events;
  {
    std::string error;
    if (!events.open(engine::FileUtils::shared().getWritablePath() + kEventsLogName, &error)) {
      std::fprintf(stderr, "tavrin-cricket: the data directory cannot be written (%s)\n", error.c_str());
      desktopHost.uninstall();
      return closeStore(1);
    }
  }
  desktopHost.setCallObserver([&](const host::HostCallRecord& c) {
    if (options.logHostCalls) engine::log("host: %s", loggedCall(c).c_str());
    events.append(c, context.frame, GameManager::getServerTimeStamp());
  });
  // Headless runs and records keep time by the frames, so a record plays back the same.
  const bool frameTime = options.headless || options.fixedFrameTime || !options.recordFile.empty();
  std::optional<long> startTime = options.startTime;
  if (!startTime && options.headless) startTime = kHeadlessStartTime;
  if (!startTime && frameTime) startTime = static_cast<long>(std::time(nullptr));
  if (startTime) {
    const long start = *startTime;
    context.startTime = start;
    GameManager::setClock(
        [start, &context] { return engine::saturatingAddLong(start, context.frame / 60); });
  }
  if (hooks.beforeLaunch) hooks.beforeLaunch(context);

  engine::Director& director = engine::Director::shared();
  const engine::Size frameSize = options.headless || options.frameSizeGiven
                                     ? options.frameSize
                                     : portraitFrameFitting(engine::View::usableDisplaySize());
  engine::View* view = options.headless
                           ? engine::View::createHeadless(frameSize, kTitle)
                           : engine::View::createWindowed(kTitle, frameSize, options.windowSize);
  if (!view) {
    std::fprintf(stderr, "tavrin-cricket: cannot open a %s of %gx%g%s\n",
                 options.headless ? "headless frame" : "window", frameSize.width, frameSize.height,
                 options.headless ? "" : " (no display? try --headless or xvfb-run)");
    desktopHost.uninstall();
    return closeStore(1);
  }
  director.setView(view);
  if (frameTime) director.setFixedFrameTime(kHeadlessFrameSeconds);

  const std::optional<long> frameLimit =
      options.frames ? options.frames
                     : (options.headless ? std::optional<long>(kHeadlessDefaultFrames) : std::nullopt);

  // Headless, only the frames somebody looks at are drawn: asked for before each frame.
  const bool drawOnRequest = options.headless && !options.drawAllFrames;
  director.setDrawingEnabled(!drawOnRequest);
  auto isLastFrame = [&](long frame) {
    if (g_stopSignal && !context.stopSignal) {
      context.stopSignal = g_stopSignal;
      context.stopRequested = true;
    }
    return context.stopRequested || (frameLimit && frame >= *frameLimit);
  };
  auto askForPictures = [&](bool quitting) {
    const long next = context.frame + 1;
    if (quitting || isLastFrame(next) ||
        (!options.screenshotDir.empty() && next % options.screenshotEvery == 0))
      director.requestDraw();
  };

  // Per frame, after drawing: the host answers what is due, screenshots, the driver's hook.
  int frameHook = director.addLifecycleHook(engine::LifecycleEvent::FrameEnd, [&] {
    ++context.frame;
    desktopHost.update();
    if (!options.screenshotDir.empty() && context.frame % options.screenshotEvery == 0)
      saveScreenshot(options.screenshotDir, context.frame);
    if (engine::View* v = director.getView(); v && v->takeScreenshotRequest()) {
      const std::string dir = playerScreenshotDir();
      engine::FileUtils::createDirectories(dir);
      saveScreenshot(dir, context.frame);
      std::fprintf(stderr, "tavrin-cricket: screenshot %s\n", screenshotPath(dir, context.frame).c_str());
    }
    if (hooks.afterFrame) hooks.afterFrame(context);
    if (isLastFrame(context.frame)) {
      // Stopped by afterFrame, too late to ask: the end picture shows the scene as it stands.
      if (!director.isPictureUpToDate()) director.drawNow();
      director.end();
    }
  });

  // --frame-stats: the time from one frame's end to the next, the spacing a player sees,
  // and where it went. This hook runs after the store's and the runner's own end-of-frame
  // work; what runs after it counts as "between frames" of the next one.
  FrameStats frameStats;
  std::chrono::steady_clock::time_point lastFrameEnd;
  int statsHook = 0;
  if (options.frameStats) {
    director.setFrameTiming(true);
    statsHook = director.addLifecycleHook(engine::LifecycleEvent::FrameEnd, [&] {
      const auto now = std::chrono::steady_clock::now();
      const engine::FrameTimes& t = director.getFrameTimes();
      auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
      FrameStats::Phases phases;
      phases.between = ms(lastFrameEnd, t.start);
      phases.update = ms(t.start, t.updated);
      phases.draw = ms(t.updated, t.drawn);
      phases.present = ms(t.drawn, t.presented);
      phases.end = ms(t.presented, now);
      frameStats.add(ms(lastFrameEnd, now), phases);
      lastFrameEnd = now;
    });
  }

  GameApp app;
  context.app = &app;
  // Closing the window is the player leaving: the game goes to the background as on a
  // phone (its session ends, a match pauses) and the sound stops, before the scene goes.
  int endHook = director.addLifecycleHook(engine::LifecycleEvent::End, [&] {
    engine::View* v = director.getView();
    if (!v || !v->isQuitRequested()) return;
    if (!v->isInBackground()) app.applicationDidEnterBackground();
    engine::Audio::shared().stopBackgroundMusic();
    engine::Audio::shared().stopAllEffects();
  });
  bool launched = app.launch();
  lastFrameEnd = std::chrono::steady_clock::now();
  if (launched) {
    if (hooks.afterLaunch) hooks.afterLaunch(context);
    if (frameLimit && *frameLimit == 0) director.end();
    if (options.headless) {
      engine::View* v = director.getView();
      bool quit = false;
      while (!director.isEnded()) {
        if (v && !v->pollPlatformEvents()) {
          director.end();
          quit = true;
        }
        if (hooks.beforeFrame) hooks.beforeFrame(context);
        if (drawOnRequest) askForPictures(quit);
        director.stepFrame(kHeadlessFrameSeconds);
      }
    } else {
      int beforeHook = 0;
      if (hooks.beforeFrame) {
        // The windowed loop has no "before frame" moment of its own: run the hook right
        // after the previous frame instead, which is the same point in the sequence.
        beforeHook = director.addLifecycleHook(engine::LifecycleEvent::FrameEnd,
                                               [&] { hooks.beforeFrame(context); });
        hooks.beforeFrame(context);
      }
      director.runMainLoop();
      if (beforeHook) director.removeLifecycleHook(beforeHook);
    }
    if (!options.screenshotDir.empty() && context.frame % options.screenshotEvery != 0)
      saveScreenshot(options.screenshotDir, context.frame);
  } else {
    std::fprintf(stderr, "tavrin-cricket: the game failed to launch\n");
    context.exitStatus = 1;
  }

  if (hooks.atEnd) hooks.atEnd(context);
  context.app = nullptr;
  director.removeLifecycleHook(frameHook);
  if (context.stopSignal) engine::log("tavrin-cricket: stopped by signal %d", context.stopSignal);
  if (statsHook) {
    director.removeLifecycleHook(statsHook);
    printFrameStats(frameStats, options, director.getDrawnFrames());
  }
  director.removeLifecycleHook(endHook);
  engine::Store::shared().flush();
  director.reset();
  GameManager::purgeSharedGameManager();
  desktopHost.setCallObserver(nullptr);
  desktopHost.uninstall();
  return closeStore(context.exitStatus);
}

}  // namespace desktop
