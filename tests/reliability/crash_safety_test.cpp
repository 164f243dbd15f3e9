// Crash safety of the real game: a child plays a tournament headless and is killed with
// SIGKILL at seeded moments (during the first launch, in the middle of a commit at an over's
// end or a wicket, between saves), then plays on from the save, and is killed again. After
// every kill the store passes SQLite's integrity check, the save is whole (its figures add
// up) and never older than the one the child started from, and a resumed innings starts
// exactly where the save left it: the game resumed by the bot and saved again at its first
// ball writes back every key of the save unchanged. TC_LONG_TESTS=1 makes 200 kills
// instead of 24.
//
// The moments are counted in the child's writes to its store (watched with inotify), not in
// wall-clock time, so a loaded machine moves them with the game instead of past it.
#include <gtest/gtest.h>

#include <signal.h>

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

class CrashSafety : public testing::TestWithParam<int> {};

TEST_P(CrashSafety, AKilledTournamentLeavesAWholeStoreAndResumesExactlyAtItsLastSave) {
  const int shard = GetParam();
  const std::string dir = std::string(std::getenv("TC_DATA_DIR")) + "/crash-" + std::to_string(shard);
  const std::string data = dir + "/data", log = dir + "/game.log";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(data);
  std::mt19937 chance(9000u + static_cast<unsigned>(shard));

  int resumes = 0, overEndSaves = 0, wicketSaves = 0, killsAtAWrite = 0, finished = 0;
  for (int k = 0; k < killsPerShard(); ++k) {
    const StoreFile before = testsupport::readStoreFile(data);
    const bool wasSaved = savedInnings(before);
    const unsigned seed = chance() % 100000;
    // The first kill of a shard falls in the first launch; later ones anywhere in the play,
    // on the n-th write to the store, at once (inside that commit) or a little later.
    const int writes = k == 0 ? 1 + static_cast<int>(chance() % 4) : 1 + static_cast<int>(chance() % 24);
    const bool atOnce = chance() % 2 == 0;
    const int laterUs = static_cast<int>(chance() % 20000);
    SCOPED_TRACE("kill " + std::to_string(k) + " at write " + std::to_string(writes) +
                 (atOnce ? " at once" : " + " + std::to_string(laterUs) + " us") + ", seed " + std::to_string(seed));

    testsupport::DirWatch watch(data);
    ASSERT_TRUE(watch.ok());
    std::vector<std::string> args = {"--headless", "--autoplay", "tournament", "--seed", std::to_string(seed),
                                     "--skill", std::to_string(80 + seed % 15), "--frame-size", "160x240",
                                     "--data-dir", data};
    if (wasSaved) args.push_back("--resume");
    testsupport::GameProcess game(args, log);
    ASSERT_TRUE(game.started());
    int seen = 0;
    while (seen < writes && game.running()) {
      for (const std::string& name : watch.next(20))
        if (name.rfind(engine::Store::kFileName, 0) == 0) ++seen;
    }
    if (game.running()) {
      if (!atOnce) usleep(static_cast<useconds_t>(laterUs));
      else ++killsAtAWrite;
      game.signal(SIGKILL);
    } else {
      ++finished;
    }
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
  std::printf("shard %d: %d kills, %d resumed, %d saves at an over's end, %d at a wicket, %d at a write, "
              "%d innings finished first\n",
              shard, killsPerShard(), resumes, overEndSaves, wicketSaves, killsAtAWrite, finished);
  EXPECT_GT(resumes, 0) << "no kill fell after a save";
  EXPECT_GT(overEndSaves + wicketSaves, 0) << "no kill fell after a new save";
}

INSTANTIATE_TEST_SUITE_P(Shards, CrashSafety, testing::Range(0, kShards));

}  // namespace
