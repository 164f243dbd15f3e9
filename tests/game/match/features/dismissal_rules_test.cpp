// The rules of the review and the extra wicket on plain values: prices, the umpire's
// decision, the invite draw, the offer and its back key, and what undoing a dismissal does to
// the innings numbers on an over's first, middle and sixth ball.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/match/features/dismissal_undo.h"
#include "game/match/features/extra_wicket.h"
#include "game/match/features/no_ball_review.h"

namespace {

TEST(NoBallReviewRules, CostDoublesWithEachCoinReviewOfTheInnings) {
  const struct {
    int start, multiplier, bought, cost;
  } cases[] = {
      {50, 2, 0, 50},    {50, 2, 1, 100},   {50, 2, 2, 200},          {50, 2, 3, 400},
      {50, 3, 2, 450},   {80, 1, 5, 80},    {50, 2, 25, 1677721600},  {50, 2, 26, INT_MAX},
      {50, 2, 200, INT_MAX},                {0, 2, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " x " << c.multiplier << " ^ " << c.bought);
    EXPECT_EQ(nbr::reviewCost(c.start, c.multiplier, c.bought), c.cost);
  }
}

TEST(NoBallReviewRules, FirstReviewEverIsNotOutThenFourInTen) {
  const struct {
    std::uint32_t random;
    int bought;
    bool firstGranted;
    bool notOut, remembered;
  } cases[] = {
      // the first review ever: NOT OUT whatever the draw (a coin review counts itself)
      {9, 1, false, true, true},
      {9, 0, false, true, true},  // by video, before any coin review
      {3, 1, false, true, true},
      // once granted, the draw decides: 0..3 of each ten
      {0, 1, true, true, false},
      {3, 1, true, true, false},
      {4, 1, true, false, false},
      {9, 2, true, false, false},
      {13, 2, true, true, false},
      {4294967295u, 3, true, false, false},  // 4294967295 mod 10 = 5
      // a later coin review of the innings never forces it
      {9, 2, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.random << " bought " << c.bought << " granted " << c.firstGranted);
    const nbr::Decision d = nbr::decide(c.random, c.bought, c.firstGranted);
    EXPECT_EQ(d.notOut, c.notOut);
    EXPECT_EQ(d.firstEverGranted, c.remembered);
  }
  int notOut = 0;
  for (std::uint32_t r = 0; r < 1000; ++r) notOut += nbr::decide(r, 2, true).notOut;
  EXPECT_EQ(notOut, 400);
}

TEST(NoBallReviewRules, InviteIsOfferedUnlessTheDrawIsNineBelowCertainty) {
  const struct {
    int r, probability;
    bool offered;
  } cases[] = {{0, 0, true}, {8, 0, true}, {9, 0, false}, {9, 99, false}, {9, 100, true}, {5, 50, true}};
  for (const auto& c : cases) EXPECT_EQ(nbr::offersInvite(c.r, c.probability), c.offered) << c.r << " " << c.probability;
}

TEST(ExtraWicketRules, ThousandPaysNineHundredNinetyNineDoesNot) {
  const struct {
    int balance;
    bool buys;
  } cases[] = {{1000, true}, {999, false}, {1001, true}, {0, false}, {-5, false}, {INT_MAX, true}};
  for (const auto& c : cases) EXPECT_EQ(exw::canBuy(c.balance), c.buys) << c.balance;
}

TEST(ExtraWicketRules, OfferComesOncePerMatchUnlessTheAddOnIsOn) {
  EXPECT_TRUE(exw::isOffered(false, false));
  EXPECT_TRUE(exw::isOffered(false, true));
  EXPECT_TRUE(exw::isOffered(true, true));
  EXPECT_FALSE(exw::isOffered(true, false));
}

TEST(ExtraWicketRules, TextsAndTheBackKeyFollowWhatTheOfferShows) {
  EXPECT_EQ(exw::offerText(true), "You have an extra wicket\nSo continue the hitting...");
  EXPECT_EQ(exw::offerText(false), "You can get\n an extra wicket \nfor 1000 VuduDarav");
  EXPECT_EQ(exw::backKeyAction(true), exw::BackKey::TakeWicket);
  EXPECT_EQ(exw::backKeyAction(false), exw::BackKey::Decline);
}

// ---- undoing a dismissal -------------------------------------------------------------------------

TEST(DismissalUndoPlan, ByBallOfTheOverAndWhoUndoesIt) {
  using undo::Source;
  const struct {
    int ballsWithWicket;
    Source source;
    int ballsAfter, slot;
    bool restore, endedOver, previousEnded;
  } cases[] = {
      // the innings' very first ball
      {1, Source::Review, 0, 0, false, false, false},
      {1, Source::ExtraWicket, 0, 0, false, false, false},
      // an over's first ball: the over before has been ended already
      {7, Source::Review, 6, 0, false, false, true},
      {7, Source::ExtraWicket, 6, 0, false, false, true},
      // the middle of an over
      {10, Source::Review, 9, 3, false, false, false},
      // an over's sixth ball: it had ended the over; only the review's wicket kept it aside
      {6, Source::Review, 5, 5, true, true, false},
      {12, Source::Review, 11, 5, true, true, false},
      {12, Source::ExtraWicket, 11, 5, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ballsWithWicket << (c.source == Source::Review ? " review" : " extra"));
    const undo::Plan p = undo::planFor(c.ballsWithWicket, c.source);
    EXPECT_EQ(p.ballsAfter, c.ballsAfter);
    EXPECT_EQ(p.slot, c.slot);
    EXPECT_EQ(p.restoreKeptOver, c.restore);
    EXPECT_EQ(p.ballHadEndedOver, c.endedOver);
    EXPECT_EQ(p.previousOverAlreadyEnded, c.previousEnded);
  }
}

TEST(DismissalUndoPlan, BandsPassedByTheRestoredBatsman) {
  const struct {
    int runs;
    std::array<bool, 5> bands;
  } cases[] = {
      {0, {false, false, false, false, false}},  {99, {false, false, false, false, false}},
      {100, {true, false, false, false, false}}, {640, {true, true, false, false, false}},
      {5000, {true, true, true, true, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(undo::bandsPassed(c.runs), c.bands) << c.runs;
}

class DismissalUndoApply : public ::testing::Test {
 protected:
  /// Batsman 1 out on the ball that made the count `balls`; the wicket flow has run.
  void dismissOn(int balls, bool keptOver) {
    core.m_numBalls = balls;
    core.m_wicket = 2;
    core.myPlayScoreData[1].total_runs = 120;
    core.myPlayScoreData[1].total_balls = 30;
    core.myPlayScoreData[2].total_balls = 0;
    const int runs[6] = {1, 4, 0, 6, 2, 0};
    for (int i = 0; i < 6; ++i) {
      core.runs_for_ball[i] = keptOver ? -1 : runs[i];
      core.boundries_on_ball[i] = -1;
      core.m_prevRunsForBall[i] = runs[i];
      core.m_prevBoundries[i] = runs[i] == 4 || runs[i] == 6 ? runs[i] : 0;
    }
    const char* kept[6] = {"1", "4", "0", "6", "2", "W"};
    for (int i = 0; i < 6; ++i) std::snprintf(core.m_prevBallText[i], sizeof core.m_prevBallText[i], "%s", kept[i]);
  }
  MatchCore core;
};

TEST_F(DismissalUndoApply, SixthBallReviewGivesTheKeptOverBackWithNbInTheLastSlot) {
  dismissOn(12, true);
  const undo::Plan p = undo::planFor(12, undo::Source::Review);
  const auto texts = undo::apply(core, p, {" ", " ", " ", " ", " ", " "});
  const std::array<std::string, 6> want = {"1", "4", "0", "6", "2", "NB"};
  EXPECT_EQ(texts, want);
  EXPECT_EQ(core.m_numBalls, 11);
  EXPECT_EQ(core.m_wicket, 1);
  EXPECT_EQ(core.myPlayScoreData[1].total_balls, 29);
  EXPECT_EQ(core.runs_for_ball[3], 6);
  EXPECT_EQ(core.boundries_on_ball[3], 6);
  EXPECT_EQ(core.boundries_on_ball[1], 4);
  // The batsman back at the crease has passed 100 already: the band is not counted again.
  EXPECT_TRUE(core.is100Done);
  EXPECT_FALSE(core.is500Done);
}

TEST_F(DismissalUndoApply, FirstBallUndoLeavesTheIndicatorAndMarksSlotZero) {
  for (undo::Source source : {undo::Source::Review, undo::Source::ExtraWicket}) {
    dismissOn(7, false);
    for (int i = 0; i < 6; ++i) core.runs_for_ball[i] = i == 0 ? 0 : -1;
    const auto texts = undo::apply(core, undo::planFor(7, source), {"W", " ", " ", " ", " ", " "});
    const std::array<std::string, 6> want = {"NB", " ", " ", " ", " ", " "};
    EXPECT_EQ(texts, want);
    EXPECT_EQ(core.m_numBalls, 6);
    EXPECT_EQ(core.runs_for_ball[0], 0);
    EXPECT_EQ(core.runs_for_ball[1], -1) << "no older over comes back";
  }
}

TEST_F(DismissalUndoApply, SixthBallExtraWicketKeepsTheOverOnScreen) {
  dismissOn(18, false);
  const auto texts = undo::apply(core, undo::planFor(18, undo::Source::ExtraWicket), {"1", "4", "0", "6", "2", "W"});
  const std::array<std::string, 6> want = {"1", "4", "0", "6", "2", "NB"};
  EXPECT_EQ(texts, want);
  EXPECT_EQ(core.runs_for_ball[1], 4) << "the entries of the over on screen stay";
}

}  // namespace
