// The bot meets the no-ball review and the extra wicket in a seeded tournament innings played
// headless: it reviews wickets with coins and by video and buys the extra wicket; after each,
// the coins, the match records and the saved innings agree with what was paid and undone, and
// a resume from a save after them continues the same way every time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/autoplay.h"
#include "desktop/autoplay_watch.h"
#include "desktop/runner.h"
#include "game/manager/game_manager.h"
#include "game/match/match_codes.h"
#include "game/manager/store_keys.h"
#include "game/match/features/extra_wicket.h"
#include "game/match/features/no_ball_review.h"
#include "game/match/game_layer_cric.h"

namespace {

namespace fs = std::filesystem;

/// What the checks saw while watching a run.
struct Seen {
  int reviews = 0, paidReviews = 0, videoReviews = 0, notOuts = 0, outs = 0;
  int extraWickets = 0, extraWicketsBought = 0;
  /// Balls bowled when the extra wicket was taken (-1: never).
  int extraWicketBall = -1;
  /// The innings as first seen in the match and as last seen before it was left.
  struct Numbers {
    int score = -1, balls = -1, wicket = -1, reviews = -1;
    bool extraWicketShown = false;
    friend bool operator==(const Numbers&, const Numbers&) = default;
  } first, last;
};

/// The innings as the store holds it now.
struct Saved {
  int score, balls, wicket, reviews, runsRecord, oversRecord;
  bool extraWicketShown, inProgress;
};
Saved savedNow(GameManager* g) {
  return {g->getIntegerForKey(keys::GDS_m_curScore), g->getIntegerForKey(keys::GDS_m_numBalls),
          g->getIntegerForKey(keys::GDS_m_wicket),   g->getIntegerForKey(keys::GDS_index_nbr),
          g->getIntegerForKey(keys::GDS_mr(1, MR_RUNS), 0), g->getIntegerForKey(keys::GDS_mr(1, MR_OVERS), 0),
          g->getBoolForKey(keys::GDS_isExWDone),     GameManager::IsTournamentSaved()};
}

/// Checks each review and extra wicket as it settles, after every frame.
class Watcher {
 public:
  void afterFrame() {
    GameManager* g = GameManager::m_mySingleton;
    GameLayer_Cric* l = g ? g->gameLayer : nullptr;
    if (!l || g->currentState != STATE_IN_GAME) {
      m_screen = 0;
      return;
    }
    const Seen::Numbers now{l->m_curScore, l->m_numBalls, l->m_wicket, l->index_nbr, l->isExWDone};
    if (seen.first.balls < 0) seen.first = now;
    seen.last = now;
    const int screen = g->ingame_msg_state;
    const int coins = g->getMyVuduDarav();

    if ((screen == MSG_NB_REVIEW || screen == MSG_EXTRA_WICKET) && m_screen != screen)
      m_before = {coins, l->m_curScore, l->m_numBalls, l->m_wicket, l->index_nbr, l->nbrCost(),
                  g->getMatchRecords(MR_OVERS), g->getMatchRecords(MR_RUNS)};

    if (screen == MSG_NB_REVIEW && l->m_nbrPhase == nbr::Phase::Decided && m_phase != nbr::Phase::Decided) {
      ++seen.reviews;
      const bool paid = l->index_nbr == m_before.reviews + 1;
      seen.paidReviews += paid;
      seen.videoReviews += !paid;
      EXPECT_EQ(coins, m_before.coins - (paid ? m_before.cost : 0));
      EXPECT_EQ(g->getIntegerForKey(keys::GDS_MyVuduDarav), coins) << "the coins are in the store at once";
      if (!paid) {
        EXPECT_EQ(l->index_nbr, m_before.reviews) << "a video review does not raise the price";
      }
      if (l->m_nbrNotOut) {
        ++seen.notOuts;
        expectUndone(g, l, m_before.balls % 6 == 0);
      } else {
        ++seen.outs;
        EXPECT_EQ(l->m_wicket, m_before.wicket);
        EXPECT_EQ(l->m_numBalls, m_before.balls);
        EXPECT_EQ(l->m_curScore, m_before.score);
      }
    }
    if (m_screen == MSG_EXTRA_WICKET && screen != MSG_EXTRA_WICKET && l->m_levelState != LS_MATCH_LOST) {
      ++seen.extraWickets;
      const bool bought = coins == m_before.coins - exw::kPrice;
      seen.extraWicketsBought += bought;
      EXPECT_TRUE(bought || l->m_exWOwnedOffer);
      seen.extraWicketBall = l->m_numBalls;
      expectUndone(g, l, m_before.balls % 6 == 0);
    }

    m_screen = screen;
    m_phase = screen == MSG_NB_REVIEW ? l->m_nbrPhase : nbr::Phase::Offered;
    lastSaved = savedNow(g);
  }

  /// The store's innings as it stood after the last frame watched.
  Saved lastSaved{};

  Seen seen;

 private:
  /// The dismissal was undone: one ball and one wicket back, one extra run, the over counted
  /// once, and all of it saved.
  void expectUndone(GameManager* g, GameLayer_Cric* l, bool ballHadEndedOver) {
    EXPECT_EQ(l->m_wicket, m_before.wicket - 1);
    EXPECT_EQ(l->m_numBalls, m_before.balls - 1);
    EXPECT_EQ(l->m_curScore, m_before.score + 1);
    EXPECT_EQ(l->ballScoreText((l->m_numBalls) % 6), "NB");
    EXPECT_EQ(g->getMatchRecords(MR_RUNS), m_before.runsRecord + 1);
    EXPECT_EQ(g->getMatchRecords(MR_OVERS), m_before.oversRecord - (ballHadEndedOver ? 1 : 0));
    const Saved s = savedNow(g);
    EXPECT_TRUE(s.inProgress);
    EXPECT_EQ(s.score, l->m_curScore);
    EXPECT_EQ(s.balls, l->m_numBalls);
    EXPECT_EQ(s.wicket, l->m_wicket);
    EXPECT_EQ(s.reviews, l->index_nbr);
    EXPECT_EQ(s.extraWicketShown, l->isExWDone);
    EXPECT_EQ(s.runsRecord, g->getMatchRecords(MR_RUNS));
    EXPECT_EQ(s.oversRecord, g->getMatchRecords(MR_OVERS));
  }

  struct Before {
    int coins = 0, score = 0, balls = 0, wicket = 0, reviews = 0, cost = 0, oversRecord = 0, runsRecord = 0;
  } m_before;
  int m_screen = 0;
  nbr::Phase m_phase = nbr::Phase::Offered;
};

class AutoplayReview : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = autoplaywatch::freshTestDir("autoplay_review");
    options.headless = true;
    options.frameSize = engine::Size(320, 480);
  }

  desktop::AutoplayReport run(const fs::path& data, desktop::AutoplayConfig config, Watcher* watcher) {
    options.seed = config.seed;
    return autoplaywatch::runWatched(options, data, std::move(config), [watcher] { watcher->afterFrame(); },
                                     &status);
  }

  /// A tournament whose player has coins for reviews and an extra wicket.
  static desktop::AutoplayConfig tournament(std::uint64_t seed, bool withCoins = true) {
    desktop::AutoplayConfig c;
    c.mode = desktop::AutoplayMode::Tournament;
    c.seed = seed;
    c.skill = 60;
    if (withCoins)
      c.adjustSettings = [](GameManager& g) { g.setIntegerForKey(keys::GDS_MyVuduDarav.name, 3000); };
    return c;
  }

  fs::path dir;
  desktop::RunnerOptions options;
  int status = -1;
};

// A seed whose innings reviews by coins and by video and buys the extra wicket (found by
// playing seeds).
constexpr std::uint64_t kSeed = 3;

TEST_F(AutoplayReview, ASeededInningsReviewsByCoinsAndVideoAndBuysTheExtraWicket) {
  Watcher w;
  const desktop::AutoplayReport r = run(dir / "data", tournament(kSeed), &w);
  ASSERT_EQ(status, 0) << r.error;
  EXPECT_EQ(r.result, "innings_over");
  EXPECT_GE(w.seen.paidReviews, 1);
  EXPECT_GE(w.seen.videoReviews, 1);
  EXPECT_GE(w.seen.notOuts, 1);
  EXPECT_GE(w.seen.extraWicketsBought, 1);
  EXPECT_EQ(r.forcedPresses, 0) << "every answer was a tap where its button is drawn";
  // Every coin the innings moved is in its economy events: 3000 to start with.
  int moved = 0;
  for (const std::string& e : r.events) {
    const bool earn = e.rfind("_ECONOMY/_EARN/", 0) == 0, spend = e.rfind("_ECONOMY/_SPEND/", 0) == 0;
    if (earn || spend) moved += (earn ? 1 : -1) * std::atoi(e.c_str() + e.rfind('_') + 1);
  }
  EXPECT_EQ(r.coinsAfter, 3000 + moved);
  ASSERT_GT(r.matchRecords.size(), 2u);
  EXPECT_EQ(r.matchRecords[MR_RUNS], r.runs) << "the no-balls' runs counted once each";
  EXPECT_EQ(r.matchRecords[MR_OVERS], r.balls / 6) << "no over counted twice";
  EXPECT_FALSE(r.tournamentSaved) << "a finished innings is not kept";
}

TEST_F(AutoplayReview, AResumeFromTheSaveAfterReviewsAndTheExtraWicketContinuesTheSameEveryTime) {
  Watcher whole;
  run(dir / "whole", tournament(kSeed), &whole);
  ASSERT_EQ(status, 0);
  ASSERT_GE(whole.seen.extraWicketBall, 0);

  // Left one ball after the extra wicket: the save holds the innings past both features.
  desktop::AutoplayConfig first = tournament(kSeed);
  first.leaveAfterBalls = whole.seen.extraWicketBall + 1;
  Watcher w;
  const desktop::AutoplayReport left = run(dir / "first", first, &w);
  ASSERT_EQ(status, 0) << left.error;
  ASSERT_GE(w.seen.reviews, 1);
  ASSERT_EQ(w.seen.extraWickets, 1);
  ASSERT_TRUE(left.tournamentSaved);
  ASSERT_TRUE(w.lastSaved.extraWicketShown);

  desktop::AutoplayConfig again = tournament(kSeed, false);
  again.resume = true;
  std::vector<desktop::AutoplayReport> resumed;
  for (const char* copy : {"resume_a", "resume_b"}) {
    fs::copy(dir / "first", dir / copy, fs::copy_options::recursive);
    Watcher rw;
    resumed.push_back(run(dir / copy, again, &rw));
    ASSERT_EQ(status, 0) << resumed.back().error;
    // The innings goes on from the save, the extra wicket spent.
    EXPECT_EQ(rw.seen.first.score, w.lastSaved.score) << copy;
    EXPECT_EQ(rw.seen.first.balls, w.lastSaved.balls) << copy;
    EXPECT_EQ(rw.seen.first.wicket, w.lastSaved.wicket) << copy;
    EXPECT_EQ(rw.seen.first.reviews, w.lastSaved.reviews) << copy;
    EXPECT_TRUE(rw.seen.first.extraWicketShown) << copy;
    EXPECT_EQ(rw.seen.extraWickets, 0) << "the extra wicket comes once per match";
  }
  const desktop::AutoplayReport& a = resumed[0];
  const desktop::AutoplayReport& b = resumed[1];
  EXPECT_TRUE(a.resumed);
  EXPECT_EQ(a.result, "innings_over");
  EXPECT_EQ(a.coinsBefore, left.coinsAfter) << "the coins carry over";
  autoplaywatch::expectSameInnings(a, b);
}

}  // namespace
