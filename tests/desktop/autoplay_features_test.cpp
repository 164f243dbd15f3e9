// The bot meets the spin wheel and the mini challenges in a seeded tournament innings played
// headless: it spins the wheel, closes it, takes a challenge from its alert; after each, the
// coins, the match records and the saved innings agree with what was paid, and a resume from
// the save continues the same way every time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/autoplay.h"
#include "desktop/autoplay_watch.h"
#include "desktop/runner.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/features/spin_wheel.h"
#include "game/match/game_layer_cric.h"

namespace {

namespace fs = std::filesystem;

/// What the checks made while watching a run saw.
struct Seen {
  int wheels = 0;
  int prizes = 0;
  int savesAfterWheel = 0;
  int challengesWon = 0;
  int challengesLost = 0;
  int challengesTaken = 0;
  /// The innings as first seen in the match, and as last seen before it was left.
  struct Numbers {
    int score = -1, balls = -1, wicket = -1, powerup = -1, lastOver = -1;
    bool momentSeen = false;
    friend bool operator==(const Numbers&, const Numbers&) = default;
  } first, last;
};

/// Watches the match after every frame and checks each wheel and challenge as it settles.
class Watcher {
 public:
  void afterFrame() {
    GameManager* g = GameManager::m_mySingleton;
    GameLayer_Cric* l = g ? g->gameLayer : nullptr;
    if (!l || g->currentState != STATE_IN_GAME) {
      forget();
      return;
    }
    const Seen::Numbers now{l->m_curScore, l->m_numBalls, l->m_wicket, l->myPowerup.type, l->myPowerup.lastOver,
                            l->isPWShownFirstTime};
    if (seen.first.balls < 0) seen.first = now;
    seen.last = now;
    const int screen = g->ingame_msg_state;
    const int coins = g->getMyVuduDarav();
    const int batsman = l->m_wicket < 0 ? 0 : (l->m_wicket > 4 ? 4 : l->m_wicket);

    if (screen == MSG_SPIN_WHEEL && m_screen != MSG_SPIN_WHEEL) {
      ++seen.wheels;
      m_before = {coins, l->m_curScore, g->getMatchRecords(2), l->myPlayScoreData[batsman].bonusRuns};
    }
    if (screen == MSG_SPIN_WHEEL && l->m_wheelState == WHEEL_SHOWS_RESULT && m_wheelState != WHEEL_SHOWS_RESULT) {
      ++seen.prizes;
      const WheelItem won = l->wheelItems[l->m_wheelResult];
      const int coinsPaid = won.type == POWERUP_COINS ? won.amount : 0;
      const int runsGiven = won.type == POWERUP_EXTRA_RUNS ? won.amount : 0;
      EXPECT_EQ(coins, m_before.coins + coinsPaid) << "kind " << won.type;
      EXPECT_EQ(g->getIntegerForKey(keys::GDS_MyVuduDarav), coins) << "the coins are in the store at once";
      EXPECT_EQ(l->myPlayScoreData[batsman].bonusRuns, m_before.bonus + coinsPaid) << "kind " << won.type;
      EXPECT_EQ(l->m_curScore, m_before.score + runsGiven) << "kind " << won.type;
      EXPECT_EQ(g->getMatchRecords(2), m_before.runsRecord + runsGiven) << "kind " << won.type;
      EXPECT_EQ(l->myPowerup.type, spinwheel::lastsNextOver(won.type) ? won.type : 0);
      EXPECT_EQ(l->m_powerUpIcon != nullptr, spinwheel::lastsNextOver(won.type));
      m_wheelPending = true;
    }
    // The over end after a wheel saves the innings with its power-up.
    if (m_wheelPending && screen == MSG_OVER_UP) {
      m_wheelPending = false;
      ++seen.savesAfterWheel;
      EXPECT_TRUE(GameManager::IsTournamentSaved());
      EXPECT_EQ(g->getIntegerForKey(keys::GDS_myPowerup_type), l->myPowerup.type);
      EXPECT_EQ(g->getIntegerForKey(keys::GDS_myPowerup_lastOver), l->myPowerup.lastOver);
      EXPECT_EQ(g->getIntegerForKey(keys::GDS_m_curScore), l->m_curScore);
      EXPECT_EQ(g->getIntegerForKey(keys::GDS_m_numBalls), l->m_numBalls);
    }

    if (l->m_challengeActive && !m_challengeActive) ++seen.challengesTaken;
    if (screen == MSG_MINI_CH_PASSED && m_screen != MSG_MINI_CH_PASSED) {
      ++seen.challengesWon;
      const int reward = l->m_challenges[l->m_challengeIndex].reward;
      EXPECT_EQ(coins, m_coins + reward);
      EXPECT_EQ(l->myPlayScoreData[batsman].bonusRuns, m_bonus + reward);
      EXPECT_EQ(g->getIntegerForKey(keys::GDS_MyVuduDarav), coins);
    }
    if (screen == MSG_MINI_CH_FAILED && m_screen != MSG_MINI_CH_FAILED) {
      ++seen.challengesLost;
      EXPECT_EQ(coins, m_coins);
    }
    if ((screen == MSG_MINI_CH_PASSED || screen == MSG_MINI_CH_FAILED) && m_screen != screen) {
      EXPECT_FALSE(l->m_challengeActive);
      EXPECT_EQ(l->m_challengePanel, nullptr);
      EXPECT_TRUE(GameManager::IsTournamentSaved()) << "a challenge leaves the save alone";
    }

    m_screen = screen;
    m_wheelState = l->m_wheelState;
    m_challengeActive = l->m_challengeActive;
    m_coins = coins;
    m_bonus = l->myPlayScoreData[batsman].bonusRuns;
  }

  Seen seen;

 private:
  void forget() {
    m_screen = 0;
    m_wheelState = 0;
    m_challengeActive = false;
  }
  struct Before {
    int coins = 0, score = 0, runsRecord = 0, bonus = 0;
  } m_before;
  int m_screen = 0;
  int m_wheelState = 0;
  bool m_challengeActive = false;
  bool m_wheelPending = false;
  int m_coins = 0;
  int m_bonus = 0;
};

class AutoplayFeatures : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = autoplaywatch::freshTestDir("autoplay_features");
    options.headless = true;
    options.frameSize = engine::Size(320, 480);
  }

  desktop::AutoplayReport run(const fs::path& data, desktop::AutoplayConfig config, Watcher* watcher) {
    return autoplaywatch::runWatched(options, data, std::move(config),
                                     watcher ? std::function<void()>([watcher] { watcher->afterFrame(); })
                                             : std::function<void()>(),
                                     &status);
  }

  static desktop::AutoplayConfig tournament(std::uint64_t seed) {
    desktop::AutoplayConfig c;
    c.mode = desktop::AutoplayMode::Tournament;
    c.seed = seed;
    c.skill = 90;
    return c;
  }
  static int count(const std::vector<int>& screens, int id) {
    int n = 0;
    for (int s : screens) n += s == id;
    return n;
  }

  // Seeds are played in turn until one innings shows what a test needs: which seed does
  // depends on the whole match flow, so none is pinned. Each one played is checked whole.
  static constexpr std::uint64_t kSeeds = 16;
  fs::path dir;
  desktop::RunnerOptions options;
  int status = -1;
};

TEST_F(AutoplayFeatures, ASeededInningsSpinsTheWheelAndTakesChallengesWithCoinsRecordsAndSaveInStep) {
  bool shown = false;
  for (std::uint64_t seed = 1; seed <= kSeeds && !shown; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    options.seed = seed;
    Watcher w;
    const desktop::AutoplayReport r = run(dir / ("data" + std::to_string(seed)), tournament(seed), &w);
    ASSERT_EQ(status, 0) << r.error;
    EXPECT_EQ(r.result, "innings_over");
    EXPECT_EQ(w.seen.prizes, w.seen.wheels) << "every wheel was spun to its prize";
    EXPECT_EQ(count(r.screens, MSG_SPIN_WHEEL), w.seen.wheels);
    EXPECT_EQ(count(r.screens, MSG_MINI_CH_OFFER), w.seen.challengesTaken) << "every offer was taken";
    EXPECT_EQ(r.forcedPresses, 0) << "every answer was a tap where its button is drawn";
    // The runs record holds every run of the innings, the wheel's gifts included.
    ASSERT_GT(r.matchRecords.size(), 2u);
    EXPECT_EQ(r.matchRecords[MR_RUNS], r.runs);
    EXPECT_FALSE(r.tournamentSaved) << "a finished innings is not kept";
    shown = w.seen.wheels >= 1 && w.seen.savesAfterWheel >= 1 && w.seen.challengesWon >= 1;
  }
  EXPECT_TRUE(shown) << "no innings of seeds 1 to " << kSeeds << " had a wheel and a won challenge";
}

TEST_F(AutoplayFeatures, AResumeFromTheSaveAfterAWheelAndAChallengeContinuesTheSameEveryTime) {
  // Leave an innings at the start of an over past its first wheel and challenge.
  std::uint64_t seed = 1;
  Watcher w;
  desktop::AutoplayReport left;
  for (; seed <= kSeeds; ++seed) {
    options.seed = seed;
    desktop::AutoplayConfig first = tournament(seed);
    first.leaveAfterBalls = 72;
    fs::remove_all(dir / "first");
    w = Watcher();
    left = run(dir / "first", first, &w);
    ASSERT_EQ(status, 0) << left.error;
    if (left.tournamentSaved && w.seen.wheels >= 1 && w.seen.challengesTaken >= 1) break;
  }
  ASSERT_LE(seed, kSeeds) << "no innings of seeds 1 to " << kSeeds << " had a wheel and a challenge in 72 balls";
  SCOPED_TRACE("seed " + std::to_string(seed));

  desktop::AutoplayConfig again = tournament(seed);
  again.resume = true;
  std::vector<desktop::AutoplayReport> resumed;
  for (const char* copy : {"resume_a", "resume_b"}) {
    fs::copy(dir / "first", dir / copy, fs::copy_options::recursive);
    Watcher rw;
    resumed.push_back(run(dir / copy, again, &rw));
    ASSERT_EQ(status, 0) << resumed.back().error;
    // The innings goes on from where it was left (saved at that over's end).
    EXPECT_EQ(rw.seen.first, w.seen.last) << copy;
  }
  const desktop::AutoplayReport& a = resumed[0];
  const desktop::AutoplayReport& b = resumed[1];
  EXPECT_TRUE(a.resumed);
  EXPECT_EQ(a.result, "innings_over");
  EXPECT_EQ(a.coinsBefore, left.coinsAfter) << "the coins carry over";
  EXPECT_GE(a.balls, left.balls);
  EXPECT_GE(a.runs, left.runs);
  autoplaywatch::expectSameInnings(a, b);
}

}  // namespace
