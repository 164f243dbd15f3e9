// The runner's command line and its headless frame loop.
#include "desktop/runner.h"
#include "desktop/runner_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/java_call.h"
#include "engine/store.h"
#include "host/analytics.h"
#include "host/host_calls.h"
#include "game/manager/game_manager.h"

namespace {

using desktop::parseRunnerOptions;
using desktop::RunnerOptions;

// Checks how arguments become options and how a run obeys them. The parsing tests pass argument
// lists to parseRunnerOptions and look at the options or the error in its result. The HeadlessRun
// tests fill in the options themselves and call desktop::runGame with hooks, which receive the
// run's context, read its frame number, host and app, and can ask it to stop. A run works on
// shared objects such as the store, the director and the Java call registry, so some tests also
// look at what it leaves in them.
TEST(RunnerOptions, DefaultsAreAWindowOfTheDesignSize) {
  auto r = parseRunnerOptions({});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_FALSE(r.options.headless);
  EXPECT_EQ(r.options.frameSize.width, 640);
  EXPECT_EQ(r.options.frameSize.height, 960);
  // Unset is not the same as zero here: a run asked for 0 frames launches and ends, as a test
  // further down checks.
  EXPECT_FALSE(r.options.frames);
  EXPECT_FALSE(r.options.seed);
  EXPECT_TRUE(r.options.screenshotDir.empty());
}

TEST(RunnerOptions, ReadsEveryOption) {
  auto r = parseRunnerOptions({"--headless", "--frame-size", "1080x1920", "--frames", "300",
                               "--screenshots", "shots", "--screenshot-every", "10",
                               "--data-dir", "data", "--assets", "pack", "--seed", "42",
                               "--start-time", "1700000000", "--autoplay", "quick", "--report",
                               "r.json", "--log-host-calls", "--no-video", "--offline",
                               "--purchase", "cancel", "--interstitials", "--opponent-score",
                               "77", "--answer-delay", "0", "--set", "IncentOn=false",
                               "--set", "CoinsOnVideoWatch=+25", "--set",
                               "fb_login_button_str=LOG IN=NOW", "--config", "designer.json"});
  ASSERT_TRUE(r.ok()) << r.error;
  const RunnerOptions& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frameSize.width, 1080);
  EXPECT_EQ(o.frameSize.height, 1920);
  EXPECT_EQ(o.frames, 300);
  EXPECT_EQ(o.screenshotDir, "shots");
  EXPECT_EQ(o.screenshotEvery, 10);
  EXPECT_EQ(o.dataDir, "data");
  EXPECT_EQ(o.assetDir, "pack");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.startTime, 1700000000);
  EXPECT_EQ(o.autoplay, "quick");
  EXPECT_EQ(o.reportPath, "r.json");
  EXPECT_TRUE(o.logHostCalls);
  // The switches work in both directions: --no-video and --offline clear a flag, while
  // --interstitials sets one.
  EXPECT_FALSE(o.hostConfig.videoAvailable);
  EXPECT_FALSE(o.hostConfig.networkAvailable);
  EXPECT_EQ(o.hostConfig.purchaseOutcome, host::PurchaseOutcome::Cancel);
  EXPECT_TRUE(o.hostConfig.interstitialAvailable);
  EXPECT_EQ(o.hostConfig.opponentScore, 77);
  EXPECT_EQ(o.hostConfig.answerDelayFrames, 0);
  const host::RemoteConfig& rc = o.configOverrides;
  // The value takes the type its key wants, so "false" must arrive as a boolean; the same word
  // held as a string would not compare equal.
  EXPECT_EQ(rc.at("IncentOn"), host::RemoteConfigValue(false));
  // A leading plus sign is accepted, and the result is the number 25.
  EXPECT_EQ(rc.at("CoinsOnVideoWatch"), host::RemoteConfigValue(25));
  // Only the first equals sign separates key from value, so the second one stays in the text.
  EXPECT_EQ(rc.at("fb_login_button_str"), host::RemoteConfigValue(std::string("LOG IN=NOW")));
  EXPECT_EQ(rc.size(), 3u) << "values not set keep the file's";
  EXPECT_EQ(o.configFile, "designer.json");
}

TEST(RunnerOptions, TheProjectsConfigurationFileIsReadUnlessAnotherIsNamed) {
  auto r = parseRunnerOptions({});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.configFile, host::defaultRemoteConfigPath());
  // The path alone is not enough: a run whose configuration file cannot be read stops before
  // launch.
  EXPECT_TRUE(std::filesystem::exists(r.options.configFile)) << r.options.configFile;
}

TEST(RunnerOptions, DrawAllFramesIsOffUnlessAsked) {
  EXPECT_FALSE(parseRunnerOptions({"--headless"}).options.drawAllFrames);
  auto r = parseRunnerOptions({"--headless", "--draw-all-frames"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.drawAllFrames);
  // The usage text has to name the option too, so adding an option means updating both places.
  EXPECT_NE(desktop::runnerUsage().find("--draw-all-frames"), std::string::npos);
}

// Arguments apply from left to right: --window undoes --headless, and the 9 replaces the 5.
TEST(RunnerOptions, LaterOptionsWin) {
  auto r = parseRunnerOptions({"--headless", "--window", "--frames", "5", "--frames", "9"});
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r.options.headless);
  EXPECT_EQ(r.options.frames, 9);
}

// Arguments to refuse, with a fragment the error must contain.
struct BadCase {
  std::vector<std::string> args;
  const char* mentions;
};

// Shows a failing case as its command line, each argument followed by a space. An empty argument
// therefore appears only as an extra space.
void PrintTo(const BadCase& c, std::ostream* os) {
  for (const auto& a : c.args) *os << a << ' ';
}

class RunnerOptionsError : public ::testing::TestWithParam<BadCase> {};

TEST_P(RunnerOptionsError, IsRefusedWithAReason) {
  auto r = parseRunnerOptions(GetParam().args);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error.find(GetParam().mentions), std::string::npos) << r.error;
}

// Numbers must be used up to their last character, so "12x" and "640x960x2" fail, and 23 nines are
// more than 64 bits can hold. For --set the key is looked up first and then decides the type:
// "yes" is no boolean, "lots" is no number, and a multiplier of 0 lies outside 1 to 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerOptionsError,
    ::testing::Values(BadCase{{"--fullscreen"}, "unknown option \"--fullscreen\""},
                      BadCase{{"--frames"}, "--frames needs a value"},
                      BadCase{{"--frames", "-1"}, "--frames wants"},
                      BadCase{{"--frames", "12x"}, "--frames wants"},
                      BadCase{{"--frames", "99999999999999999999999"}, "--frames wants"},
                      BadCase{{"--frame-size", "640"}, "--frame-size wants"},
                      BadCase{{"--frame-size", "0x960"}, "--frame-size wants"},
                      BadCase{{"--frame-size", "640x-960"}, "--frame-size wants"},
                      BadCase{{"--frame-size", "9000x960"}, "--frame-size wants"},
                      BadCase{{"--frame-size", "640x960x2"}, "--frame-size wants"},
                      BadCase{{"--seed", "-3"}, "--seed wants"},
                      BadCase{{"--seed", ""}, "--seed wants"},
                      BadCase{{"--screenshot-every", "0"}, "--screenshot-every wants"},
                      BadCase{{"--screenshots", ""}, "--screenshots wants"},
                      BadCase{{"--data-dir", ""}, "--data-dir wants"},
                      BadCase{{"--purchase", "maybe"}, "--purchase wants"},
                      BadCase{{"--answer-delay", "-1"}, "--answer-delay wants"},
                      BadCase{{"--opponent-score", "x"}, "--opponent-score wants"},
                      BadCase{{"--config", ""}, "--config wants a file"},
                      BadCase{{"--set", "novalue"}, "--set wants KEY=VALUE"},
                      BadCase{{"--set", "=3"}, "--set wants KEY=VALUE"},
                      BadCase{{"--set", "CoinsForEverything=3"}, "CoinsForEverything: not a key"},
                      BadCase{{"--set", "IncentOn=yes"}, "IncentOn: wants true or false"},
                      BadCase{{"--set", "CoinsOnVideoWatch=lots"}, "CoinsOnVideoWatch: wants a whole number"},
                      BadCase{{"--set", "CoinsForNbrMultiplier=0"}, "wants 1 to 100, not 0"},
                      BadCase{{"--start-time", "yesterday"}, "--start-time wants"}));

// The tests share one directory, and it is not emptied between them. A test that depends on stored
// values has to write them itself or choose another data directory, as the later ones do.
class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(std::getenv("TC_DATA_DIR")) / "run";
    options.headless = true;
    options.frameSize = engine::Size(320, 480);
    options.dataDir = (dir / "data").string();
  }
  std::filesystem::path dir;
  RunnerOptions options;
};

// A plain run from start to end: the launch hook fires once, the frame hook once per frame, and
// the host can be called only while the run lasts.
TEST_F(HeadlessRun, RunsTheFramesAskedForWithTheHostInstalledAndScreenshots) {
  options.frames = 25;
  options.screenshotDir = (dir / "shots").string();
  // With 25 frames this gives pictures of 10 and 20, plus one of frame 25 because it is the last,
  // though it is no multiple of 10.
  options.screenshotEvery = 10;
  int launched = 0;
  int frames = 0;
  bool hostDuringRun = false;
  desktop::RunnerHooks hooks;
  hooks.afterLaunch = [&](desktop::RunContext& c) {
    ++launched;
    // Launch counts as frame 0, so the first frame the other hook sees is number 1.
    EXPECT_EQ(c.frame, 0);
  };
  hooks.afterFrame = [&](desktop::RunContext& c) {
    ++frames;
    EXPECT_EQ(c.frame, frames);
    hostDuringRun = engine::JavaCall::shared().registry().hasStaticMethod(
        host::kHostClass, "doPurchase", "(I)V");
  };
  EXPECT_EQ(desktop::runGame(options, hooks), 0);
  EXPECT_EQ(launched, 1);
  EXPECT_EQ(frames, 25);
  EXPECT_TRUE(hostDuringRun);
  // The host's methods leave the shared registry with the run, so code that runs later does not
  // find the host of a finished one.
  EXPECT_FALSE(engine::JavaCall::shared().registry().hasStaticMethod(host::kHostClass,
                                                                     "doPurchase", "(I)V"));
  for (const char* f : {"frame_000010.png", "frame_000020.png", "frame_000025.png"}) {
    EXPECT_TRUE(std::filesystem::exists(dir / "shots" / f)) << f;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "shots" / "frame_000030.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / engine::Store::kFileName));
}

// Mixes good and faulty keys in one file. Each faulty key gets a message with its line number and
// does not stop the run or spoil the keys beside it.
TEST_F(HeadlessRun, TheConfigurationFileReachesTheStoreWithFaultyKeysOnTheirDefaults) {
  // An output stream creates the file but not its directory.
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "designer.json";
  std::ofstream(file) << "{\n  \"CoinsOnVideoWatch\": 120,\n  \"CoinsForNbrStart\": \"60\",\n"
                         "  \"CoinsForEverything\": 1,\n  \"IncentOn\": true\n}\n";
  // What an earlier run left: the faulty key must not keep it, the player's coins must stay.
  engine::Store& store = engine::Store::shared();
  store.setLocation(options.dataDir);
  store.setInt("CoinsForNbrStart", 999);
  store.setInt("GDS_MyVuduDarav", 4321);
  // Puts the values on disk, as an earlier run would have left them, before the run opens the same
  // data directory.
  store.flush();
  options.frames = 2;
  options.configFile = file.string();
  options.configOverrides = {{"IncentOn", false}};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(desktop::runGame(options), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("designer.json:3: CoinsForNbrStart: wants a whole number"), std::string::npos) << err;
  EXPECT_NE(err.find("designer.json:4: CoinsForEverything: not a key"), std::string::npos) << err;
  EXPECT_EQ(store.getInt("CoinsOnVideoWatch"), 120);
  // The default is 50, so neither the quoted 60 from the file nor the 999 left in the store may
  // show here.
  EXPECT_EQ(store.getInt("CoinsForNbrStart"), 50);
  // The fallback is true, so a missing key fails the check just as the file's own true would.
  EXPECT_FALSE(store.getBool("IncentOn", true)) << "--set wins over the file";
  // With -1 as the fallback, a stored 0 can be told from a key that was never written.
  EXPECT_EQ(store.getInt("EnergyRefillSecondsV19", -1), 0) << "a key the file leaves out is on its default";
  // Kept, plus the daily bonus the first menu of the day pays.
  EXPECT_EQ(store.getInt("GDS_MyVuduDarav"), 4321 + store.getInt("GDS_DAILY_BONUS"));
}

TEST_F(HeadlessRun, AConfigurationFileThatCannotBeReadStopsTheRunBeforeItStarts) {
  struct Case {
    const char* text;  // null: no file at all
    const char* says;
  };
  for (const Case& c : {Case{nullptr, "cannot be read"},
                        Case{"{\n  \"IncentOn\": true\n  \"isHonorOn\": true\n}", ":3: expected a , or the closing }"}}) {
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "broken.json";
    // Clears the file an earlier case or run may have left, so the case with no text really has no
    // file.
    std::filesystem::remove(file);
    if (c.text) std::ofstream(file) << c.text;
    options.configFile = file.string();
    options.frames = 5;
    bool launched = false;
    desktop::RunnerHooks hooks;
    hooks.afterLaunch = [&](desktop::RunContext&) { launched = true; };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(desktop::runGame(options, hooks), desktop::kBadConfiguration);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // The refusal has to come before the game launches, not just before its first frame.
    EXPECT_FALSE(launched);
  }
}

// A stop asked for in a frame hook ends the run after that frame: 7 of the 1000 frames are played,
// and runGame returns the status the hook set.
TEST_F(HeadlessRun, AHookCanStopTheRunAndSetItsStatus) {
  options.frames = 1000;
  desktop::RunnerHooks hooks;
  long last = 0;
  hooks.afterFrame = [&](desktop::RunContext& c) {
    last = c.frame;
    if (c.frame == 7) {
      c.stopRequested = true;
      c.exitStatus = 3;
    }
  };
  EXPECT_EQ(desktop::runGame(options, hooks), 3);
  EXPECT_EQ(last, 7);
}

TEST_F(HeadlessRun, HostAnswersArriveOnTheFrameAfterTheRequest) {
  options.frames = 4;
  desktop::RunnerHooks hooks;
  std::vector<std::string> delivered;
  // The launch makes host calls of its own; dropping them leaves only the request made below.
  hooks.afterLaunch = [&](desktop::RunContext& c) { c.host.clearCalls(); };
  hooks.beforeFrame = [&](desktop::RunContext& c) {
    // Before a frame the counter still shows the frames already finished, so 1 here means frame 2
    // is about to run.
    if (c.frame == 1) host::fbSendGameRequestButtonPressed();
  };
  hooks.afterFrame = [&](desktop::RunContext& c) {
    // The count is a running total. It stays at 1 through frames 3 and 4, which shows the answer
    // came once and was not repeated.
    delivered.push_back(std::to_string(c.frame) + ":" +
                        std::to_string(c.host.deliveredCallbacks().size()));
  };
  EXPECT_EQ(desktop::runGame(options, hooks), 0);
  // Asked just before frame 2: not inside the call, but once frame 2 has been drawn, so
  // the game sees the answer from frame 3 on.
  EXPECT_EQ(delivered, (std::vector<std::string>{"1:0", "2:1", "3:1", "4:1"}));
}

TEST_F(HeadlessRun, HeadlessClockStartsAtAFixedTimeAndFollowsTheFrames) {
  options.frames = 120;
  options.startTime = 1000;
  desktop::RunnerHooks hooks;
  std::vector<long> seen;
  hooks.afterFrame = [&](desktop::RunContext& c) {
    if (c.frame == 1 || c.frame == 60 || c.frame == 120) {
      // The time is in whole seconds and moves on by one for every 60 frames: frame 1 still reads
      // 1000, frame 60 gives 1001 and frame 120 gives 1002, however fast the machine runs them.
      seen.push_back(GameManager::getServerTimeStamp());
    }
  };
  EXPECT_EQ(desktop::runGame(options, hooks), 0);
  EXPECT_EQ(seen, (std::vector<long>{1000, 1001, 1002}));
}

TEST_F(HeadlessRun, GameTalksToTheDesktopHostAcrossLaunchBackgroundAndForeground) {
  options.frames = 10;
  desktop::RunnerHooks hooks;
  bool pausedInBackground = false;
  std::vector<std::string> calls;
  hooks.afterFrame = [&](desktop::RunContext& c) {
    // A failed ASSERT in a hook leaves only the hook, not the test; here that keeps the calls
    // below off a null app.
    ASSERT_NE(c.app, nullptr);
    if (c.frame == 3) c.app->applicationDidEnterBackground();
    // Frames go on being counted while the director is paused, or the foreground call at frame 6
    // would never come.
    if (c.frame == 5) pausedInBackground = engine::Director::shared().isPaused();
    if (c.frame == 6) c.app->applicationWillEnterForeground();
  };
  // The calls are read here because the host belongs to the run and is reached through its
  // context.
  hooks.atEnd = [&](desktop::RunContext& c) {
    for (const host::HostCallRecord& r : c.host.calls()) {
      // Finding the prefix at position 0 means the name starts with it. Other host calls are left
      // out, so the list below fixes the order of just these.
      if (r.method.rfind("analytics.", 0) == 0 || r.method == "detectGameLaunchSource") {
        calls.push_back(r.toString());
      }
    }
  };
  EXPECT_EQ(desktop::runGame(options, hooks), 0);
  EXPECT_TRUE(pausedInBackground);
  // The session runs under the key of the configuration file.
  const std::string fileKey =
      std::get<std::string>(host::desktopRemoteConfig().at(host::kAnalyticsAppKeySetting));
  const std::string start = "analytics.startSession(\"" + fileKey + "\")";
  // Launch turns on the two logging switches and starts a session, going to the background ends
  // it, and coming back starts another under the same key. The launch source is asked for only on
  // the return.
  EXPECT_EQ(calls, (std::vector<std::string>{"analytics.setEventLoggingEnabled(true)",
                                             "analytics.setDebugLogEnabled(true)", start,
                                             "analytics.endSession()", start,
                                             "detectGameLaunchSource()"}));
}

// Zero is a real limit, unlike leaving the frames unset, and the launch hook still runs.
TEST_F(HeadlessRun, ZeroFramesLaunchesAndEndsAtOnce) {
  options.frames = 0;
  int frames = 0;
  int launched = 0;
  desktop::RunnerHooks hooks;
  hooks.afterLaunch = [&](desktop::RunContext&) { ++launched; };
  hooks.afterFrame = [&](desktop::RunContext&) { ++frames; };
  EXPECT_EQ(desktop::runGame(options, hooks), 0);
  EXPECT_EQ(launched, 1);
  // Leaves open whether the loop does a single frame before it sees the limit.
  EXPECT_LE(frames, 1);
}

TEST_F(HeadlessRun, ARunWhoseFrameCannotBeMadeFailsAndLeavesNoInjectedClockBehind) {
  options.frameSize = engine::Size(0, 0);  // no frame can be made of that
  options.startTime = 1000;
  options.seed = 5;
  EXPECT_EQ(desktop::runGame(options, {}), 1);
  // The run's clock counted its own frames; after the run the system clock is back.
  EXPECT_GT(GameManager::getServerTimeStamp(), 1700000000L);
}

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string, so two absent files would compare equal; callers check that one exists first.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Plays the same 27 frames twice, drawing only what is needed and then drawing everything, and
// compares the picture files byte for byte. Skipped drawing must not change what a later picture
// shows.
TEST_F(HeadlessRun, OnlyScreenshottedFramesAndTheLastAreDrawnAndTheirPicturesAreTheSame) {
  struct Run {
    std::vector<long> drawn;
    unsigned long drawnCount = 0;
  };
  // The options belong to the fixture and carry over from one call to the next, so each call sets
  // every option in which the two runs differ.
  auto run = [&](bool drawAll, const std::string& shots) {
    Run r;
    options.frames = 1000;
    options.drawAllFrames = drawAll;
    options.screenshotDir = (dir / shots).string();
    // Each run is a first launch (the first menu of a day shows its daily bonus).
    options.dataDir = (dir / (shots + "_data")).string();
    options.screenshotEvery = 10;
    desktop::RunnerHooks hooks;
    hooks.afterFrame = [&](desktop::RunContext& c) {
      // Notes the frames already drawn by the time the hook runs.
      if (engine::Director::shared().isPictureUpToDate()) r.drawn.push_back(c.frame);
      // Stopped after the frame: too late to ask for it, yet the end picture is of it.
      if (c.frame == 27) c.stopRequested = true;
    };
    hooks.atEnd = [&](desktop::RunContext&) {
      // Read at the end of the run, so that it includes the closing picture, which is drawn after
      // the last frame hook.
      r.drawnCount = engine::Director::shared().getDrawnFrames();
    };
    EXPECT_EQ(desktop::runGame(options, hooks), 0);
    return r;
  };
  Run some = run(false, "some");
  Run all = run(true, "all");
  // Frame 27 is absent because it was drawn only after its hook had asked to stop. That is why the
  // total below is 3 while this list has two entries.
  EXPECT_EQ(some.drawn, (std::vector<long>{10, 20}));
  EXPECT_EQ(some.drawnCount, 3u) << "frames 10, 20 and the last";
  EXPECT_EQ(all.drawn.size(), 27u);
  // It is 27 and not 30, so the count starts afresh with each run.
  EXPECT_EQ(all.drawnCount, 27u);
  EXPECT_TRUE(engine::Director::shared().isDrawingEnabled()) << "the run leaves drawing on";
  for (const char* f : {"frame_000010.png", "frame_000020.png", "frame_000027.png"}) {
    ASSERT_TRUE(std::filesystem::exists(dir / "all" / f)) << f;
    EXPECT_EQ(fileBytes(dir / "some" / f), fileBytes(dir / "all" / f)) << f;
  }
}

}  // namespace
