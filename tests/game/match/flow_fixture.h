// Shared set-up of the match-flow and save tests: the generated asset pack (no view: frames
// are stepped without drawing), a fresh store and manager with seeded random sources, and a
// real match layer entered through the game manager. Balls are played through the layer's own level states:
// the fixture waits for the delivery, then settles the ball's outcome the way the batting code
// would (a hit of so many runs, a wide, a dot ball, or the ball hitting the stumps), and ticks
// on until the ball has been scored.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../manager/manager_fixture.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/game_layer_cric.h"

namespace flowtest {

/// How a delivery ends.
enum class Ball { Dot, Wide, Two, Three, Four, Six, Bowled };

inline int runsOf(Ball b) {
  switch (b) {
    case Ball::Two: return 2;
    case Ball::Three: return 3;
    case Ball::Four: return 4;
    case Ball::Six: return 6;
    default: return 0;
  }
}

/// Everything a resumed innings must give back (and a few things it must not change).
struct InningsSnapshot {
  int score = 0, wicket = 0, balls = 0, wideRuns = 0, runsInOver = 0;
  int bowlerType = 0, fastIndex = 0, slowIndex = 0;
  bool spin = false, roundTheWicket = false;
  int battingSide = 0, bowlingSide = 0;
  int runsForBall[6] = {}, boundaries[6] = {};
  std::string texts[6];
  int figures[5][7] = {};
  bool milestones[5] = {};
  friend bool operator==(const InningsSnapshot&, const InningsSnapshot&) = default;
};

inline InningsSnapshot snapshotOf(const GameLayer_Cric& l) {
  InningsSnapshot s;
  s.score = l.m_curScore;
  s.wicket = l.m_wicket;
  s.balls = l.m_numBalls;
  s.wideRuns = l.m_wideRuns;
  s.runsInOver = l.runs_in_over;
  s.bowlerType = l.m_bowlerType;
  s.fastIndex = l.m_bolwer_index_fast;
  s.slowIndex = l.m_bolwer_index_slow;
  s.spin = l.m_spinBowling;
  s.roundTheWicket = l.m_isRoundtheWicket;
  s.battingSide = l.cindex_batsman;
  s.bowlingSide = l.cindex_bowler;
  for (int i = 0; i < 6; ++i) {
    s.runsForBall[i] = l.runs_for_ball[i];
    s.boundaries[i] = l.boundries_on_ball[i];
    s.texts[i] = l.ballScoreText(i);
  }
  for (int b = 0; b < 5; ++b) {
    const PlayScoreData& d = l.myPlayScoreData[b];
    const int f[7] = {d.total_runs, d.total6s, d.total4s, d.total_balls, d.bonusTarget, d.bonusRuns, d.bonusRuns_c};
    std::copy(f, f + 7, s.figures[b]);
  }
  const bool m[5] = {l.is100Done, l.is500Done, l.is1000Done, l.is2000Done, l.is5000Done};
  std::copy(m, m + 5, s.milestones);
  return s;
}

/// Every field of a snapshot as one line of text (compared whole, and sent through pipes).
inline std::string toText(const InningsSnapshot& s) {
  std::ostringstream os;
  os << "score " << s.score << "/" << s.wicket << " balls " << s.balls << " wides " << s.wideRuns
     << " over-runs " << s.runsInOver << " bowler " << s.bowlerType << " fast " << s.fastIndex
     << " slow " << s.slowIndex << " spin " << s.spin << " round " << s.roundTheWicket << " sides "
     << s.battingSide << "v" << s.bowlingSide << " over";
  for (int i = 0; i < 6; ++i) os << " " << s.runsForBall[i] << "/" << s.boundaries[i] << "'" << s.texts[i] << "'";
  os << " batsmen";
  for (const auto& f : s.figures) {
    os << " [";
    for (int v : f) os << v << " ";
    os << "]";
  }
  os << " bands";
  for (bool m : s.milestones) os << " " << m;
  return os.str();
}

inline std::ostream& operator<<(std::ostream& os, const InningsSnapshot& s) { return os << toText(s); }

/// Puts the ball and its shadow of `l` on `p` (engine coordinates) for the rest of the
/// delivery: the ball ends where the test wants it (on the stumps, off the pitch).
inline void aimBallAt(GameLayer_Cric& l, engine::Vec2 p) {
  const float h = GameManager::sharedGameManager()->frameSize.height;
  const engine::Size ball = l.m_ball->getBoundingBox().size;
  const engine::Size shadow = l.m_ballShadow->getBoundingBox().size;
  for (int i = 0; i < MatchCore::kMaxPathPoints; ++i) {
    l.m_ballPoints2D[0][i] = {static_cast<int>(p.x + ball.width / 2), static_cast<int>(h - p.y + ball.height / 2)};
    l.m_shadowPoints2D[0][i] = {static_cast<int>(p.x + shadow.width / 2),
                                static_cast<int>(h - p.y + shadow.height / 2)};
  }
  l.m_trajCount = MatchCore::kMaxPathPoints - 1;
  l.m_ballStep = 0;
}

/// A spot inside the batsman's stumps of `l` (the bowled test's rectangle).
inline engine::Vec2 stumpsSpot(const GameLayer_Cric& l) {
  const float top = l.m_pitchLineUp->getBoundingBox().getMaxY();
  const float sh = l.m_stumps->getContentSize().height * l.m_stumps->getScaleX();
  return engine::Vec2(GameManager::sharedGameManager()->frameSize.width * 0.5f, top + sh * 0.25f);
}

/// A spot well away from the stumps and the keeper.
inline engine::Vec2 offThePitchSpot() {
  return engine::Vec2(GameManager::sharedGameManager()->frameSize.width * 0.5f, -400);
}

class FlowTest : public testsupport::ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    useAssetPack();
    // The bowled test and the ball's placement come from the pictures' sizes.
    ASSERT_TRUE(engine::FileUtils::shared().isFileExist("grp_stumps_0.png"))
        << "the asset pack is missing from " << TC_ASSET_DIR << " (build the 'assets' target)";
  }
  void TearDown() override {
    ManagerTest::TearDown();
    engine::FileUtils::shared().setSearchPaths({});
    engine::FileUtils::shared().setResourceRoot("");
  }

  /// The asset pack on the "hd" search path. No view: the director steps frames without
  /// drawing (nothing here looks at pixels) and the manager takes the 640 x 960 design frame.
  static void useAssetPack() {
    engine::FileUtils::shared().setResourceRoot(TC_ASSET_DIR);
    engine::FileUtils::shared().setSearchPaths({"hd/"});
  }

  GameManager* gm() { return manager(); }
  GameLayer_Cric* layer() { return gm()->gameLayer; }

  /// Quick-play settings (no versus).
  void quickPlay(int overs, int target, int wickets) {
    gm()->playType = 0;
    gm()->isChallengeWithFriend = false;
    gm()->totalOvers = overs;
    gm()->targetRuns = target;
    gm()->totalWickets = wickets;
  }

  /// Enters the match state and lets the fade run; the set-up screen is then up (a new match)
  /// or the innings already goes on (a resumed tournament).
  GameLayer_Cric* enterMatch() {
    gm()->SwitchState(STATE_IN_GAME);
    for (int i = 0; i < 40; ++i) frame(1.0f / 60);
    frame(0);
    return layer();
  }

  /// Enters the match and presses GO on the set-up screen.
  GameLayer_Cric* startMatch() {
    GameLayer_Cric* l = enterMatch();
    if (l && gm()->ingame_msg_state != 0) l->cb_go(nullptr);
    return l;
  }

  /// One frame of `dt` seconds.
  static void frame(float dt) { engine::Director::shared().stepFrame(dt); }

  /// One logic tick (one frame of exactly one tick's length).
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) frame(0.031f);
  }

  /// Closes the message screen that is up, as its RESUME button would.
  void closeScreen() {
    if (gm()->ingame_msg_state != 0 && layer()) layer()->removeMsgScreen();
  }

  /// Ticks until the level state is `state`, closing over summaries and milestone cards on
  /// the way (each one seen is recorded in `screensSeen`). False when it did not come within
  /// `limit` ticks or another screen stopped the match.
  bool tickUntil(int state, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (!passRoutineScreen()) return false;
      if (layer()->m_levelState == state) return true;
      tick();
    }
    return false;
  }

  /// Plays one delivery to `outcome` and ticks on until the ball has been scored (the next
  /// ball begins, or the match reaches its end). Screens are handled as in tickUntil.
  void playBall(Ball outcome) {
    ASSERT_TRUE(tickUntil(LS_DELIVERY)) << "no delivery came";
    GameLayer_Cric* l = layer();
    switch (outcome) {
      case Ball::Two:
      case Ball::Three:
      case Ball::Four:
      case Ball::Six:
        l->HitBall(true);
        l->settleBall(BallOutcome::hit(runsOf(outcome)));
        l->SetLevelState(LS_BALL_HIT);
        break;
      case Ball::Wide:
        aimBall(offThePitch());
        l->settleBall(BallOutcome::wide());
        l->SetLevelState(LS_BALL_MISSED);
        break;
      case Ball::Dot:
        aimBall(offThePitch());
        l->SetLevelState(LS_BALL_MISSED);
        break;
      case Ball::Bowled:
        aimBall(onTheStumps());
        l->SetLevelState(LS_BALL_MISSED);
        break;
    }
    finishBall();
  }

  void playBalls(std::initializer_list<Ball> balls) {
    for (Ball b : balls) {
      playBall(b);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

  /// Ticks until the ball in play has been scored.
  void finishBall() {
    for (int i = 0; i < 400; ++i) {
      if (!passRoutineScreen()) return;
      const int s = layer()->m_levelState;
      if (s == LS_NEW_BALL || s == LS_OVER_END || s == LS_MATCH_WON || s == LS_MATCH_LOST) return;
      tick();
    }
    ADD_FAILURE() << "the ball never ended (state " << layer()->m_levelState << ")";
  }

  /// Closes an over summary or a milestone card, passes the no-ball review as its SKIP would
  /// (the next batsman comes in) and declines the extra wicket as its END GAME would (the
  /// innings is lost); false for any other screen (left up).
  bool passRoutineScreen() {
    const int id = gm()->ingame_msg_state;
    if (id == 0) return true;
    if (screensSeen.empty() || screensSeen.back() != id || !lastScreenOpen) screensSeen.push_back(id);
    lastScreenOpen = true;
    const bool routine = id == MSG_OVER_UP || id == MSG_MILESTONE || id == MSG_NB_REVIEW || id == MSG_EXTRA_WICKET;
    if (!closeRoutineScreens || !routine) return false;
    closeScreen();
    lastScreenOpen = false;
    if (id == MSG_NB_REVIEW) {
      layer()->afterWicket();
      // The over a wicket ended brings its summary now.
      return passRoutineScreen();
    }
    if (id == MSG_EXTRA_WICKET) {
      gm()->setTournamentFlagData(false);
      layer()->SetLevelState(LS_MATCH_LOST);
    }
    return true;
  }

  /// Puts the ball and its shadow on `p` (engine coordinates) for the rest of the delivery.
  void aimBall(engine::Vec2 p) { aimBallAt(*layer(), p); }
  /// A spot inside the batsman's stumps (the bowled test's rectangle).
  engine::Vec2 onTheStumps() { return stumpsSpot(*layer()); }
  /// A spot well away from the stumps and the keeper.
  engine::Vec2 offThePitch() { return offThePitchSpot(); }

  /// Screens seen by tickUntil / playBall, in order.
  std::vector<int> screensSeen;
  /// tickUntil and playBall close over summaries and milestone cards by themselves.
  bool closeRoutineScreens = true;
  bool lastScreenOpen = false;
};

}  // namespace flowtest
