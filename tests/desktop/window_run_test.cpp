// The game in a (dummy-driver) window: minimising, losing focus and coming back run the
// game's background and foreground sequences through the window's own events, a match goes
// to its pause screen, and closing the window is the player leaving with the store
// committed and the music stopped. Also the window's default frame fitting the display.
#include "desktop/autoplay.h"
#include "desktop/autoplay_match.h"
#include "desktop/runner.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/store.h"
#include "engine/view.h"
#include "game/manager/game_manager.h"
#include "game/match/match_core.h"

namespace {

// Drives windowed runs from inside their own hooks: a hook posts SDL events at chosen frames, and
// later frames look at the director, the music or the match to see the effect. pushWindowEvent
// takes an SDL window event number, with 0 standing for SDL_QUIT, and is called while a run is
// going. storedValue bypasses the store object and reads the database file after the run, so a
// value that was held only in memory shows up as missing. The last test opens no window and checks
// only the frame size calculation.
void pushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = event == 0 ? SDL_QUIT : SDL_WINDOWEVENT;
  e.window.event = event;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The stored text of `key` read straight from the store's file, as the next launch would.
std::string storedValue(const std::filesystem::path& dataDir, const std::string& key) {
  sqlite3* db = nullptr;
  // Stays like this when the file, the table or the row is missing, which keeps those cases apart
  // from a stored empty text.
  std::string out = "<none>";
  const std::string file = (dataDir / engine::Store::kFileName).string();
  // Read-only, so a missing file is an error and is not created by looking for it.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "select value from kv where key = ?", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* v = sqlite3_column_text(st, 0);
        // The text belongs to the statement and is gone once that is finalized, so it is copied
        // here. A database null becomes an empty string.
        out = v ? reinterpret_cast<const char*>(v) : "";
      }
    }
    // Has to come before the close, which refuses while a statement is still open. It does nothing
    // for a null statement.
    sqlite3_finalize(st);
  }
  // SQLite normally hands out a handle even when opening fails, so the close is needed on both
  // paths.
  sqlite3_close(db);
  return out;
}

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::path(std::getenv("TC_DATA_DIR")) / "window_run" / info->name();
    std::filesystem::remove_all(dir);
    options.headless = false;
    options.frameSize = engine::Size(160, 240);
    options.frameSizeGiven = true;
    options.dataDir = (dir / "data").string();
    options.startTime = 1767225600;
  }
  std::filesystem::path dir;
  desktop::RunnerOptions options;
};

TEST_F(WindowRun, MinimisingAndFocusLossPauseTheMenuAndClosingLeavesWithTheStoreCommitted) {
  options.frames = 400;  // a cap: the close below ends the run
  desktop::RunnerHooks hooks;
  struct Seen {
    bool paused = false, musicPlaying = false;
  };
  std::vector<Seen> seen;
  long closedAt = -1;
  bool musicAtEnd = true;
  // Events are posted every four frames and the state is read two frames after each: minimised at
  // 10 and read at 12, restored at 14 and read at 16, and the same again for the focus.
  hooks.beforeFrame = [&](desktop::RunContext& c) {
    switch (c.frame) {
      case 10: pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); break;
      case 14: pushWindowEvent(SDL_WINDOWEVENT_RESTORED); break;
      case 18: pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); break;
      case 22: pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); break;
      // The new value is set right before the close and the test does not flush it, so it reaches
      // the file only if closing commits the store.
      case 26:
        // Something the player did, then the window's close button.
        GameManager::sharedGameManager()->setIntegerForKey("GDS_MyVuduDarav", 777);
        pushWindowEvent(0);
        closedAt = c.frame;
        break;
      default: break;
    }
  };
  hooks.afterFrame = [&](desktop::RunContext& c) {
    if (c.frame == 12 || c.frame == 16 || c.frame == 20 || c.frame == 24)
      seen.push_back({engine::Director::shared().isPaused(), engine::Audio::shared().isBackgroundMusicPlaying()});
  };
  std::vector<std::string> sessionCalls;
  hooks.atEnd = [&](desktop::RunContext& c) {
    musicAtEnd = engine::Audio::shared().isBackgroundMusicPlaying();
    for (const host::HostCallRecord& r : c.host.calls())
      if (r.method == "analytics.startSession" || r.method == "analytics.endSession" ||
          r.method == "detectGameLaunchSource")
        sessionCalls.push_back(r.method);
  };
  ASSERT_EQ(desktop::runGame(options, hooks), 0);
  // Checked before indexing; the list is shorter if the run ended before frame 24.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen[0].paused) << "minimised";
  EXPECT_FALSE(seen[0].musicPlaying);
  EXPECT_FALSE(seen[1].paused) << "restored";
  EXPECT_TRUE(seen[1].musicPlaying);
  EXPECT_TRUE(seen[2].paused) << "focus lost";
  EXPECT_FALSE(seen[2].musicPlaying);
  EXPECT_FALSE(seen[3].paused) << "focus back";
  EXPECT_TRUE(seen[3].musicPlaying);
  EXPECT_GT(closedAt, 0);
  EXPECT_FALSE(musicAtEnd) << "closing stops the music";
  // The launch starts the first session. Minimising and losing focus each end one, and each return
  // starts another and asks for the launch source. The last end comes from the close.
  EXPECT_EQ(sessionCalls,
            (std::vector<std::string>{"analytics.startSession", "analytics.endSession", "analytics.startSession",
                                      "detectGameLaunchSource", "analytics.endSession", "analytics.startSession",
                                      "detectGameLaunchSource", "analytics.endSession"}))
      << "closing ends the session as leaving for the background does";
  EXPECT_EQ(storedValue(options.dataDir, "GDS_MyVuduDarav"), "777");
}

TEST_F(WindowRun, MinimisingDuringPlayOpensThePauseScreenThatIsThereOnReturn) {
  options.autoplay = "quick";
  options.seed = 3;
  desktop::AutoplayConfig config = desktop::autoplayConfigFrom(options);
  desktop::Autoplay bot(config);
  desktop::RunnerHooks botHooks = bot.hooks();
  // A copy, so callbacks the bot has set and this test does not replace stay in place. The two
  // replaced below pass control on to the bot's own.
  desktop::RunnerHooks hooks = botHooks;
  long minimisedAt = -1;
  int screenAfter = -1;
  bool pausedWhileAway = false;
  hooks.beforeFrame = [&](desktop::RunContext& c) {
    // Taken before the frame is run, so it shows what the previous frames left.
    const desktop::MatchSnapshot s = desktop::autoplay_match::snapshot();
    // Mid-delivery, nothing over the match: the moment a phone call would come.
    if (minimisedAt < 0 && s.layerOnStage && s.msgState == 0 && s.levelState == LS_DELIVERY && s.balls >= 1) {
      pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
      // Also silences the bot from this frame on, since the call at the end of this hook needs a
      // frame below this number. A bot still playing could close the pause screen before it is
      // looked at.
      minimisedAt = c.frame;
    }
    // If the window is minimised at frame 100, the pause is checked and the window restored at
    // 105, and the screen is read at 108, after the return has been handled.
    if (minimisedAt > 0 && c.frame == minimisedAt + 5) {
      pausedWhileAway = engine::Director::shared().isPaused();
      pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    }
    if (minimisedAt > 0 && c.frame == minimisedAt + 8) {
      screenAfter = s.msgState;
      c.stopRequested = true;
      return;
    }
    if (minimisedAt < 0 || c.frame < minimisedAt) botHooks.beforeFrame(c);
  };
  hooks.afterFrame = [&](desktop::RunContext& c) {
    if (minimisedAt < 0) botHooks.afterFrame(c);
  };
  desktop::runGame(desktop::autoplayRunnerOptions(options), hooks);
  ASSERT_GT(minimisedAt, 0) << "the match was reached";
  EXPECT_TRUE(pausedWhileAway);
  EXPECT_EQ(screenAfter, MSG_PAUSED);
}

TEST(PortraitFrame, TheLargestTwoByThreeFrameThatFitsTheDisplay) {
  struct Case {
    engine::Size display, frame;
  };
  // The landscape sizes fit a margin of 40 off the height, rounded down to a multiple of 3: 1080
  // leaves 1040, then 1038, and two thirds of that is 692. In 800x2000 the width is the limit. A
  // display of 100x100 still gets the smallest frame, 160x240, though it does not fit, and an
  // unknown size of 0x0 gets 640x960.
  for (const Case& c : {Case{{1920, 1080}, {692, 1038}}, Case{{1366, 768}, {484, 726}},
                        Case{{1440, 900}, {572, 858}}, Case{{1280, 1024}, {656, 984}},
                        Case{{800, 2000}, {800, 1200}}, Case{{100, 100}, {160, 240}},
                        Case{{0, 0}, {640, 960}}}) {
    const engine::Size f = desktop::portraitFrameFitting(c.display);
    EXPECT_EQ(f.width, c.frame.width) << c.display.width << "x" << c.display.height;
    EXPECT_EQ(f.height, c.frame.height) << c.display.width << "x" << c.display.height;
    // Multiplying across tests the ratio exactly, with no division to round.
    EXPECT_EQ(f.width * 3, f.height * 2);
  }
}

}  // namespace
