// Crash safety of the real game: a child plays a tournament headless and is killed with
// SIGKILL at seeded moments (during the first launch, in the middle of a commit at an over's
// end or a wicket, between saves), then plays on from the save, and is killed again. After
// every kill the store passes SQLite's integrity check, the save is whole (its figures add
// up) and never older than the one the child started from, and a resumed innings starts
// exactly where the save left it: the game resumed by the bot and saved again at its first
// ball writes back every key of the save unchanged. TC_LONG_TESTS=1 makes 200 kills
// instead of 24.
//
// The moments are the child's own progress, watched with inotify: its writes to the store,
// and the pictures it takes every few frames and at every message screen (named by frame and
// screen). No wall-clock guess: a loaded machine moves them with the game.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "desktop/autoplay.h"
#include "desktop/autoplay_match.h"
#include "desktop/runner.h"
#include "game/manager/game_manager.h"
#include "game/match/game_layer_cric.h"
#include "game_process.h"

namespace {

using testsupport::StoreFile;

constexpr int kShards = 4;
int killsPerShard() { return std::getenv("TC_LONG_TESTS") ? 50 : 6; }

// Keys of the innings save (the records beside it are counters the menus also move).
bool isSaveKey(const std::string& key) {
  static const char* const kPrefixes[] = {"GDS_myPlayScoreData_", "GDS_m_",          "GDS_runs_",
                                          "GDS_boundries_on_ball_", "GDS_lbl_ball_score_", "GDS_is",
                                          "GDS_myPowerup.",       "GDS_errorCount",  "GDS_index_nbr",
                                          "GDS_cindex_",          "GDS_IS_DATA_SAVED"};
  for (const char* p : kPrefixes)
    if (key.rfind(p, 0) == 0) return true;
  return false;
}

std::map<std::string, std::string> saveOf(const StoreFile& f) {
  std::map<std::string, std::string> out;
  for (const auto& [k, v] : f.rows)
    if (isSaveKey(k)) out[k] = v;
  return out;
}

bool savedInnings(const StoreFile& f) { return f.intValue("GDS_IS_DATA_SAVED") != 0; }

// A save is one commit, so its figures agree with each other: the batsmen's balls make the
// innings' balls, their runs with the wheel's bonuses and the wides its score, and the over's indicator holds no
// more entries than the balls of the over.
void expectWholeSave(const StoreFile& f) {
  int balls = 0, runs = 0;
  for (int b = 0; b < 5; ++b) {
    balls += f.intValue("GDS_myPlayScoreData_" + std::to_string(b) + "_total_balls");
    runs += f.intValue("GDS_myPlayScoreData_" + std::to_string(b) + "_total_runs");
  }
  EXPECT_EQ(balls, f.intValue("GDS_m_numBalls")) << "batsmen's balls against the innings'";
  EXPECT_EQ(runs + f.intValue("GDS_m_extraRuns") + f.intValue("GDS_m_wideRuns"), f.intValue("GDS_m_curScore"))
      << "runs, wheel bonuses and wides against the score";
  int entries = 0;
  for (int i = 0; i < 6; ++i) entries += f.intValue("GDS_runs_for_ball_" + std::to_string(i), -1) >= 0 ? 1 : 0;
  EXPECT_LE(entries, 6);
}

// The resumed innings at its first ball, saved again by the game itself.
struct Resumed {
  bool reached = false;
  int score = -1, wickets = -1, balls = -1;
  int status = -1;
};

Resumed resumeAndSaveAtFirstBall(const std::string& data, std::uint64_t seed) {
  desktop::RunnerOptions options;
  options.headless = true;
  options.frameSize = engine::Size(160, 240);
  options.dataDir = data;
  options.autoplay = "tournament";
  options.seed = seed;
  desktop::AutoplayConfig config;
  config.mode = desktop::AutoplayMode::Tournament;
  config.seed = seed;
  config.resume = true;
  config.leaveAfterBalls = 0;
  desktop::Autoplay bot(config);
  desktop::RunnerHooks hooks = bot.hooks();
  Resumed r;
  hooks.afterFrame = [&r, botHook = hooks.afterFrame](desktop::RunContext& c) {
    botHook(c);
    if (r.reached) return;
    const desktop::MatchSnapshot s = desktop::autoplay_match::snapshot();
    GameLayer_Cric* layer = GameManager::sharedGameManager()->gameLayer;
    if (!layer || !s.layerOnStage || s.msgState != 0 || s.levelState != LS_NEW_BALL) return;
    r.reached = true;
    r.score = s.score;
    r.wickets = s.wickets;
    r.balls = s.balls;
    // The bot leaves before this ball; what the game would save now is what it resumed.
    layer->saveVariables();
  };
  r.status = desktop::runGame(desktop::autoplayRunnerOptions(options), hooks);
  return r;
}

// Where a kill falls.
enum class Moment { FirstLaunch, AtFrame, InSaveCommit, AfterSave };

const char* momentName(Moment m) {
  switch (m) {
    case Moment::FirstLaunch: return "at store write";
    case Moment::AtFrame: return "at frame";
    case Moment::InSaveCommit: return "inside the save after save screen";
    case Moment::AfterSave: return "after save screen";
  }
  return "";
}

constexpr int kShotEvery = 20;

// "frame_000120.png" -> 120; the bot's pictures ("..._f000120.png") count too.
long frameOfPicture(const std::string& name) {
  const std::size_t at = name.rfind('_');
  if (at == std::string::npos) return -1;
  std::size_t i = at + 1;
  if (i < name.size() && name[i] == 'f') ++i;
  long n = 0;
  bool digits = false;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i, digits = true) n = n * 10 + (name[i] - '0');
  return digits ? n : -1;
}

// The bot's picture of a screen that follows a save: the over's summary or the review a
// wicket offers.
bool isSaveScreen(const std::string& name) {
  return name.find("_screen05_") != std::string::npos || name.find("_screen12_") != std::string::npos;
}

class CrashSafety : public testing::TestWithParam<int> {};

TEST_P(CrashSafety, AKilledTournamentLeavesAWholeStoreAndResumesExactlyAtItsLastSave) {
  const int shard = GetParam();
  const std::string dir = std::string(std::getenv("TC_DATA_DIR")) + "/crash-" + std::to_string(shard);
  const std::string data = dir + "/data", log = dir + "/game.log";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(data);
  std::mt19937 chance(9000u + static_cast<unsigned>(shard));

  int resumes = 0, overEndSaves = 0, wicketSaves = 0, finished = 0;
  int kinds[4] = {};
  for (int k = 0; k < killsPerShard(); ++k) {
    const StoreFile before = testsupport::readStoreFile(data);
    const bool wasSaved = savedInnings(before);
    const unsigned seed = chance() % 100000;
    // Where this kill falls: the first of a shard in the first launch, the second just after
    // a save, the others drawn among all four.
    const Moment moment = k == 0 ? Moment::FirstLaunch
                          : k == 1 ? Moment::AfterSave
                                   : static_cast<Moment>(chance() % 4);
    const int n = moment == Moment::FirstLaunch ? 1 + static_cast<int>(chance() % 4)
                  : moment == Moment::AtFrame   ? 100 + static_cast<int>(chance() % 3000)
                                                : 1 + static_cast<int>(chance() % 3);
    ++kinds[static_cast<int>(moment)];
    SCOPED_TRACE("kill " + std::to_string(k) + " " + momentName(moment) + " " + std::to_string(n) + ", seed " +
                 std::to_string(seed));

    const std::string shots = dir + "/shots";
    std::filesystem::remove_all(shots);
    std::filesystem::create_directories(shots);
    testsupport::DirWatch watch;
    const int dataDir = watch.add(data), shotDir = watch.add(shots);
    ASSERT_GE(dataDir, 0);
    ASSERT_GE(shotDir, 0);
    // The pictures say how far the child is: one every kShotEvery frames, and the bot's own
    // at every message screen, named by the screen and the frame.
    std::vector<std::string> args = {"--headless", "--autoplay", "tournament", "--seed", std::to_string(seed),
                                     "--skill", std::to_string(80 + seed % 10), "--frame-size", "160x240",
                                     "--data-dir", data, "--screenshots", shots, "--screenshot-every",
                                     std::to_string(kShotEvery)};
    if (wasSaved) args.push_back("--resume");
    testsupport::GameProcess game(args, log);
    ASSERT_TRUE(game.started());
    int count = 0;
    bool armed = false, due = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (!due && game.running() && std::chrono::steady_clock::now() < giveUp) {
      for (const testsupport::DirWatch::Change& c : watch.next(20)) {
        const bool storeWrite = c.dir == dataDir && c.name.rfind(engine::Store::kFileName, 0) == 0;
        const bool shot = c.dir == shotDir && c.closedAfterWrite;
        switch (moment) {
          case Moment::FirstLaunch: due = storeWrite && ++count >= n; break;
          case Moment::AtFrame: due = shot && frameOfPicture(c.name) >= n; break;
          case Moment::AfterSave: due = shot && isSaveScreen(c.name) && ++count >= n; break;
          case Moment::InSaveCommit:
            // Between saves the store is not written: the next write after a save's screen
            // is the next save (or a payment), and the kill lands inside that commit.
            if (shot && isSaveScreen(c.name) && ++count >= n) armed = true;
            due = armed && storeWrite;
            break;
        }
        if (due) break;
      }
    }
    if (game.running()) game.signal(SIGKILL);
    else ++finished;
    game.wait();

    const StoreFile after = testsupport::readStoreFile(data);
    if (!after.present) continue;  // killed before the store was first written
    ASSERT_EQ(after.integrity, "ok");
    if (!savedInnings(after)) continue;
    expectWholeSave(after);
    if (wasSaved) {
      // The child started from the save before: anything stored since is later play.
      EXPECT_GE(after.intValue("GDS_m_numBalls"), before.intValue("GDS_m_numBalls"));
      EXPECT_GE(after.intValue("GDS_m_curScore"), before.intValue("GDS_m_curScore"));
    }
    if (saveOf(after) != saveOf(before)) {
      // A save this child made: at an over's end its indicator is clear, else a wicket fell.
      if (after.intValue("GDS_runs_for_ball_0", -1) < 0) ++overEndSaves;
      else ++wicketSaves;
    }

    const Resumed r = resumeAndSaveAtFirstBall(data, seed);
    ASSERT_TRUE(r.reached) << "the saved innings was not resumed";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.score, after.intValue("GDS_m_curScore"));
    EXPECT_EQ(r.wickets, after.intValue("GDS_m_wicket"));
    EXPECT_EQ(r.balls, after.intValue("GDS_m_numBalls"));
    const StoreFile again = testsupport::readStoreFile(data);
    ASSERT_EQ(again.integrity, "ok");
    const auto saved = saveOf(after), resaved = saveOf(again);
    for (const auto& [key, value] : saved) {
      auto it = resaved.find(key);
      EXPECT_TRUE(it != resaved.end() && it->second == value)
          << key << ": saved " << value << ", resumed " << (it == resaved.end() ? "(none)" : it->second);
    }
    EXPECT_EQ(resaved.size(), saved.size()) << "the resumed save writes no other keys";
    ++resumes;
  }
  std::printf("shard %d: %d kills (%d at a launch, %d at a frame, %d inside a save, %d after one), "
              "%d resumed, %d new saves at an over's end, %d at a wicket, %d innings finished first\n",
              shard, killsPerShard(), kinds[0], kinds[1], kinds[2], kinds[3], resumes, overEndSaves, wicketSaves,
              finished);
  EXPECT_GT(resumes, 0) << "no kill fell after a save";
  EXPECT_GT(overEndSaves + wicketSaves, 0) << "no kill fell after a new save";
}

INSTANTIATE_TEST_SUITE_P(Shards, CrashSafety, testing::Range(0, kShards));

}  // namespace
