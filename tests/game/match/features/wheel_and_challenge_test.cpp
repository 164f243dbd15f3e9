// The spin wheel and the mini challenges in a running match, pressed where they are drawn
// through the platform input queue: which overs open the wheel, SPIN turning it once, the prize
// paid or put in force, the closing tap, the power-up's icon after a resume; the challenge
// alert, the offer card, the panel counting runs and balls, the win on the tenth counted ball,
// the loss, the decline and the silent end on a wicket.
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/sprite.h"
#include "game/match/features/match_screen_fixture.h"
#include "game/match/features/mini_challenge.h"
#include "game/match/features/spin_wheel.h"
#include "game/match/flow_fixture.h"

using screentest::MatchScreenTest;
using screentest::Mode;

namespace {

class WheelAndChallengeTest : public MatchScreenTest {
 protected:
  void SetUp() override {
    MatchScreenTest::SetUp();
    launch();
    // Nothing here looks at pixels but the pictures asked for: frames go undrawn.
    engine::Director::shared().setDrawingEnabled(false);
  }
  void TearDown() override {
    engine::Director::shared().setDrawingEnabled(true);
    MatchScreenTest::TearDown();
  }

  /// The next delivery is hit for `runs` (2, 3, 4 or 6); ticks on until the ball is scored
  /// or a screen other than the routine ones comes up. Returns the screen up then (0: none).
  int hitNext(int runs) {
    const bool delivered = tickUntil([&] {
      closeRoutineScreen();
      return gm->ingame_msg_state == 0 && layer->m_levelState == LS_DELIVERY;
    });
    EXPECT_TRUE(delivered) << "no delivery came (screen " << gm->ingame_msg_state << ")";
    if (!delivered) return gm->ingame_msg_state;
    layer->HitBall(true);
    layer->settleBall(BallOutcome::hit(runs));
    layer->SetLevelState(LS_BALL_HIT);
    tickUntil([&] {
      if (closeRoutineScreen()) return false;
      const int s = layer->m_levelState;
      return gm->ingame_msg_state != 0 || s == LS_NEW_BALL || s == LS_OVER_END;
    });
    return gm->ingame_msg_state;
  }
  /// The next delivery hits the stumps; ticks on until the wicket has gone on (the next
  /// ball, or a screen other than the routine ones). Returns the screen up then (0: none).
  int bowlNext() {
    const bool delivered = tickUntil([&] {
      closeRoutineScreen();
      return gm->ingame_msg_state == 0 && layer->m_levelState == LS_DELIVERY;
    });
    EXPECT_TRUE(delivered) << "no delivery came (screen " << gm->ingame_msg_state << ")";
    if (!delivered) return gm->ingame_msg_state;
    flowtest::aimBallAt(*layer, flowtest::stumpsSpot(*layer));
    layer->SetLevelState(LS_BALL_MISSED);
    tickUntil([&] {
      if (closeRoutineScreen()) return false;
      return gm->ingame_msg_state != 0 || (layer->m_levelState == LS_NEW_BALL && layer->m_wicketSettled);
    });
    return gm->ingame_msg_state;
  }
  /// Hits each of `over` in turn; the screen up after the last one.
  int hitAll(const std::vector<int>& over) {
    int screenUp = 0;
    for (int r : over) {
      screenUp = hitNext(r);
      if (::testing::Test::HasFailure()) break;
    }
    return screenUp;
  }

  engine::Node* wheel() const {
    engine::Node* s = screen();
    return s ? s->getChildByTag(hud::kWheelTag) : nullptr;
  }
  engine::MenuItem* spinButton() const {
    engine::Menu* m = screenMenu();
    return m ? dynamic_cast<engine::MenuItem*>(m->getChildByTag(hud::kWheelSpinTag)) : nullptr;
  }
  std::string resultText() const {
    engine::Node* s = screen();
    auto* l = s ? dynamic_cast<engine::Label*>(s->getChildByTag(hud::kWheelResultTag)) : nullptr;
    return l ? l->getString() : std::string();
  }
  /// Lets `seconds` of the wheel's turn go by in frames of 1/60 s.
  void turn(float seconds) { step(seconds); }

  /// This frame drawn; saved as `name`.png into $TC_SCREENSHOT_DIR when it is set.
  bool picture(const std::string& name) {
    engine::Director::shared().requestDraw();
    return screenshot(name);
  }

  /// A tournament innings with the first over's five balls hit, the sixth to come.
  void tournamentAtLastBallOf(const std::vector<int>& firstFive) {
    ASSERT_NE(startPlaying(Mode::Tournament), nullptr);
    ASSERT_EQ(hitAll(firstFive), 0);
    ASSERT_EQ(layer->m_numBalls, 5);
  }
};

// ---- The wheel -----------------------------------------------------------------------------------

TEST_F(WheelAndChallengeTest, OnlySpecialOversOpenTheWheel) {
  const struct {
    Mode mode;
    bool runsAddOn;
    std::vector<int> over;
    bool wheel;
    const char* why;
  } cases[] = {
      {Mode::Tournament, false, {4, 4, 4, 4, 2, 2}, true, "four fours running"},
      {Mode::Tournament, false, {4, 4, 2, 4, 4, 2}, false, "four fours, not running"},
      {Mode::QuickPlay, false, {6, 2, 6, 6, 6, 2}, true, "three sixes running (quick play too)"},
      {Mode::Tournament, false, {4, 6, 2, 4, 6, 4}, true, "five boundaries"},
      {Mode::VersusFirst, false, {4, 4, 4, 4, 2, 2}, false, "never in versus"},
      {Mode::Tournament, true, {4, 4, 4, 4, 2, 2}, false, "never under the 1.5X add-on"},
  };
  for (const auto& c : cases) {
    if (c.mode == Mode::QuickPlay) gm->setIntegerForKey(keys::GDS_TR_LIVES2V19.name, 100);
    if (c.runsAddOn) {
      // Switched on the player's way: owned, picked on the set-up screen, then GO.
      ASSERT_NE(enterMatch(c.mode), nullptr) << c.why;
      gm->setIntegerForKey(keys::GDS_iSpend(ADDON_RUNS_15X), 1);
      ASSERT_TRUE(tapNode(screenMenu()->getChildByTag(ADDON_RUNS_15X))) << c.why;
      ASSERT_TRUE(tapNode(button("GO"))) << c.why;
      ASSERT_TRUE(gm->getBoolForKey(keys::GDS_iSpend_isOn(ADDON_RUNS_15X))) << c.why;
    } else {
      ASSERT_NE(startPlaying(c.mode), nullptr) << c.why;
    }
    if (c.mode == Mode::QuickPlay) gm->targetRuns = layer->m_target = 10000;  // no win on the way
    const int screenUp = hitAll(c.over);
    ASSERT_FALSE(HasFailure()) << c.why;
    EXPECT_EQ(screenUp == MSG_SPIN_WHEEL, c.wheel) << c.why << " (screen " << screenUp << ")";
    EXPECT_EQ(layer->isPWShownFirstTime, c.wheel) << c.why;
    gm->setBoolForKey(keys::GDS_iSpend_isOn(ADDON_RUNS_15X), false);
  }
}

TEST_F(WheelAndChallengeTest, SpinTurnsTheWheelOncePaysItsSegmentAndATapCloses) {
  tournamentAtLastBallOf({4, 4, 4, 4, 2});
  ASSERT_EQ(hitNext(2), MSG_SPIN_WHEEL);
  ASSERT_NE(wheel(), nullptr);
  EXPECT_EQ(layer->m_wheelState, WHEEL_READY);
  EXPECT_EQ(layer->m_wheelResult, -1);
  EXPECT_EQ(resultText(), "Hit Spin and wait for your reward...");
  // Six segments on the wheel, of one of the two layouts.
  int segments = 0;
  for (engine::Node* c : wheel()->getChildren()) segments += dynamic_cast<engine::Sprite*>(c) != nullptr;
  EXPECT_EQ(segments, 6);
  int kinds[6];
  for (int i = 0; i < 6; ++i) kinds[i] = layer->wheelItems[i].type;
  const bool evenLayout = std::equal(kinds, kinds + 6, spinwheel::kLayouts[0]);
  const bool oddLayout = std::equal(kinds, kinds + 6, spinwheel::kLayouts[1]);
  EXPECT_TRUE(evenLayout || oddLayout);

  // A tap beside the wheel does nothing before the result; nor does the back key.
  ASSERT_TRUE(tapAtDesign(engine::Vec2(320, 930)));
  ASSERT_TRUE(backKey());
  EXPECT_EQ(gm->ingame_msg_state, MSG_SPIN_WHEEL);
  EXPECT_EQ(layer->m_wheelState, WHEEL_READY);

  const int coins = gm->getMyVuduDarav();
  const int score = layer->m_curScore;
  hostSide->clearCalls();
  ASSERT_TRUE(tapNode(spinButton()));
  EXPECT_EQ(layer->m_wheelState, WHEEL_SPINNING);
  EXPECT_EQ(spinButton()->getOpacity(), 50);
  const float angle = layer->m_wheelAngle;
  const int k = static_cast<int>(angle - 720) / 60;
  EXPECT_TRUE(k >= 0 && k < 6) << angle;
  // A second press turns nothing more.
  turn(1.0f);
  const float turned = wheel()->getRotation();
  EXPECT_GT(turned, 0.0f);
  ASSERT_TRUE(tapNode(spinButton()));
  EXPECT_FLOAT_EQ(layer->m_wheelAngle, angle);
  ASSERT_TRUE(tapAtDesign(engine::Vec2(320, 930)));
  EXPECT_EQ(gm->ingame_msg_state, MSG_SPIN_WHEEL) << "a tap while it turns closes nothing";

  turn(spinwheel::spinSeconds(angle));
  ASSERT_EQ(layer->m_wheelState, WHEEL_SHOWS_RESULT);
  EXPECT_FLOAT_EQ(wheel()->getRotation(), angle);
  EXPECT_EQ(layer->m_wheelResult, (7 - k) % 6) << "k " << k;
  const WheelItem won = layer->wheelItems[layer->m_wheelResult];
  const spinwheel::Prize prize = spinwheel::prizeFor(won);
  EXPECT_EQ(resultText(), prize.text);
  EXPECT_TRUE(called(eventWith("INGAME", "WHEEL_ITEM", prize.itemValue)));
  EXPECT_TRUE(called(event(prize.event)));
  EXPECT_EQ(gm->getMyVuduDarav(), coins + (won.type == POWERUP_COINS ? won.amount : 0));
  EXPECT_EQ(layer->m_curScore, score + (won.type == POWERUP_EXTRA_RUNS ? won.amount : 0));

  ASSERT_TRUE(tapAtDesign(engine::Vec2(320, 930)));
  EXPECT_EQ(gm->ingame_msg_state, 0);
  EXPECT_EQ(layer->m_wheelState, WHEEL_IDLE);
  EXPECT_EQ(screen(), nullptr);
}

TEST_F(WheelAndChallengeTest, AWheelEarnedUnderAMilestoneCardOpensWhenTheCardCloses) {
  tournamentAtLastBallOf({4, 4, 4, 4, 2});
  // The over's last ball takes the batsman past fifty: its card comes first.
  layer->myPlayScoreData[layer->m_wicket].total_runs = 46;
  ASSERT_TRUE(tickUntil([&] { return layer->m_levelState == LS_DELIVERY; }));
  layer->HitBall(true);
  layer->settleBall(BallOutcome::hit(6));
  layer->SetLevelState(LS_BALL_HIT);
  ASSERT_TRUE(tickUntil([&] { return gm->ingame_msg_state != 0; }, 200));
  ASSERT_EQ(gm->ingame_msg_state, MSG_MILESTONE);
  ASSERT_TRUE(tapNode(button("RESUME")));
  frame();
  EXPECT_EQ(gm->ingame_msg_state, MSG_SPIN_WHEEL);
  EXPECT_EQ(layer->m_wheelState, WHEEL_READY);
  EXPECT_EQ(layer->m_numBalls, 6) << "the match waited for the wheel";
}

TEST_F(WheelAndChallengeTest, EachPrizeIsPaidOrPutInForceForTheNextOver) {
  tournamentAtLastBallOf({4, 4, 4, 4, 2});
  ASSERT_EQ(hitNext(2), MSG_SPIN_WHEEL);
  const struct {
    WheelItem item;
    int powerup, coins, runs, icon;
  } cases[] = {
      {{1, 0}, 1, 0, 0, 1},   {{2, 25}, 0, 0, 25, 0}, {{2, 10}, 0, 0, 10, 0},
      {{3, 200}, 0, 200, 0, 0}, {{3, 100}, 0, 100, 0, 0}, {{5, 0}, 5, 0, 0, 1}, {{6, 0}, 6, 0, 0, 1},
  };
  bool first = true;
  for (const auto& c : cases) {
    if (!first) {
      // The over summary follows the wheel; then the next over's moment opens another.
      ASSERT_TRUE(tickUntil([&] {
        closeRoutineScreen();
        return gm->ingame_msg_state == 0 && layer->m_levelState == LS_NEW_BALL;
      }));
      layer->addMsgScreen(MSG_SPIN_WHEEL);
    }
    first = false;
    ASSERT_EQ(gm->ingame_msg_state, MSG_SPIN_WHEEL);
    // Whichever segment the draw stops on holds this prize.
    for (WheelItem& w : layer->wheelItems) w = c.item;
    layer->myPowerup = Powerup{};
    if (layer->m_powerUpIcon) {
      layer->m_powerUpIcon->removeFromParent();
      layer->m_powerUpIcon = nullptr;
    }
    const int coins = gm->getMyVuduDarav(), score = layer->m_curScore, over = layer->runs_in_over;
    const int extras = layer->m_extraRuns, bonus = layer->myPlayScoreData[0].bonusRuns;
    const int runsRecord = gm->getMatchRecords(2);
    hostSide->clearCalls();
    ASSERT_TRUE(tapNode(spinButton()));
    turn(spinwheel::spinSeconds(layer->m_wheelAngle) + 0.1f);
    ASSERT_EQ(layer->m_wheelState, WHEEL_SHOWS_RESULT) << c.item.type;
    EXPECT_EQ(layer->myPowerup.type, c.powerup) << c.item.type;
    EXPECT_EQ(gm->getMyVuduDarav(), coins + c.coins) << c.item.type;
    EXPECT_EQ(layer->myPlayScoreData[0].bonusRuns, bonus + c.coins) << c.item.type;
    EXPECT_EQ(layer->m_curScore, score + c.runs) << c.item.type;
    EXPECT_EQ(layer->runs_in_over, over + c.runs) << c.item.type;
    EXPECT_EQ(layer->m_extraRuns, extras + c.runs) << c.item.type;
    EXPECT_EQ(gm->getMatchRecords(2), runsRecord + c.runs) << c.item.type;
    EXPECT_EQ(layer->m_powerUpIcon != nullptr, c.icon == 1) << c.item.type;
    if (c.powerup == 0) {
      EXPECT_EQ(layer->myPowerup.lastOver, layer->m_numBalls / 6) << c.item.type;
    }
    if (c.coins) {
      EXPECT_TRUE(called(eventWith("_ECONOMY", "_EARN", "SP_WHEEL_" + std::to_string(c.coins))));
    }
    ASSERT_TRUE(tapAtDesign(engine::Vec2(320, 40)));
    ASSERT_NE(gm->ingame_msg_state, MSG_SPIN_WHEEL);
  }
}

TEST_F(WheelAndChallengeTest, APowerUpLastsTheNextOverAndItsIconComesBackOnResume) {
  tournamentAtLastBallOf({4, 4, 4, 4, 2});
  ASSERT_EQ(hitNext(2), MSG_SPIN_WHEEL);
  for (WheelItem& w : layer->wheelItems) w = WheelItem{POWERUP_RUNS_15X, 0};
  ASSERT_TRUE(tapNode(spinButton()));
  turn(spinwheel::spinSeconds(layer->m_wheelAngle) + 0.1f);
  ASSERT_TRUE(tapAtDesign(engine::Vec2(320, 40)));
  ASSERT_EQ(layer->myPowerup.type, POWERUP_RUNS_15X);
  ASSERT_NE(layer->m_powerUpIcon, nullptr);
  // The over summary comes after the wheel, and the over end saves the power-up.
  ASSERT_TRUE(tickUntil([&] { return gm->ingame_msg_state == MSG_OVER_UP; }));
  EXPECT_EQ(gm->getIntegerForKey(keys::GDS_myPowerup_type), POWERUP_RUNS_15X);
  ASSERT_TRUE(tapNode(button("RESUME")));

  // Leave through the pause screen and come back to the saved innings.
  ASSERT_TRUE(tickUntil([&] { return layer->m_levelState == LS_NEW_BALL; }));
  ASSERT_TRUE(backKey());
  ASSERT_EQ(gm->ingame_msg_state, MSG_PAUSED);
  ASSERT_TRUE(tapNode(button("END GAME")));
  settle();
  ASSERT_EQ(gm->currentState, STATE_MAIN_MENU);
  enterMatch(Mode::Tournament);
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(layer->m_matchResumed);
  EXPECT_EQ(layer->myPowerup.type, POWERUP_RUNS_15X);
  ASSERT_NE(layer->m_powerUpIcon, nullptr);
  EXPECT_EQ(layer->m_powerUpIcon->getParent(), layer);
  EXPECT_EQ(layer->m_powerUpIcon->getOpacity(), 180);
  ASSERT_TRUE(picture("hud_power_up_after_resume"));

  // Its over: a six counts 9. At its end the power-up and its icon go.
  const int score = layer->m_curScore;
  ASSERT_EQ(hitNext(6), 0);
  EXPECT_EQ(layer->m_curScore, score + 9);
  ASSERT_EQ(hitAll({2, 2, 2, 2, 2}), 0);
  ASSERT_EQ(layer->m_numBalls, 12);
  EXPECT_EQ(layer->myPowerup.type, POWERUP_NONE);
  EXPECT_EQ(layer->myPowerup.lastOver, 2);
  EXPECT_EQ(layer->m_powerUpIcon, nullptr);
}

// ---- Mini challenges -------------------------------------------------------------------------------

class ChallengeTest : public WheelAndChallengeTest {
 protected:
  /// A tournament whose alert comes after the next ball; the alert tapped where it bounces
  /// and the offer up.
  void offer() {
    ASSERT_NE(startPlaying(Mode::Tournament), nullptr);
    ASSERT_NE(layer->m_challengeAlert, nullptr);
    EXPECT_FALSE(layer->m_challengeAlert->isVisible());
    layer->m_challengeGap = 1;
    ASSERT_EQ(hitNext(2), 0);
    ASSERT_TRUE(layer->m_challengeAlert->isVisible());
    EXPECT_TRUE(layer->m_challengeAlertShadow->isVisible());
    hostSide->clearCalls();
    ASSERT_TRUE(tapNode(layer->m_challengeAlert));
    ASSERT_EQ(gm->ingame_msg_state, MSG_MINI_CH_OFFER);
    EXPECT_FALSE(layer->m_challengeAlert->isVisible());
  }
  /// The offer accepted with its record set to `c` (as if drawn so).
  void accept(MiniChallenge c) {
    layer->m_challenges[layer->m_challengeIndex] = c;
    ASSERT_TRUE(tapNode(button("ACCEPT")));
    ASSERT_EQ(gm->ingame_msg_state, 0);
    ASSERT_TRUE(layer->m_challengeActive);
  }
  static MiniChallenge make(int type, int target, int balls, int reward) {
    MiniChallenge c;
    c.type = type;
    c.target = c.targetLeft = target;
    c.balls = c.ballsLeft = balls;
    c.reward = reward;
    return c;
  }
};

TEST_F(ChallengeTest, TheOfferCardShowsTheDrawnChallenge) {
  offer();
  const MiniChallenge& c = layer->m_challenges[0];
  EXPECT_TRUE(called(event("MINI_CH_POPUP")));
  EXPECT_TRUE(called(eventWith("INGAME", "MINI_CH", "MINI_CH_SHOWN")));
  EXPECT_TRUE(hasText(screen(), "Are you ready?"));
  EXPECT_TRUE(hasText(screen(), minichallenge::targetCaption(c.type)));
  EXPECT_TRUE(hasText(screen(), std::to_string(c.targetLeft)));
  EXPECT_TRUE(hasText(screen(), std::to_string(c.ballsLeft)));
  EXPECT_TRUE(hasText(screen(), std::to_string(c.reward)));
  EXPECT_EQ(c.reward % 25, 0);
  // The back key leaves the card up.
  ASSERT_TRUE(backKey());
  EXPECT_EQ(gm->ingame_msg_state, MSG_MINI_CH_OFFER);
}

TEST_F(ChallengeTest, WonOnTheTenthCountedBallPaysTheReward) {
  offer();
  accept(make(minichallenge::kRuns, 20, 10, 25));
  EXPECT_TRUE(called(event("MINI_CH_ACCEPT")));
  EXPECT_TRUE(called(eventWith("INGAME", "MINI_CH", "MINI_CH_ACCEPTED")));
  ASSERT_NE(layer->m_challengePanel, nullptr);
  EXPECT_EQ(layer->m_challengePanel->getColor(), engine::Color3B(166, 166, 166));
  EXPECT_EQ(layer->m_challengeTargetLabel->getString(), "20");
  EXPECT_EQ(layer->m_challengeBallsLabel->getString(), "10");

  // The first ball only starts it (white, nothing counted).
  ASSERT_EQ(hitNext(6), 0);
  EXPECT_EQ(layer->m_challengePanel->getColor(), engine::Color3B::WHITE);
  EXPECT_EQ(layer->m_challengeTargetLabel->getString(), "20");
  // Nine counted balls of two runs: 18, one ball left.
  for (int i = 0; i < 9; ++i) ASSERT_EQ(hitNext(2), 0) << "ball " << i;
  EXPECT_EQ(layer->m_challengeTargetLabel->getString(), "2");
  EXPECT_EQ(layer->m_challengeBallsLabel->getString(), "1");

  const int coins = gm->getMyVuduDarav();
  const int batsman = layer->m_wicket;
  const int bonus = layer->myPlayScoreData[batsman].bonusRuns;
  hostSide->clearCalls();
  ASSERT_EQ(hitNext(2), MSG_MINI_CH_PASSED) << "the tenth counted ball's runs win it";
  EXPECT_EQ(gm->getMyVuduDarav(), coins + 25);
  EXPECT_EQ(layer->myPlayScoreData[batsman].bonusRuns, bonus + 25);
  EXPECT_TRUE(called(eventWith("_ECONOMY", "_EARN", "MINI_CH_WIN_25")));
  EXPECT_TRUE(called(event("MINI_CH_PASSED")));
  EXPECT_TRUE(called(eventWith("INGAME", "MINI_CH_RESULT", "MINI_CH_PASSED")));
  EXPECT_TRUE(called(eventWith("PLAY_RES", "MINI_CH_PASSED", "20_RUNS_IN_10_BALLS")));
  EXPECT_FALSE(layer->m_challengeActive);
  EXPECT_EQ(layer->m_challengePanel, nullptr);
  // The new wait counts from the ball count the result was found at: the winning ball's runs
  // come before its own count.
  EXPECT_EQ(layer->m_challengeBaseBalls, layer->m_numBalls - 1);
  EXPECT_TRUE(hasText(screen(), "25"));
  ASSERT_TRUE(backKey());
  EXPECT_EQ(gm->ingame_msg_state, MSG_MINI_CH_PASSED) << "the back key leaves the card up";
  ASSERT_TRUE(tapNode(button("RESUME")));
  EXPECT_EQ(gm->ingame_msg_state, 0);
}

TEST_F(ChallengeTest, AMilestoneCardOnTheWinningBallKeepsTheCardAwayButNotTheReward) {
  offer();
  accept(make(minichallenge::kRuns, 6, 10, 50));
  ASSERT_EQ(hitNext(2), 0);  // starts it
  // The winning six also takes the batsman past fifty: the milestone card opens first.
  const int batsman = layer->m_wicket;
  layer->myPlayScoreData[batsman].total_runs = 46;
  const int coins = gm->getMyVuduDarav();
  ASSERT_TRUE(tickUntil([&] { return layer->m_levelState == LS_DELIVERY; }));
  layer->HitBall(true);
  layer->settleBall(BallOutcome::hit(6));
  layer->SetLevelState(LS_BALL_HIT);
  ASSERT_TRUE(tickUntil([&] { return gm->ingame_msg_state != 0; }, 200));
  EXPECT_EQ(gm->ingame_msg_state, MSG_MILESTONE);
  EXPECT_FALSE(layer->m_challengeActive);
  EXPECT_EQ(gm->getMyVuduDarav(), coins + 10 + 50) << "the milestone's 10 and the challenge's 50";
  ASSERT_TRUE(tapNode(button("RESUME")));
  frame();
  EXPECT_NE(gm->ingame_msg_state, MSG_MINI_CH_PASSED) << "the card is not shown later";
}

TEST_F(ChallengeTest, BallsRunningOutLoseItWithNoReward) {
  offer();
  accept(make(minichallenge::kSixes, 2, 3, 25));
  const int coins = gm->getMyVuduDarav();
  ASSERT_EQ(hitNext(4), 0);  // starts it
  ASSERT_EQ(hitNext(4), 0);
  ASSERT_EQ(hitNext(4), 0);
  hostSide->clearCalls();
  ASSERT_EQ(hitNext(4), MSG_MINI_CH_FAILED);
  EXPECT_EQ(gm->getMyVuduDarav(), coins);
  EXPECT_TRUE(called(event("MINI_CH_FAILED")));
  EXPECT_TRUE(called(eventWith("PLAY_RES", "MINI_CH_FAILED", "2_6s_IN_3_BALLS")));
  const bool oops = hasText(screen(), "Oops\n\nYou lost the challenge\n\n Better luck next time.");
  const bool sorry = hasText(screen(), "Sorry\n\nYou lost the challenge\n\n Better luck next time.");
  EXPECT_TRUE(oops || sorry);
  ASSERT_TRUE(tapNode(button("RESUME")));
  EXPECT_EQ(gm->ingame_msg_state, 0);
}

TEST_F(ChallengeTest, CancelClosesTheCardAndTheWaitStartsAgain) {
  offer();
  ASSERT_TRUE(tapNode(button("CANCEL")));
  EXPECT_EQ(gm->ingame_msg_state, 0);
  EXPECT_TRUE(called(event("MINI_CH_CANCEL")));
  EXPECT_TRUE(called(eventWith("INGAME", "MINI_CH", "MINI_CH_CANCELLED")));
  EXPECT_FALSE(layer->m_challengeActive);
  EXPECT_EQ(layer->m_challengeBaseBalls, layer->m_numBalls);
  EXPECT_GE(layer->m_challengeGap, 6);
  EXPECT_LE(layer->m_challengeGap, 35);
  // The alert waits the new gap.
  ASSERT_EQ(hitNext(2), 0);
  EXPECT_FALSE(layer->m_challengeAlert->isVisible());
}

TEST_F(ChallengeTest, AWicketEndsTheChallengeSilently) {
  offer();
  accept(make(minichallenge::kRuns, 50, 20, 50));
  ASSERT_EQ(hitNext(2), 0);
  ASSERT_EQ(hitNext(2), 0);
  ASSERT_EQ(layer->m_challengeTargetLabel->getString(), "48");
  const int coins = gm->getMyVuduDarav();
  const int wickets = layer->m_wicket;
  hostSide->clearCalls();
  const int screenUp = bowlNext();
  ASSERT_EQ(layer->m_wicket, wickets + 1);
  EXPECT_NE(screenUp, MSG_MINI_CH_PASSED);
  EXPECT_NE(screenUp, MSG_MINI_CH_FAILED);
  EXPECT_FALSE(layer->m_challengeActive);
  EXPECT_EQ(layer->m_challengePanel, nullptr);
  EXPECT_EQ(layer->m_challengeTargetLabel, nullptr);
  EXPECT_EQ(gm->getMyVuduDarav(), coins);
  EXPECT_FALSE(called(event("MINI_CH_PASSED")));
  EXPECT_FALSE(called(event("MINI_CH_FAILED")));
  // The next wait counts from the ball the wicket fell on (before its own count).
  EXPECT_EQ(layer->m_challengeBaseBalls, layer->m_numBalls - 1);
}

TEST_F(ChallengeTest, ATapOnTheAlertWhileTheShotPanelShowsIsIgnored) {
  ASSERT_NE(startPlaying(Mode::Tournament), nullptr);
  layer->m_challengeGap = 1;
  ASSERT_EQ(hitNext(2), 0);
  ASSERT_TRUE(layer->m_challengeAlert->isVisible());
  // A four's panel is up after the next hit: the alert keeps bouncing and the tap does nothing.
  ASSERT_TRUE(tickUntil([&] { return layer->m_levelState == LS_DELIVERY; }));
  layer->HitBall(true);
  layer->settleBall(BallOutcome::hit(4));
  layer->SetLevelState(LS_BALL_HIT);
  ASSERT_TRUE(tickUntil([&] { return layer->m_shotInfoKind != SHOT_INFO_NONE; }, 200));
  ASSERT_TRUE(tapNode(layer->m_challengeAlert));
  EXPECT_EQ(gm->ingame_msg_state, 0);
  EXPECT_TRUE(layer->m_challengeAlert->isVisible());
  EXPECT_GT(layer->m_challengeAlert->getNumberOfRunningActions(), 0u);
}

TEST_F(ChallengeTest, AResumedInningsPastTheFirstGapOffersAtTheFirstScoreUpdate) {
  ASSERT_NE(startPlaying(Mode::Tournament), nullptr);
  layer->m_challengeGap = 1000;  // no offer in this part of the innings
  ASSERT_EQ(hitAll({2, 2, 2, 2, 2, 2}), 0);
  ASSERT_TRUE(GameManager::IsTournamentSaved());
  // A save from later in the innings: 42 balls, more than any first gap (6 to 35).
  gm->setIntegerForKey(keys::GDS_m_numBalls.name, 42);
  ASSERT_TRUE(tickUntil([&] { return layer->m_levelState == LS_NEW_BALL; }));
  ASSERT_TRUE(backKey());
  ASSERT_EQ(gm->ingame_msg_state, MSG_PAUSED);
  ASSERT_TRUE(tapNode(button("END GAME")));
  settle();
  enterMatch(Mode::Tournament);
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(layer->m_matchResumed);
  ASSERT_EQ(layer->m_numBalls, 42);
  EXPECT_FALSE(layer->m_challengeActive) << "challenges are not saved";
  EXPECT_EQ(layer->m_challengeBaseBalls, 0);
  EXPECT_FALSE(layer->m_challengeAlert->isVisible());
  ASSERT_EQ(hitNext(2), 0);
  EXPECT_TRUE(layer->m_challengeAlert->isVisible());
}

TEST_F(ChallengeTest, QuickPlayAndVersusHaveNoAlert) {
  for (Mode m : {Mode::QuickPlay, Mode::VersusFirst, Mode::VersusChase}) {
    ASSERT_NE(startPlaying(m), nullptr);
    EXPECT_EQ(layer->m_challengeAlert, nullptr);
    layer->m_challengeGap = 0;
    layer->checkChallangePopup();
    EXPECT_FALSE(layer->m_challengeActive);
  }
}

// ---- Pictures ------------------------------------------------------------------------------------

TEST_F(ChallengeTest, PicturesOfTheWheelTurningAndOfTheChallengeCards) {
  // The wheel, from its opening through its turn to the prize.
  tournamentAtLastBallOf({4, 4, 4, 4, 2});
  ASSERT_EQ(hitNext(2), MSG_SPIN_WHEEL);
  ASSERT_TRUE(picture("wheel_0_ready"));
  ASSERT_TRUE(tapNode(spinButton()));
  const float seconds = spinwheel::spinSeconds(layer->m_wheelAngle);
  float last = wheel()->getRotation();
  for (int moment = 1; moment <= 4; ++moment) {
    turn(seconds / 5);
    const float angle = wheel()->getRotation();
    EXPECT_GT(angle, last) << "moment " << moment;
    last = angle;
    ASSERT_TRUE(picture("wheel_" + std::to_string(moment) + "_turning"));
  }
  turn(seconds / 5 + 0.1f);
  ASSERT_EQ(layer->m_wheelState, WHEEL_SHOWS_RESULT);
  ASSERT_TRUE(picture("wheel_5_prize"));
  ASSERT_TRUE(tapAtDesign(engine::Vec2(320, 40)));

  // The challenge: its alert, the offer, the panel, the won card, then a lost one.
  ASSERT_TRUE(tickUntil([&] {
    closeRoutineScreen();
    return gm->ingame_msg_state == 0 && layer->m_levelState == LS_NEW_BALL;
  }));
  layer->m_challengeGap = 0;
  ASSERT_EQ(hitNext(2), 0);
  ASSERT_TRUE(layer->m_challengeAlert->isVisible());
  ASSERT_TRUE(picture("challenge_0_alert"));
  ASSERT_TRUE(tapNode(layer->m_challengeAlert));
  ASSERT_EQ(gm->ingame_msg_state, MSG_MINI_CH_OFFER);
  ASSERT_TRUE(picture("challenge_1_offer"));
  accept(make(minichallenge::kBoundaries, 1, 5, 25));
  ASSERT_TRUE(picture("challenge_2_panel_grey"));
  ASSERT_EQ(hitNext(2), 0);
  ASSERT_TRUE(picture("challenge_3_panel_counting"));
  ASSERT_EQ(hitNext(4), MSG_MINI_CH_PASSED);
  ASSERT_TRUE(picture("challenge_4_won"));
  ASSERT_TRUE(tapNode(button("RESUME")));

  layer->m_challengeGap = 0;
  ASSERT_EQ(hitNext(2), 0);
  ASSERT_TRUE(tapNode(layer->m_challengeAlert));
  accept(make(minichallenge::kSixes, 1, 2, 25));
  for (int i = 0; i < 2; ++i) ASSERT_EQ(hitNext(2), 0);
  ASSERT_EQ(hitNext(2), MSG_MINI_CH_FAILED);
  ASSERT_TRUE(picture("challenge_5_lost"));
}

}  // namespace
