// The level-state machine of the match layer: entering a state, and the per-tick steps of the
// states that drive the ball (new ball and run-up, delivery, hit, missed, done). The entries
// and steps of the other states (won, lost, over end, wicket) live with the match flow.
#include <algorithm>

#include "game/manager/game_manager.h"
#include "game/match/game_layer_cric.h"

void GameLayer_Cric::SetLevelState(const int& state) {
  const int previous = m_levelState;
  m_levelState = state;
  if (previous == LS_DELIVERY) hideTapToPlay();
  switch (state) {
    case LS_NEW_BALL: enterNewBall(); break;
    case LS_BALL_HIT: enterBallHit(); break;
    case LS_BALL_MISSED: enterBallMissed(); break;
    case LS_BALL_DONE: enterBallDone(); break;
    case LS_MATCH_WON: enterMatchWon(); break;
    case LS_MATCH_LOST: enterMatchLost(); break;
    case LS_OVER_END: enterOverEnd(); break;
    case LS_WICKET: enterWicket(); break;
    default: break;  // LS_DELIVERY has no entry; any other id only stores the id
  }
}

bool GameLayer_Cric::StepLevelState() {
  switch (m_levelState) {
    case LS_NEW_BALL: return stepNewBall();
    case LS_DELIVERY: stepDelivery(); break;
    case LS_BALL_HIT: stepBallHit(); break;
    case LS_BALL_MISSED: stepBallMissed(); break;
    case LS_BALL_DONE: stepBallDone(); break;
    case LS_MATCH_WON: stepMatchWon(); break;
    case LS_MATCH_LOST: stepMatchLost(); break;
    case LS_OVER_END: stepOverEnd(); break;
    case LS_WICKET: stepWicket(); break;
    default: break;
  }
  return true;
}

// ---- New ball -------------------------------------------------------------------------------------

void GameLayer_Cric::setNewBallDelay() {
  if (m_numBalls == 0)
    m_newBallDelay = 25;
  else
    m_newBallDelay = m_extraBallDelay ? 50 : 10;
}

void GameLayer_Cric::enterNewBall() {
  resetBallMarker();
  setNewBallDelay();
  hideBallSprites();
  m_extraBallDelay = false;
  m_ballOffScreen = false;
  updateScoreLabels();
  m_ballRuns = 0;
  m_ballOutcome = BallOutcome{};
  showStumps(true);
  setKeeperFrame(1);
  hideShotPanelNow();
  setKeeperPos(engine::Vec2(m_keeperHomeX, m_keeperHomeY));
  m_isWide = false;
  m_batFrame = 0;
  m_bowlerFrame = 0;
  if (m_overEndPending) {
    SetLevelState(LS_OVER_END);
    return;
  }
  m_shotType = kNoShot;
  SetBowlingTrajectory(0, 0);
  Find2DProjectionPoints(0);
  m_bowlerFrameTimer = 2;
  m_stateTimer = 300;
  m_batsmanWorld = {m_creaseX, 0, 0};
  m_batsman2D = Find2DProjectionPoint(0, m_batsmanWorld);
  FindShotToPlay();
  m_ballBlocked = false;
  m_release2D = m_ballPoints2D[0][0];
}

bool GameLayer_Cric::stepNewBall() {
  // The wait before the run-up: nothing else happens on these ticks, not even the drawing.
  if (m_newBallDelay > 0) {
    m_newBallDelay -= 1;
    return false;
  }
  if (isShotInfoVisible()) return false;
  m_bowlerFrameTimer -= 1;
  if (m_bowlerFrameTimer <= 0) {
    ++m_bowlerFrame;
    m_bowlerFrameTimer = 2;
    if (m_bowlerFrame == currentBowlerWaitCount()) {
      playMatchEffect("runup.mp3");
      SetLevelState(LS_DELIVERY);
      m_release2D = m_ballPoints2D[0][0];
      setKeeperFrame(0);
      showTapToPlay();
    }
  }
  return true;
}

// ---- Delivery, hit, missed, done ----------------------------------------------------------------------

void GameLayer_Cric::stepDelivery() {
  m_bowlerFrameTimer -= 1;
  if (m_bowlerFrameTimer <= 0 && m_bowlerFrame < currentBowlerFrameCount()) {
    ++m_bowlerFrame;
    m_bowlerFrameTimer = 2;
  }
}

void GameLayer_Cric::enterBallHit() { m_stateTimer = 40; }

void GameLayer_Cric::stepBallHit() {
  m_bowlerFrameTimer -= 1;
  if (m_bowlerFrameTimer <= 0 && m_bowlerFrame < currentBowlerFrameCount() - 1) {
    ++m_bowlerFrame;
    m_bowlerFrameTimer = 2;
  }
  --m_stateTimer;
  const BallOutcome ball = m_ballOutcome;
  if (m_stateTimer == 10 && ball.isBoundary()) showShotInfo(ball.runs == 4 ? SHOT_INFO_FOUR : SHOT_INFO_SIX);
  if (m_stateTimer < 1) {
    UpdateRunsBy(ball.runs);
    UpdateOver(ball);
    SetLevelState(LS_BALL_DONE);
  }
}

void GameLayer_Cric::enterBallMissed() {
  m_stateTimer = 50;
  if (m_ballOutcome.isWide()) showShotInfo(SHOT_INFO_WIDE);
}

void GameLayer_Cric::stepBallMissed() {
  --m_stateTimer;
  if (m_stateTimer < 1) {
    UpdateOver(m_ballOutcome);
    SetLevelState(LS_NEW_BALL);
  }
}

void GameLayer_Cric::enterBallDone() { m_stateTimer = 1; }

void GameLayer_Cric::stepBallDone() {
  --m_stateTimer;
  if (m_stateTimer >= 1) return;
  if (m_ballAnimShown) {
    // A four, six or out animation was shown for this ball: ten more ticks.
    m_ballAnimShown = false;
    m_stateTimer = 10;
    return;
  }
  if (m_curScore < m_target || gm()->playType == 1)
    SetLevelState(LS_NEW_BALL);
  else
    SetLevelState(LS_MATCH_WON);
}

void GameLayer_Cric::checkQuickPlayEnd() {
  if (gm()->playType == 1) return;
  if (m_levelState == LS_MATCH_WON || m_levelState == LS_MATCH_LOST || m_levelState == LS_START) return;
  if (m_curScore < m_target && m_numBalls == m_maxBalls)
    SetLevelState(LS_MATCH_LOST);
  else if (m_curScore > m_target)
    SetLevelState(LS_MATCH_WON);
}
