// The match HUD: its labels per mode, the over indicator restored with a saved match, the tap
// hint seen once per installation, the shot panel's kinds (four, six, out, wide) with their
// pausing and phases, and the big digits.
#include <string>
#include <vector>

#include "engine/action_manager.h"
#include "engine/notification_center.h"
#include "engine/scheduler.h"
#include "engine/sprite.h"
#include "game/match/features/match_screen_fixture.h"
#include "game/menus/ingame_intro_anim.h"

using screentest::MatchScreenTest;
using screentest::Mode;

namespace {

class HudTest : public MatchScreenTest {
 protected:
  void SetUp() override {
    MatchScreenTest::SetUp();
    launch();
  }
  /// One frame long enough for one logic tick.
  void tickFrame() { engine::Director::shared().stepFrame(0.04f); }
  /// Steps ticks until the level state is `state` (at most `ticks` ticks).
  bool runUntilState(int state, int ticks = 400) {
    for (int i = 0; i < ticks && layer->m_levelState != state; ++i) tickFrame();
    return layer->m_levelState == state;
  }
  IngameIntroAnim* animation() const {
    return dynamic_cast<IngameIntroAnim*>(layer->getChildByTag(hud::kAnimationTag));
  }
  /// Lets the overlay up now play to its own end (the stadium celebration runs longest).
  void letOverlayEnd() {
    for (int i = 0; i < 900 && animation(); ++i) frame();
    ASSERT_EQ(animation(), nullptr) << "the overlay did not end by itself";
  }
  /// Logic ticks run over `frames` frames.
  unsigned long ticksOver(int frames) {
    const unsigned long before = layer->ticksRun();
    for (int i = 0; i < frames; ++i) frame();
    return layer->ticksRun() - before;
  }
};

TEST_F(HudTest, LabelsAndModeBannerFollowTheKindOfMatch) {
  const struct {
    Mode mode;
    const char* banner;
    const char* overs;  // after 20 balls
    bool targetShown;
  } cases[] = {
      {Mode::QuickPlay, "QUICK PLAY", "3.2(%d)", true},
      {Mode::Tournament, "TOURNAMENT", "3.2", false},
      {Mode::VersusFirst, "Vs Asha", "3.2(3)", true},
      {Mode::VersusChase, "Vs Ravi", "3.2(3)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.banner);
    startPlaying(c.mode);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->m_modeLabel, nullptr);
    EXPECT_EQ(layer->m_modeLabel->getString(), c.banner);
    layer->m_curScore = 31;
    layer->m_wicket = 1;
    layer->m_numBalls = 20;
    layer->updateScoreLabels();
    EXPECT_EQ(layer->m_scoreLabel->getString(), "31/1");
    char overs[32];
    std::snprintf(overs, sizeof overs, c.overs, gm->totalOvers);
    EXPECT_EQ(layer->m_oversLabel->getString(), overs);
    EXPECT_EQ(layer->m_targetLabel->getString(), "Target " + std::to_string(gm->targetRuns));
    EXPECT_EQ(layer->m_targetLabel->getParent()->isVisible(), c.targetShown);
    // The coin plate's label is the base layer's coin label and shows the balance.
    ASSERT_NE(layer->coinLabel, nullptr);
    EXPECT_EQ(layer->coinLabel->getString(), std::to_string(gm->getMyVuduDarav()));
    for (engine::Label* slot : layer->lbl_ball_score) {
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(slot->getString(), " ");
    }
  }
}

TEST_F(HudTest, AResumedTournamentShowsTheSavedOverIndicator) {
  const char* saved[6] = {"4", "0", "W", "Wd", "6", " "};
  for (int i = 0; i < 6; ++i) gm->setStringForKey(keys::GDS_lbl_ball_score(i), saved[i]);
  gm->setTournamentPreset();
  gm->setTournamentFlagData(true);  // a tournament innings is saved
  gm->SwitchState(STATE_IN_GAME);
  settle();
  layer = gm->gameLayer;
  ASSERT_NE(layer, nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(layer->lbl_ball_score[i]->getString(), saved[i]) << i;
}

TEST_F(HudTest, TheTapHintShowsOnTheFirstDeliveryEverAndNeverAgain) {
  ASSERT_FALSE(gm->getBoolForKey(keys::isHelpShown));
  startPlaying(Mode::QuickPlay);
  ASSERT_TRUE(runUntilState(LS_DELIVERY));
  ASSERT_NE(layer->m_tapHint, nullptr);
  EXPECT_EQ(layer->m_tapHint->getString(), "Tap anywhere\nto play the shot");
  EXPECT_EQ(layer->m_tapHint->getParent(), layer);
  EXPECT_TRUE(gm->getBoolForKey(keys::isHelpShown));
  // Leaving the delivery takes it away.
  for (int i = 0; i < 400 && layer->m_levelState == LS_DELIVERY; ++i) tickFrame();
  EXPECT_EQ(layer->m_tapHint, nullptr);
  ASSERT_TRUE(runUntilState(LS_DELIVERY));
  EXPECT_EQ(layer->m_tapHint, nullptr);

  // A later match, and a later launch of the game, show no hint either.
  startPlaying(Mode::Tournament);
  ASSERT_TRUE(runUntilState(LS_DELIVERY));
  EXPECT_EQ(layer->m_tapHint, nullptr);
  layer->showTapToPlay();
  EXPECT_EQ(layer->m_tapHint, nullptr);
}

TEST_F(HudTest, AFourKeepsTheMatchRunningASixAndADismissalPauseItUntilTheirAnimationEnds) {
  const struct {
    int kind;
    bool pauses;
    AnimationType animation;
    int fours, sixes;
  } cases[] = {
      {3, false, ANIM_FOUR, 1, 0},
      {4, true, ANIM_SIX, 0, 1},
      {5, true, ANIM_OUT, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    startPlaying(Mode::QuickPlay);
    layer->m_ballAnimShown = false;
    layer->showShotInfo(c.kind);
    ASSERT_NE(animation(), nullptr);
    EXPECT_EQ(animation()->getType(), c.animation);
    EXPECT_EQ(layer->m_shotInfoKind, c.kind);
    EXPECT_TRUE(layer->m_ballAnimShown);  // the ball's end waits ten ticks more
    EXPECT_EQ(layer->m_fourCount, c.fours);
    EXPECT_EQ(layer->m_fourCountInOver, c.fours);
    EXPECT_EQ(layer->m_sixCount, c.sixes);
    EXPECT_EQ(layer->m_sixCountInOver, c.sixes);
    if (c.pauses)
      EXPECT_EQ(ticksOver(20), 0u);
    else
      EXPECT_GT(ticksOver(20), 5u);
    // The animation ends by itself; the match goes on.
    step(IngameIntroAnim::durationOf(c.animation) + 0.1f);
    EXPECT_EQ(animation(), nullptr);
    EXPECT_GT(ticksOver(20), 5u);
    // The OUT panel then waits for a tap (or the end of the wicket).
    if (c.kind == 5) {
      EXPECT_EQ(layer->m_shotInfoPhase, SHOT_PHASE_WAITING);
    }
  }
}

TEST_F(HudTest, AFoursCaptionEndsWhenTheScreenItBringsOpens) {
  // A four lets play run on under its caption; the screen the four leads to comes while the
  // caption would still be playing.
  const struct {
    const char* what;
    int ballsBefore, runsBefore, batsmanRuns;
    int screen;
  } cases[] = {
      {"last ball of the over", 5, 0, 0, MSG_OVER_UP},
      {"batsman passes fifty", 2, 48, 48, MSG_MILESTONE},
      {"winning hit", 2, -1, 0, MSG_MATCH_WON},  // -1: one run short of the target
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startPlaying(Mode::QuickPlay);
    ASSERT_TRUE(runUntilState(LS_DELIVERY));
    layer->m_numBalls = c.ballsBefore;
    layer->m_curScore = c.runsBefore < 0 ? layer->m_target - 1 : c.runsBefore;
    layer->myPlayScoreData[0].total_runs = c.batsmanRuns;
    layer->HitBall(true);
    layer->settleBall(BallOutcome::hit(4));
    layer->SetLevelState(LS_BALL_HIT);
    int framesWithCaption = 0;
    for (int i = 0; i < 200 && gm->ingame_msg_state == 0; ++i) {
      tickFrame();
      if (animation()) ++framesWithCaption;
    }
    ASSERT_GT(framesWithCaption, 0);
    ASSERT_EQ(gm->ingame_msg_state, c.screen);
    EXPECT_LT(framesWithCaption * 0.04f, IngameIntroAnim::durationOf(ANIM_FOUR));
    EXPECT_EQ(animation(), nullptr);
    EXPECT_EQ(engine::NotificationCenter::shared().observerCount("ingameAnimationRemoved"), 0u);
    // The match stays held behind the screen for as long as the caption would have lasted.
    step(IngameIntroAnim::durationOf(ANIM_FOUR) + 0.2f);
    EXPECT_TRUE(engine::Director::shared().getScheduler().isTargetPaused(layer));
    EXPECT_TRUE(engine::Director::shared().getActionManager().isTargetPaused(layer));
    EXPECT_EQ(ticksOver(10), 0u);
    EXPECT_NE(screen(), nullptr);
  }
}

TEST_F(HudTest, EveryThirdSixOfAnOverBringsTheStadiumCelebration) {
  startPlaying(Mode::QuickPlay);
  std::vector<AnimationType> seen;
  for (int six = 1; six <= 6; ++six) {
    layer->showShotInfo(SHOT_INFO_SIX);
    ASSERT_NE(animation(), nullptr);
    seen.push_back(animation()->getType());
    letOverlayEnd();
    layer->hideShotPanelNow();
  }
  EXPECT_EQ(seen, (std::vector<AnimationType>{ANIM_SIX, ANIM_SIX, ANIM_SIX_CELEBRATION, ANIM_SIX,
                                              ANIM_SIX, ANIM_SIX_CELEBRATION}));
  EXPECT_EQ(layer->m_sixCount, 6);
}

TEST_F(HudTest, DismissalAndWideLogTheBowlersKind) {
  const struct {
    bool spin;
    int kind;
    const char* event;
  } cases[] = {{false, 5, "FAST_OUT"}, {true, 5, "SPIN_OUT"}, {false, 6, "FAST_WIDE_BALL"},
               {true, 6, "SPIN_WIDE_BALL"}};
  startPlaying(Mode::QuickPlay);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    hostSide->clearCalls();
    layer->m_spinBowling = c.spin;
    layer->showShotInfo(c.kind);
    EXPECT_TRUE(called(event(c.event)));
    letOverlayEnd();
    layer->hideShotPanelNow();
  }
}

TEST_F(HudTest, TheOutAnimationNamesTheDismissedBatsmanNotTheOneComingIn) {
  // As a dismissal leaves them: the wicket already counted, the next batsman's balls one
  // below zero (his first ball brings them to 0). Cases: the first and the last wicket.
  const struct {
    int wicketsAfter;
    int runs, balls;
  } cases[] = {{1, 23, 17}, {5, 4, 9}};
  startPlaying(Mode::Tournament);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wicketsAfter);
    const int dismissed = c.wicketsAfter - 1;
    layer->m_wicket = c.wicketsAfter;
    layer->myPlayScoreData[dismissed].total_runs = c.runs;
    layer->myPlayScoreData[dismissed].total_balls = c.balls;
    if (c.wicketsAfter <= 4) {
      layer->myPlayScoreData[c.wicketsAfter].total_runs = 0;
      layer->myPlayScoreData[c.wicketsAfter].total_balls = -1;
    }
    layer->showShotInfo(SHOT_INFO_OUT);
    ASSERT_NE(animation(), nullptr);
    const std::string line = hud::batsmanName(layer->cindex_batsman, dismissed) + ": " +
                             std::to_string(c.runs) + "(" + std::to_string(c.balls) + ")";
    EXPECT_TRUE(hasText(animation(), line));
    if (c.wicketsAfter <= 4) {
      EXPECT_FALSE(hasText(animation(), hud::batsmanName(layer->cindex_batsman, c.wicketsAfter) + ": 0(-1)"));
    }
    letOverlayEnd();
    layer->hideShotPanelNow();
  }
}

TEST_F(HudTest, AWideSlidesItsPanelInAndATapSlidesItAway) {
  startPlaying(Mode::QuickPlay);
  engine::Layer* panel = layer->m_shotInfoLayer;
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(layer->isShotInfoVisible());
  const float w = gm->frameSize.width;
  EXPECT_EQ(panel->getPosition(), engine::Vec2(-w, 0));
  // The four children are there with their tags.
  for (int tag : {hud::kPanelHeaderTag, hud::kPanelRunsTag, hud::kPanelOutTag, hud::kPanelRectTag})
    EXPECT_NE(panel->getChildByTag(tag), nullptr) << tag;

  layer->showShotInfo(SHOT_INFO_WIDE);
  EXPECT_TRUE(layer->isShotInfoVisible());
  engine::Node* rect = panel->getChildByTag(hud::kPanelRectTag);
  EXPECT_TRUE(rect->isVisible());
  EXPECT_NE(rect->getChildByTag(hud::kWideLabelTag), nullptr);
  for (int tag : {hud::kPanelHeaderTag, hud::kPanelRunsTag, hud::kPanelOutTag})
    EXPECT_FALSE(panel->getChildByTag(tag)->isVisible()) << tag;
  step(0.5f);
  EXPECT_EQ(panel->getPosition(), engine::Vec2(0, 0));
  EXPECT_EQ(layer->m_shotInfoPhase, SHOT_PHASE_WAITING);

  // A tap while it waits slides it away (phase 1), then it is gone (phase 4, kind 0).
  layer->hideShotInfo();
  EXPECT_EQ(layer->m_shotInfoPhase, SHOT_PHASE_LEAVING);
  layer->hideShotInfo();  // a second tap on the way out changes nothing
  EXPECT_EQ(layer->m_shotInfoPhase, SHOT_PHASE_LEAVING);
  step(0.5f);
  EXPECT_EQ(layer->m_shotInfoPhase, SHOT_PHASE_HIDDEN);
  EXPECT_EQ(layer->m_shotInfoKind, SHOT_INFO_NONE);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(panel->getPosition(), engine::Vec2(-w, 0));
  // With no kind shown a tap does nothing.
  layer->hideShotInfo();
  EXPECT_EQ(layer->m_shotInfoPhase, SHOT_PHASE_HIDDEN);
}

TEST_F(HudTest, BigDigitsAreCutFromTheirStripAndSteppedByStyle) {
  startPlaying(Mode::QuickPlay);
  const struct {
    int n, style;
    const char* strip;
    float step;  // fraction of a digit's width
    std::vector<int> digits;
  } cases[] = {
      {7, 1, "numbers.png", 1.0f, {7}},
      {315, 1, "numbers.png", 1.0f, {3, 1, 5}},
      {40, 2, "numbers_2.png", 0.95f, {4, 0}},
      {906, 3, "numbers_small.png", 1.0f, {9, 0, 6}},
      {1250, 1, "numbers.png", 1.0f, {1, 2, 5, 0}},  // every digit, not the last three
      {-4, 0, "numbers_small.png", 1.0f, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    engine::Node* parent = engine::Node::create();
    layer->drawBigNumbersAt(parent, engine::Vec2(300, 200), c.n, c.style);
    const float digitWidth = engine::Sprite::create(c.strip)->getContentSize().width / 10.0f;
    ASSERT_GT(digitWidth, 0);
    ASSERT_EQ(parent->getChildrenCount(), c.digits.size());
    float sum = 0;
    for (std::size_t i = 0; i < c.digits.size(); ++i) {
      auto* d = dynamic_cast<engine::Sprite*>(parent->getChildren()[i]);
      ASSERT_NE(d, nullptr);
      EXPECT_FLOAT_EQ(d->getContentSize().width, digitWidth);
      EXPECT_NEAR(d->getTextureRect().origin.x, c.digits[i] * digitWidth, 0.01f);
      EXPECT_FLOAT_EQ(d->getPositionY(), 200);
      if (i > 0) {
        EXPECT_NEAR(d->getPositionX() - parent->getChildren()[i - 1]->getPositionX(),
                    digitWidth * c.step, 0.01f);
      }
      sum += d->getPositionX();
    }
    // The number stands centred on the point.
    EXPECT_NEAR(sum / c.digits.size(), 300, 0.01f);
  }
}

}  // namespace
