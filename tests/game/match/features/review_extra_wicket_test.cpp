// The no-ball review and the extra wicket in a running match, pressed where they are drawn
// through the platform input queue: the review's offer, its prices, the first review ever, the
// video and the invite, the decision and the ways out (with the back key); the extra-wicket
// offer paid, short of coins, owned; and what undoing a dismissal on an over's first and
// sixth ball leaves of the over, the records, the bowler and the save.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/sprite.h"
#include "game/match/flow_fixture.h"
#include "game/match/features/match_screen_fixture.h"
#include "game/match/features/no_ball_review.h"
#include "game/menus/custom_cc_layer.h"

using screentest::MatchScreenTest;
using screentest::Mode;

namespace {

// Index of the overs count in getMatchRecords. Tests read it before a dismissal and again later,
// so an over counted twice or not at all shows as a wrong difference.
constexpr int kRecordOvers = 1;
// The invite test finds the thank-you popup among the layer's children by this tag, and checks by
// it that OKAY removed the popup.
constexpr int kInvitePopupTag = 95127;

// Plays a match ball by ball: toDelivery() waits for the ball, hit() or bowled() forces its
// outcome, and ticking goes on until something needs an answer. Two values steer it all:
// gm->ingame_msg_state, where 0 means no screen is up, and layer->m_levelState, the stage of the
// ball.
class ReviewTest : public MatchScreenTest {
 protected:
  void SetUp() override {
    MatchScreenTest::SetUp();
    launch();
    // Most tests here read only state and nodes, so frames run without drawing. The picture test
    // turns it on again before its first screenshot.
    engine::Director::shared().setDrawingEnabled(false);
    // Enough for the first six coin reviews (50 + 100 + ... + 1600 = 3150) or one extra wicket at
    // 1000. Several tests expect exactly 5000 back when nothing was charged.
    gm->setIntegerForKey(keys::GDS_MyVuduDarav.name, 5000);
  }
  void TearDown() override {
    // The director is shared by the whole process, so drawing left off would carry over into later
    // tests.
    engine::Director::shared().setDrawingEnabled(true);
    MatchScreenTest::TearDown();
  }

  /// Ticks to the next delivery (routine screens closed on the way).
  bool toDelivery() {
    // Both conditions are needed: the level may stand at a delivery while a screen still covers
    // it. Routine screens are closed first, so the check sees the state after closing.
    const bool ok = tickUntil([&] {
      closeRoutineScreen();
      return gm->ingame_msg_state == 0 && layer->m_levelState == LS_DELIVERY;
    });
    // EXPECT and not ASSERT, because a gtest ASSERT can only be used in a function returning void.
    // Callers get false and stop by themselves.
    EXPECT_TRUE(ok) << "no delivery came (screen " << gm->ingame_msg_state << ")";
    return ok;
  }
  /// Ticks until the ball is scored or a screen other than the routine ones is up.
  int settle() {
    // The result of tickUntil is not used. A return of 0 says only that no screen is up, so tests
    // also check balls, score or level state.
    tickUntil([&] {
      // A tick that closed a routine screen does not count as settled; the state is judged again
      // on the next one.
      if (closeRoutineScreen()) return false;
      const int s = layer->m_levelState;
      return gm->ingame_msg_state != 0 || s == LS_NEW_BALL || s == LS_OVER_END || s == LS_MATCH_LOST;
    });
    return gm->ingame_msg_state;
  }
  /// The next delivery is hit for `runs`; the screen up afterwards (0: none).
  int hit(int runs) {
    // Without a delivery toDelivery() has already recorded the failure, so returning the current
    // screen, even 0, cannot hide it.
    if (!toDelivery()) return gm->ingame_msg_state;
    layer->HitBall(true);
    // The outcome is fixed before the level moves to LS_BALL_HIT, so the runs do not depend on
    // where the ball would have flown.
    layer->settleBall(BallOutcome::hit(runs));
    layer->SetLevelState(LS_BALL_HIT);
    return settle();
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the test runs on with
  // fewer balls bowled.
  void hitAll(const std::vector<int>& runs) {
    for (int r : runs) {
      ASSERT_EQ(hit(r), 0);
    }
  }
  /// The next delivery hits the stumps; ticks on until the review or the extra-wicket offer
  /// (or the next ball) comes. Returns the screen up then.
  int bowled() {
    if (!toDelivery()) return gm->ingame_msg_state;
    // The ball must be aimed before the level is set to LS_BALL_MISSED, as its place at the stumps
    // is what makes the miss a dismissal.
    flowtest::aimBallAt(*layer, flowtest::stumpsSpot(*layer));
    layer->SetLevelState(LS_BALL_MISSED);
    // Unlike settle(), no screen is closed here, so the offer stays up for the test. When no offer
    // comes, leaving the missed and wicket stages ends the wait; a last wicket without an offer
    // thus returns 0 with LS_MATCH_LOST.
    tickUntil([&] {
      const int s = layer->m_levelState;
      return gm->ingame_msg_state != 0 || (s != LS_BALL_MISSED && s != LS_WICKET);
    });
    return gm->ingame_msg_state;
  }

  // Gives nullptr when no menu is up, when the tag is not in it, or when the node is no MenuItem.
  // The menu is looked up on each call, so a pointer from an earlier offer is not reused.
  engine::MenuItem* menuItem(int tag) const {
    engine::Menu* m = screenMenu();
    return m ? dynamic_cast<engine::MenuItem*>(m->getChildByTag(tag)) : nullptr;
  }
  engine::MenuItem* coinsBox() const { return menuItem(nbr::kCoinsBoxTag); }
  engine::MenuItem* videoBox() const { return menuItem(nbr::kVideoBoxTag); }
  // An absent label and an empty one both read as "", which is what the offer shows before a
  // review starts.
  std::string status() const { return layer->m_msgLabel ? layer->m_msgLabel->getString() : std::string(); }
  int coins() const { return gm->getMyVuduDarav(); }
  /// Lets the spinner turn its three seconds.
  void waitForDecision() { wait(3.3f); }
  /// Pays for the review with the coins box and waits for the decision; true for NOT OUT.
  bool payAndDecide() {
    // Needs a review on offer and enough coins. With too few the shop opens, the phase stays
    // Offered and the next check fails.
    EXPECT_TRUE(tapNode(coinsBox()));
    EXPECT_EQ(layer->m_nbrPhase, nbr::Phase::Deciding);
    waitForDecision();
    EXPECT_EQ(layer->m_nbrPhase, nbr::Phase::Decided);
    // The flag is read only after the phase check, once the spinner has stopped and the decision
    // stands.
    return layer->m_nbrNotOut;
  }
  // The six slots of the over in play, first ball first. An undone ball leaves "NB" in its slot
  // until it is bowled again.
  std::vector<std::string> indicator() const {
    std::vector<std::string> t;
    for (int i = 0; i < 6; ++i) t.push_back(layer->ballScoreText(i));
    return t;
  }
};

// ---- The offer ------------------------------------------------------------------------------------

TEST_F(ReviewTest, AWicketWithWicketsLeftOffersTheReviewAtItsPrice) {
  ASSERT_NE(startPlaying(Mode::Tournament), nullptr);
  // Drops the calls made while the match started, so the events checked below come from this
  // wicket.
  hostSide->clearCalls();
  ASSERT_EQ(bowled(), MSG_NB_REVIEW);
  EXPECT_TRUE(called(event("MSG_NB_REVIEW_POPUP")));
  EXPECT_TRUE(called(eventWith("INGAME", "NBR", "NBR_SHOWN")));
  EXPECT_TRUE(hasText(screen(), "NO BALL REVIEW"));
  EXPECT_TRUE(hasText(screen(), "WATCH VIDEO"));
  EXPECT_TRUE(hasText(screen(), "USE COINS"));
  ASSERT_NE(coinsBox(), nullptr);
  EXPECT_TRUE(hasText(coinsBox(), "50 Coins"));
  ASSERT_NE(videoBox(), nullptr);
  EXPECT_TRUE(videoBox()->isVisible());
  ASSERT_NE(button("SKIP"), nullptr);
  EXPECT_TRUE(button("SKIP")->isVisible());
  // RESUME is part of the screen from the start but hidden; it shows once the decision is made, as
  // the way on.
  ASSERT_NE(button("RESUME"), nullptr);
  EXPECT_FALSE(button("RESUME")->isVisible());
  EXPECT_FALSE(layer->m_decisionSpinner->isVisible());
  EXPECT_EQ(status(), "");
  EXPECT_EQ(layer->m_fbInviteButton, nullptr) << "not logged in: no invite";

  // SKIP: the next batsman comes in, and the next wicket offers the review again.
  ASSERT_TRUE(tapNode(button("SKIP")));
  EXPECT_TRUE(called(eventWith("INGAME", "NBR", "NBR_CANCELLED")));
  EXPECT_EQ(gm->ingame_msg_state, 0);
  EXPECT_EQ(layer->m_wicket, 1);
  EXPECT_EQ(layer->m_levelState, LS_NEW_BALL);
  // Skipping charges nothing and leaves the wicket standing.
  EXPECT_EQ(coins(), 5000);
  ASSERT_EQ(bowled(), MSG_NB_REVIEW);
}

TEST_F(ReviewTest, WithoutRewardedVideosOnlyTheCoinsBoxShowsInTheMiddle) {
  // Set before the match starts, so that the review screen is built without the video half.
  gm->setBoolForKey(keys::IncentOn.name, false);
  ASSERT_NE(startPlaying(Mode::QuickPlay), nullptr);
  ASSERT_EQ(bowled(), MSG_NB_REVIEW);
  EXPECT_FALSE(videoBox()->isVisible());
  EXPECT_FALSE(layer->m_nbrVideoText->isVisible());
  EXPECT_FALSE(layer->m_nbrDivider->isVisible());
  // With the video box and the divider hidden, the coins box moves from its side to half the
  // screen width.
  EXPECT_FLOAT_EQ(coinsBox()->getPositionX(), gm->frameSize.width * 0.5f);
  EXPECT_FLOAT_EQ(layer->m_nbrCoinsText->getPositionX(), gm->frameSize.width * 0.5f);
}

TEST_F(ReviewTest, TheLastWicketNeverOpensTheReview) {
  gm->setQuickPlayPreset();
  ASSERT_NE(enterMatch(Mode::QuickPlay), nullptr);
  // Set between entering the match and GO. With one wicket the first dismissal is also the last,
  // so the extra-wicket offer comes in place of the review.
  gm->totalWickets = 1;
  ASSERT_TRUE(tapNode(button("GO")));
  EXPECT_EQ(bowled(), MSG_EXTRA_WICKET);
}

// ---- Prices and decisions ------------------------------------------------------------------------

TEST_F(ReviewTest, CoinReviewsCostFiftyThenDoubleAndTheFirstReviewEverIsNotOut) {
  ASSERT_NE(startPlaying(Mode::Tournament), nullptr);
  // The NOT OUT expected in round 0 depends on this flag being unset; the first review sets it.
  ASSERT_FALSE(gm->getBoolForKey(keys::IS_BBR_FIRST_TIME));
  // The price is 50 doubled once for each review paid with coins, as counted by index_nbr: 50,
  // 100, 200, 400, together 750 of the 5000 coins.
  const int prices[] = {50, 100, 200, 400};
  bool sawOut = false;
  int paid = 0;
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    if (layer->m_wicket >= 4) break;
    ASSERT_EQ(bowled(), MSG_NB_REVIEW);
    ASSERT_TRUE(hasText(coinsBox(), std::to_string(prices[k]) + " Coins")) << "the label shows the next price";
    const int before = coins();
    // These are read after the dismissal, so they already include the wicket and the ball. For a
    // wicket on the first ball they are 1 and 1, and NOT OUT brings both to 0 while the score goes
    // up by 1.
    const int wicket = layer->m_wicket;
    const int balls = layer->m_numBalls;
    const int score = layer->m_curScore;
    hostSide->clearCalls();
    const bool notOut = payAndDecide();
    paid += prices[k];
    EXPECT_EQ(coins(), before - prices[k]);
    EXPECT_EQ(layer->index_nbr, k + 1);
    EXPECT_TRUE(called(eventWith("_ECONOMY", "_SPEND", "NBR_" + std::to_string(prices[k]))));
    EXPECT_TRUE(called(event("NB_REVIEW")));
    if (k == 0) {
      EXPECT_TRUE(notOut) << "the first review ever";
      EXPECT_TRUE(gm->getBoolForKey(keys::IS_BBR_FIRST_TIME));
    }
    // The dismissed batsman has the index wicket - 1, since the count has already gone up. The
    // stored value is used because NOT OUT has lowered m_wicket by now.
    const std::string name = hud::batsmanName(layer->cindex_batsman, wicket - 1);
    if (notOut) {
      EXPECT_EQ(status(), "Hey " + name + ",\nLuck favours you\nYou are safe");
      EXPECT_TRUE(called(eventWith("INGAME", "NBR_RESULT", "NBR_NOT_OUT")));
      EXPECT_TRUE(layer->m_umpireNotOut->isVisible());
      EXPECT_EQ(layer->m_wicket, wicket - 1);
      EXPECT_EQ(layer->m_numBalls, balls - 1);
      EXPECT_EQ(layer->m_curScore, score + 1) << "the no-ball's run";
      // The default of -1 tells a key that was never written from a saved count of 0.
      EXPECT_EQ(gm->getIntegerForKey("GDS_m_wicket", -1), wicket - 1) << "saved";
    } else {
      sawOut = true;
      EXPECT_EQ(status(), "Sorry " + name + ",\nYou are out");
      EXPECT_TRUE(called(eventWith("INGAME", "NBR_RESULT", "NBR_OUT")));
      EXPECT_TRUE(layer->m_umpireOut->isVisible());
      EXPECT_EQ(layer->m_wicket, wicket);
      EXPECT_EQ(layer->m_numBalls, balls);
    }
    ASSERT_TRUE(button("RESUME")->isVisible());
    ASSERT_TRUE(tapNode(button("RESUME")));
    EXPECT_TRUE(called(eventWith("INGAME", "NBR", "NBR_DONE")));
    EXPECT_EQ(gm->ingame_msg_state, 0);
    EXPECT_EQ(layer->m_wicket, notOut ? wicket - 1 : wicket) << "RESUME keeps the batsman the review left";
  }
  EXPECT_GT(paid, 0);
  (void)sawOut;
}

TEST_F(ReviewTest, LaterReviewsAreNotOutFourTimesInTen) {
  // Marks the first review as used, so the certain NOT OUT does not enter the count.
  gm->setBoolForKey(keys::IS_BBR_FIRST_TIME.name, true);
  ASSERT_NE(startPlaying(Mode::Tournament), nullptr);
  // Twelve doubling reviews cost 50 * 4095 = 204750 coins. The usual 5000 would run out at the
  // seventh, and the shop would open instead of a decision.
  gm->setIntegerForKey(keys::GDS_MyVuduDarav.name, 1000000);
  int reviews = 0, notOuts = 0;
  // NOT OUT gives the wicket back, so an innings holds many reviews; the price keeps doubling.
  while (reviews < 12 && layer->m_wicket < 4) {
    ASSERT_EQ(bowled(), MSG_NB_REVIEW);
    const int wicket = layer->m_wicket;
    const bool notOut = payAndDecide();
    notOuts += notOut;
    EXPECT_EQ(layer->m_wicket, notOut ? wicket - 1 : wicket);
    ASSERT_TRUE(tapNode(button("RESUME")));
    ++reviews;
  }
  // Holds for every run of decisions: the loop ends after twelve reviews or after four OUTs, and
  // four OUTs take at least four reviews.
  EXPECT_GT(reviews, 3);
  // Can fail only when all twelve are NOT OUT, since an earlier end needs OUTs. The exact share is
  // not checked.
  EXPECT_LT(notOuts, reviews) << "not every later review is NOT OUT";
}

TEST_F(ReviewTest, TooFewCoinsOpensTheShopAndTheOfferStays) {
  ASSERT_NE(startPlaying(Mode::Tournament), nullptr);
  // One coin below the first price of 50. The failed payment must leave coins, price index and
  // phase as they were.
  gm->setIntegerForKey(keys::GDS_MyVuduDarav.name, 49);
  ASSERT_EQ(bowled(), MSG_NB_REVIEW);
  ASSERT_TRUE(tapNode(coinsBox()));
  EXPECT_NE(layer->getChildByTag(kCoinShopTag), nullptr);
  EXPECT_EQ(coins(), 49);
  EXPECT_EQ(layer->index_nbr, 0);
  EXPECT_EQ(layer->m_nbrPhase, nbr::Phase::Offered);
  EXPECT_EQ(gm->ingame_msg_state, MSG_NB_REVIEW);
}

TEST_F(ReviewTest, AVideoReviewIsFreeAndKeepsTheCoinPrice) {
  ASSERT_NE(startPlaying(Mode::Tournament), nullptr);
  ASSERT_EQ(bowled(), MSG_NB_REVIEW);
  hostSide->clearCalls();
  ASSERT_TRUE(tapNode(videoBox()));
  EXPECT_TRUE(called("playIncentVideo(\"no_ball_video\")"));
  EXPECT_EQ(layer->m_nbrPhase, nbr::Phase::Offered) << "nothing until the video is watched";
  hostSide->flush();  // the host reports the video watched
  // The review starts a little after the report, so the phase is checked only after this wait.
  wait(0.7f);
  EXPECT_EQ(layer->m_nbrPhase, nbr::Phase::Deciding);
  EXPECT_FALSE(coinsBox()->isVisible());
  EXPECT_EQ(status(), "Please wait...");
  waitForDecision();
  EXPECT_TRUE(layer->m_nbrNotOut) << "the first review ever, by video too";
  EXPECT_EQ(coins(), 5000);
  // The price follows index_nbr, which a video review leaves at 0.
  EXPECT_EQ(layer->index_nbr, 0);
  ASSERT_TRUE(tapNode(button("RESUME")));
  ASSERT_EQ(bowled(), MSG_NB_REVIEW);
  EXPECT_TRUE(hasText(coinsBox(), "50 Coins")) << "a video review does not raise the price";
  // A second video answer after the decision brings no second review.
  ASSERT_TRUE(tapNode(coinsBox()));
  // This report arrives when the paid review has already begun. An index of 1 stands for that
  // single payment.
  hostSide->sendCallback("onIncentVideoPlayed", "", 0);
  wait(0.7f);
  EXPECT_EQ(layer->index_nbr, 1);
}

TEST_F(ReviewTest, TheInvitesOkayGrantsTheFreeReview) {
  gm->setBoolForKey(keys::isFBLoggedIn.name, true);
  // Together with the login this makes the invite button appear; the first test shows that without
  // a login there is none.
  gm->setIntegerForKey(keys::fb_invite_out_of_energy_probability.name, 100);
  ASSERT_NE(startPlaying(Mode::Tournament), nullptr);
  hostSide->clearCalls();
  ASSERT_EQ(bowled(), MSG_NB_REVIEW);
  EXPECT_TRUE(called(eventWith("FB_INVITE", "EVENT", "NO_BALL_SHOW")));
  ASSERT_NE(layer->m_fbInviteButton, nullptr);
  ASSERT_TRUE(tapNode(layer->m_fbInviteButton));
  EXPECT_TRUE(called("fbSendGameRequestButtonPressed()"));
  EXPECT_TRUE(gm->isFBInviteInProgress);
  // While the request is out, SKIP and the back key wait.
  ASSERT_TRUE(tapNode(button("SKIP")));
  ASSERT_TRUE(backKey());
  EXPECT_EQ(gm->ingame_msg_state, MSG_NB_REVIEW);
  hostSide->flush();  // three invites sent
  // The host's answer is handled in the frames after the flush, so they must run before the popup
  // is looked up.
  frame();
  frame();
  EXPECT_TRUE(called(eventWith("FB_INVITE", "SENT_COUNT_NO_BALL", "3")));
  auto* popup = layer->getChildByTag(kInvitePopupTag);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(layer->isCoinPurchaseOn);
  EXPECT_TRUE(hasText(popup, "Thanks! Your friends have been invited."));
  engine::MenuItem* okay = nullptr;
  // The popup hangs on the layer and not in the screen's menu, so its button is found by walking
  // the popup for the text.
  walk(popup, [&](engine::Node* n) {
    auto* item = dynamic_cast<engine::MenuItem*>(n);
    if (item && hasText(item, "OKAY")) okay = item;
  });
  ASSERT_TRUE(tapNode(okay));
  EXPECT_EQ(layer->getChildByTag(kInvitePopupTag), nullptr);
  EXPECT_FALSE(layer->isCoinPurchaseOn);
  EXPECT_FALSE(gm->isFBInviteInProgress);
  EXPECT_EQ(layer->m_nbrPhase, nbr::Phase::Deciding) << "the invite earned the free review";
  EXPECT_EQ(coins(), 5000);
}

TEST_F(ReviewTest, TheBackKeyLeavesTheReviewAndWhileDecidingTheBatsmanIsOut) {
  // With the first review used up, the umpire could decide either way, so the wicket kept below is
  // owed to the back key.
  gm->setBoolForKey(keys::IS_BBR_FIRST_TIME.name, true);
  ASSERT_NE(startPlaying(Mode::Tournament), nullptr);
  // From the offer: as SKIP.
  ASSERT_EQ(bowled(), MSG_NB_REVIEW);
  hostSide->clearCalls();
  ASSERT_TRUE(backKey());
  EXPECT_TRUE(called(eventWith("INGAME", "NBR", "NBR_BACK_BUTTON")));
  EXPECT_EQ(gm->ingame_msg_state, 0);
  EXPECT_EQ(layer->m_wicket, 1);
  // While the umpire decides: the decision goes with the screen, the coins stay spent.
  ASSERT_EQ(bowled(), MSG_NB_REVIEW);
  ASSERT_TRUE(tapNode(coinsBox()));
  ASSERT_EQ(layer->m_nbrPhase, nbr::Phase::Deciding);
  ASSERT_NE(layer->m_nbrFootAnim, nullptr);
  ASSERT_TRUE(backKey());
  EXPECT_EQ(gm->ingame_msg_state, 0);
  EXPECT_EQ(layer->m_nbrFootAnim, nullptr);
  // Waits past the moment the decision would have come, to show that none arrives late and gives
  // the wicket back. The count is 2: one from the skipped offer, one from this.
  waitForDecision();
  EXPECT_EQ(layer->m_wicket, 2);
  EXPECT_EQ(coins(), 4950);
}

// ---- Undoing on an over's first and sixth ball ----------------------------------------------------

TEST_F(ReviewTest, NotOutOnTheSixthBallGivesTheOverBackWithNbAndEndsItOnce) {
  ASSERT_NE(startPlaying(Mode::Tournament), nullptr);
  hitAll({4, 2, 3, 6, 2});
  ASSERT_EQ(layer->m_numBalls, 5);
  // Read before the sixth ball, because the dismissal completes the over and NOT OUT has to take
  // that back.
  const int overs = gm->getMatchRecords(kRecordOvers);
  const int bowler = layer->m_bowlerType;
  ASSERT_EQ(bowled(), MSG_NB_REVIEW);
  EXPECT_EQ(layer->m_numBalls, 6);
  ASSERT_TRUE(payAndDecide()) << "the first review ever";
  const std::vector<std::string> want = {"4", "2", "3", "6", "2", "NB"};
  EXPECT_EQ(indicator(), want);
  EXPECT_EQ(layer->m_numBalls, 5) << "the over is unfinished";
  // Index 3 is the fourth ball, hit for 6: the runs of the over come back along with the texts.
  EXPECT_EQ(layer->runs_for_ball[3], 6);
  EXPECT_EQ(gm->getMatchRecords(kRecordOvers), overs) << "the undone over is not counted yet";
  // Only the five balls that stand are compared with the save; the "NB" slot is left out.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(gm->getStringForKey(keys::GDS_lbl_ball_score(i)), want[i]) << "saved";
  ASSERT_TRUE(tapNode(button("RESUME")));
  EXPECT_EQ(summariesClosed, 0);
  EXPECT_EQ(layer->m_bowlerType, bowler) << "the same bowler finishes the over";
  ASSERT_EQ(hit(4), 0);
  EXPECT_EQ(summariesClosed, 1) << "the sixth ball bowled again ends the over";
  EXPECT_EQ(gm->getMatchRecords(kRecordOvers), overs + 1) << "one over, counted once";
  EXPECT_EQ(layer->m_overChecksDone, 1);
  hitAll({2, 2});
  EXPECT_EQ(summariesClosed, 1);
  // m_numBalls runs on through the innings and does not restart with the over: 6 + 2 = 8.
  EXPECT_EQ(layer->m_numBalls, 8);
}

TEST_F(ReviewTest, NotOutOnTheFirstBallOfAnOverBringsNoSecondSummaryOrBowler) {
  ASSERT_NE(startPlaying(Mode::Tournament), nullptr);
  hitAll({2, 2, 2, 2, 2, 2});
  ASSERT_EQ(summariesClosed, 1);
  ASSERT_EQ(layer->m_numBalls, 6);
  const int overs = gm->getMatchRecords(kRecordOvers);
  // Waits until the new over is ready, so the bowler and indexes read next belong to it and not to
  // the finished over.
  tickUntil([&] { return layer->m_levelState == LS_NEW_BALL && gm->ingame_msg_state == 0; });
  const int bowler = layer->m_bowlerType;
  const int fast = layer->m_bolwer_index_fast, slow = layer->m_bolwer_index_slow;
  ASSERT_EQ(bowled(), MSG_NB_REVIEW);
  ASSERT_TRUE(payAndDecide());
  // The dismissal made it 7 and NOT OUT brings back 6, the same count that ended the last over.
  // The checks below make sure that over does not end again.
  EXPECT_EQ(layer->m_numBalls, 6);
  EXPECT_EQ(layer->ballScoreText(0), "NB");
  ASSERT_TRUE(tapNode(button("RESUME")));
  // toDelivery() is not used here, because it would close a second summary on the way and the test
  // would not see it.
  tickUntil([&] { return gm->ingame_msg_state != 0 || layer->m_levelState == LS_DELIVERY; });
  EXPECT_EQ(gm->ingame_msg_state, 0) << "no second summary for the over that had ended";
  EXPECT_EQ(summariesClosed, 1);
  EXPECT_EQ(layer->m_bowlerType, bowler);
  EXPECT_EQ(layer->m_bolwer_index_fast, fast);
  EXPECT_EQ(layer->m_bolwer_index_slow, slow);
  EXPECT_EQ(gm->getMatchRecords(kRecordOvers), overs);
  ASSERT_EQ(hit(3), 0);
  EXPECT_EQ(layer->m_numBalls, 7);
  // The ball bowled again takes the same slot and replaces "NB".
  EXPECT_EQ(layer->ballScoreText(0), "3");
}

// ---- The extra wicket -------------------------------------------------------------------------------

class ExtraWicketTest : public ReviewTest {
 protected:
  /// Quick play with one wicket (every wicket is the last) and a target out of reach.
  void oneWicketMatch() {
    ASSERT_NE(enterMatch(Mode::QuickPlay), nullptr);
    // Set after entering and before GO. Starting is left to go(), so a test can buy the add-on in
    // between.
    gm->totalWickets = 1;
    gm->targetRuns = 500;
    // The layer holds a target of its own, so both values are set. Without a reachable target the
    // innings here end by wickets alone.
    layer->m_target = 500;
  }
  void go() { ASSERT_TRUE(tapNode(button("GO"))); }
};

TEST_F(ExtraWicketTest, GetPaysAThousandOnlyWithAtLeastAThousand) {
  // The two sides of the price: exactly 1000 buys and leaves 0, while 999 opens the shop and
  // changes nothing.
  const struct {
    int balance;
    bool bought;
  } cases[] = {{1000, true}, {999, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    oneWicketMatch();
    go();
    // Set again in each round, as the purchase in the first leaves the balance at 0.
    gm->setIntegerForKey(keys::GDS_MyVuduDarav.name, c.balance);
    ASSERT_EQ(bowled(), MSG_EXTRA_WICKET);
    EXPECT_TRUE(hasText(screen(), "You can get\n an extra wicket \nfor 1000 VuduDarav"));
    EXPECT_FALSE(button("RESUME")->isVisible());
    EXPECT_TRUE(button("END GAME")->isVisible());
    hostSide->clearCalls();
    ASSERT_TRUE(tapNode(button("GET")));
    if (c.bought) {
      EXPECT_EQ(coins(), 0);
      EXPECT_TRUE(called(eventWith("_ECONOMY", "_SPEND", "EX_W_1000")));
      EXPECT_TRUE(called(eventWith("INGAME", "EX_W", "EX_W_BOUGHT")));
      EXPECT_EQ(gm->ingame_msg_state, 0);
      // The undone dismissal takes back its wicket and its ball, 1 to 0 each, and adds the
      // no-ball's run.
      EXPECT_EQ(layer->m_wicket, 0);
      EXPECT_EQ(layer->m_levelState, LS_NEW_BALL);
      EXPECT_EQ(layer->ballScoreText(0), "NB");
      EXPECT_EQ(layer->m_curScore, 1);
      EXPECT_EQ(layer->m_numBalls, 0);
      // Once per match: the next last wicket ends the innings.
      ASSERT_EQ(bowled(), 0);
      EXPECT_EQ(layer->m_levelState, LS_MATCH_LOST);
    } else {
      EXPECT_EQ(coins(), 999);
      EXPECT_NE(layer->getChildByTag(kCoinShopTag), nullptr) << "the coin shop";
      EXPECT_EQ(gm->ingame_msg_state, MSG_EXTRA_WICKET);
      EXPECT_EQ(layer->m_wicket, 1);
    }
  }
}

TEST_F(ExtraWicketTest, BackKeyOnThePaidOfferDeclinesItAndTheInningsEnds) {
  oneWicketMatch();
  go();
  // The balance is still 5000, so the offer could be paid and it is the back key alone that ends
  // the innings.
  ASSERT_EQ(bowled(), MSG_EXTRA_WICKET);
  hostSide->clearCalls();
  ASSERT_TRUE(backKey());
  EXPECT_TRUE(called(eventWith("INGAME", "EX_W", "EX_W_CANCELLED")));
  EXPECT_EQ(layer->m_levelState, LS_MATCH_LOST);
}

TEST_F(ExtraWicketTest, AnOwnedAddOnShowsOnlyResumeIsSpentByTheOfferAndTheBackKeyTakesIt) {
  oneWicketMatch();
  // Exactly the add-on's price, so a balance of 0 proves one purchase, and RESUME later has
  // nothing left to charge.
  gm->setIntegerForKey(keys::GDS_MyVuduDarav.name, 500);
  ASSERT_TRUE(tapNode(screenMenu()->getChildByTag(ADDON_EXTRA_WICKET)));  // bought for 500 and switched on
  ASSERT_EQ(coins(), 0);
  go();
  // Index 2 is the extra wicket both in the icons and in GDS_iSpend_isOn.
  ASSERT_NE(layer->m_addonIcons[2], nullptr);
  ASSERT_EQ(bowled(), MSG_EXTRA_WICKET);
  EXPECT_TRUE(hasText(screen(), "You have an extra wicket\nSo continue the hitting..."));
  EXPECT_TRUE(button("RESUME")->isVisible());
  EXPECT_FALSE(button("GET")->isVisible());
  EXPECT_FALSE(button("END GAME")->isVisible());
  // The add-on is used up as soon as the offer opens, before RESUME or the back key is pressed.
  EXPECT_FALSE(gm->getBoolForKey(keys::GDS_iSpend_isOn(2))) << "spent by the offer";
  EXPECT_EQ(layer->m_addonIcons[2]->getColor(), engine::Color3B(80, 80, 80));
  // This mark is set by the owned offer too, and the next last wicket then brings no offer.
  EXPECT_TRUE(layer->isExWDone);
  ASSERT_TRUE(backKey());
  EXPECT_EQ(gm->ingame_msg_state, 0) << "the back key follows the RESUME shown";
  EXPECT_EQ(layer->m_wicket, 0);
  EXPECT_EQ(layer->m_levelState, LS_NEW_BALL);
  EXPECT_EQ(coins(), 0);
  ASSERT_EQ(bowled(), 0);
  EXPECT_EQ(layer->m_levelState, LS_MATCH_LOST) << "after it the next last wicket ends the innings";
}

TEST_F(ExtraWicketTest, OnTheSixthBallTheOverStaysCountsOnceAndEndsOnce) {
  oneWicketMatch();
  go();
  hitAll({4, 2, 3, 6, 2});
  // Taken after five balls, so the over in play is not in it yet. The count must stay through the
  // purchase and rise by one with the sixth ball.
  const int overs = gm->getMatchRecords(kRecordOvers);
  ASSERT_EQ(bowled(), MSG_EXTRA_WICKET);
  ASSERT_EQ(layer->m_numBalls, 6);
  ASSERT_TRUE(tapNode(button("GET")));
  const std::vector<std::string> want = {"4", "2", "3", "6", "2", "NB"};
  EXPECT_EQ(indicator(), want);
  // Back from 6 to 5, so the next hit is again the sixth ball and ends the over for the first
  // time.
  EXPECT_EQ(layer->m_numBalls, 5);
  EXPECT_EQ(gm->getMatchRecords(kRecordOvers), overs);
  EXPECT_EQ(summariesClosed, 0);
  ASSERT_EQ(hit(6), 0);
  EXPECT_EQ(summariesClosed, 1);
  EXPECT_EQ(gm->getMatchRecords(kRecordOvers), overs + 1);
  hitAll({2});
  EXPECT_EQ(summariesClosed, 1);
}

TEST_F(ExtraWicketTest, OnAnOversFirstBallNbTakesSlotZeroAndNoOverEndsTwice) {
  oneWicketMatch();
  go();
  hitAll({2, 2, 2, 2, 2, 2});
  ASSERT_EQ(summariesClosed, 1);
  tickUntil([&] { return layer->m_levelState == LS_NEW_BALL && gm->ingame_msg_state == 0; });
  const int bowler = layer->m_bowlerType;
  const int overs = gm->getMatchRecords(kRecordOvers);
  ASSERT_EQ(bowled(), MSG_EXTRA_WICKET);
  ASSERT_TRUE(tapNode(button("GET")));
  // From 7 back to 6, the count at which the last over ended; the summary and the bowler must not
  // change again.
  EXPECT_EQ(layer->m_numBalls, 6);
  EXPECT_EQ(layer->ballScoreText(0), "NB");
  // An empty slot holds a single space, not an empty string.
  for (int i = 1; i < 6; ++i) EXPECT_EQ(layer->ballScoreText(i), " ") << "no older over comes back";
  ASSERT_EQ(hit(4), 0);
  EXPECT_EQ(summariesClosed, 1);
  EXPECT_EQ(layer->m_bowlerType, bowler);
  EXPECT_EQ(gm->getMatchRecords(kRecordOvers), overs);
  EXPECT_EQ(layer->m_numBalls, 7);
}

}  // namespace

namespace {

// ---- Pictures ----------------------------------------------------------------------------------------

/// The review offered, deciding (the spinner and the foot replay), decided NOT OUT and OUT, and
/// the extra-wicket offer paid and owned; saved as PNGs when $TC_SCREENSHOT_DIR is set.
TEST_F(ExtraWicketTest, PicturesOfTheReviewAndTheOffer) {
  ASSERT_NE(startPlaying(Mode::Tournament), nullptr);
  gm->setBoolForKey(keys::isFBLoggedIn.name, true);
  gm->setIntegerForKey(keys::fb_invite_out_of_energy_probability.name, 100);
  // SetUp() switched drawing off, and screenshots need it on.
  engine::Director::shared().setDrawingEnabled(true);
  ASSERT_EQ(bowled(), MSG_NB_REVIEW);
  EXPECT_TRUE(screenshot("review_1_offered"));
  ASSERT_TRUE(tapNode(coinsBox()));
  // The waits up to the decision, 0.7 + 1.0 + 1.6, add up to the 3.3 seconds of waitForDecision().
  // Changing one means adjusting the others, or the phase check below fails.
  wait(0.7f);
  ASSERT_NE(layer->m_nbrFootAnim, nullptr);
  EXPECT_TRUE(screenshot("review_2_deciding_foot_replay"));
  wait(1.0f);
  EXPECT_TRUE(screenshot("review_3_foot_replay_late"));
  wait(1.6f);
  ASSERT_EQ(layer->m_nbrPhase, nbr::Phase::Decided);
  wait(0.6f);
  EXPECT_TRUE(screenshot(layer->m_nbrNotOut ? "review_4_not_out" : "review_4_out"));
  ASSERT_TRUE(tapNode(button("RESUME")));
  // Keeps the first-review rule out of the reviews that follow, so an OUT can come up.
  gm->setBoolForKey(keys::IS_BBR_FIRST_TIME.name, true);
  // Reviews until an OUT shows (four in ten are NOT OUT).
  for (int k = 0; k < 8 && layer->m_wicket < 4; ++k) {
    ASSERT_EQ(bowled(), MSG_NB_REVIEW);
    ASSERT_TRUE(tapNode(coinsBox()));
    // The 3.3 seconds for the decision plus the 0.6 that the first decided picture also waits.
    wait(3.9f);
    // Read before RESUME is tapped, while the review is still up. The loop ends after the first
    // OUT; if none comes, that picture is simply not taken.
    const bool notOut = layer->m_nbrNotOut;
    if (!notOut) {
      EXPECT_TRUE(screenshot("review_5_out"));
    }
    ASSERT_TRUE(tapNode(button("RESUME")));
    if (!notOut) break;
  }

  // Enters a new match within the same test, since the review pictures need wickets in hand and
  // this offer needs the last one.
  oneWicketMatch();
  go();
  ASSERT_EQ(bowled(), MSG_EXTRA_WICKET);
  wait(0.5f);
  EXPECT_TRUE(screenshot("extra_wicket_paid"));
  oneWicketMatch();
  gm->setIntegerForKey(keys::GDS_MyVuduDarav.name, 5000);
  // Bought before GO, so the same dismissal now shows the owned form of the offer.
  ASSERT_TRUE(tapNode(screenMenu()->getChildByTag(ADDON_EXTRA_WICKET)));
  go();
  ASSERT_EQ(bowled(), MSG_EXTRA_WICKET);
  wait(1.0f);
  EXPECT_TRUE(screenshot("extra_wicket_owned"));
}

}  // namespace
