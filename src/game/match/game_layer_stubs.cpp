// First bodies of the match layer's operations that belong to the match flow and scoring,
// save and resume, the HUD and the message screens. They keep a match playable (balls are
// counted, overs end, screens freeze the tick) but do no more than that.
//
// For their owners: replace these bodies group by group, moving each group into its own file
// (game_layer_flow.cpp, game_layer_save.cpp, game_layer_hud.cpp, game_layer_msg.cpp,
// game_layer_results.cpp, ...) and deleting it here. The declarations and the member
// inventory are in game_layer_cric.h and match_core.h. The states that drive the ball
// (new ball, delivery, hit, missed, done) are built in game_layer_states.cpp; the entries and
// steps of the other states are here.
#include "engine/director.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "manager/game_manager.h"
#include "match/game_layer_cric.h"

namespace {
GameManager* gm() { return GameManager::sharedGameManager(); }
}  // namespace

// ==== Match flow and scoring =======================================================================

int GameLayer_Cric::UpdateOver() {
  // First body: counts the ball and ends the over at the sixth legal ball.
  if (m_shotType == kNoShot) return m_numBalls / 6;
  if (m_isWide) {
    UpdateRunsBy(-1);
  } else {
    ++m_numBalls;
    if (m_wicket >= 0 && m_wicket <= 4) ++myPlayScoreData[m_wicket].total_balls;
  }
  updateScore(false);
  if (m_numBalls % 6 == 0 && !m_isWide && m_levelState != LS_WICKET) m_overEndPending = true;
  return m_numBalls / 6;
}

void GameLayer_Cric::UpdateRunsBy(int runs) {
  // First body: no multiplier, no milestones.
  if (runs < 0) {
    m_wideRuns += -runs;
    runs = -runs;
  } else if (m_wicket >= 0 && m_wicket <= 4) {
    myPlayScoreData[m_wicket].total_runs += runs;
  }
  m_curScore += runs;
  runs_in_over += runs;
}

void GameLayer_Cric::updateScore(bool) { updateScoreLabels(); }
void GameLayer_Cric::afterWicket() {
  m_extraBallDelay = true;
  getNextBatsMan();
  resetBowlerPos();
  m_altFrames = false;
  if (m_numBalls % 6 == 0) m_overEndPending = true;
  SetLevelState(LS_NEW_BALL);
}
void GameLayer_Cric::checkForSpMoments(int) {}
void GameLayer_Cric::updatePlayerScore(int) {}
void GameLayer_Cric::getNextBatsMan() {
  // A left-handed batsman (odd wicket) is shown by mirroring the world layer.
  if (m_worldLayer) m_worldLayer->setScaleX(m_wicket % 2 == 1 ? -1.0f : 1.0f);
}

void GameLayer_Cric::enterMatchWon() { m_stateTimer = 10; }
void GameLayer_Cric::enterMatchLost() { m_stateTimer = 10; }
void GameLayer_Cric::enterOverEnd() {
  for (int i = 0; i < 6; ++i) runs_for_ball[i] = boundries_on_ball[i] = -1;
  m_overEndPending = false;
  m_sixCountInOver = m_fourCountInOver = 0;
  runs_in_over = 0;
  getNextBowler(true);
  m_stateTimer = 0;
}
void GameLayer_Cric::enterWicket() {
  playMatchEffect("wickethit.mp3");
  m_stateTimer = 70;
}
void GameLayer_Cric::stepMatchWon() {
  if (--m_stateTimer < 1) addMsgScreen(MSG_MATCH_WON);
}
void GameLayer_Cric::stepMatchLost() {
  if (--m_stateTimer < 1) addMsgScreen(MSG_MATCH_OVER);
}
void GameLayer_Cric::stepOverEnd() { SetLevelState(LS_NEW_BALL); }
void GameLayer_Cric::stepWicket() {
  --m_stateTimer;
  if (m_stateTimer == 68) UpdateOver();
  if (m_stateTimer < 1) {
    if (m_wicket < gm()->totalWickets)
      afterWicket();
    else
      SetLevelState(LS_MATCH_LOST);
  }
}

// ==== Save and resume ==============================================================================

void GameLayer_Cric::saveVariables() {}

void GameLayer_Cric::loadVariables() {
  // First body: the fresh values of a new match (no saved tournament is read).
  m_pathEnds = 0;
  m_overEndPending = false;
  m_ballBlocked = false;
  m_altFrames = m_revFrames = false;
  m_tickAccum = 0.031f;
  isCoinPurchaseOn = false;
  for (auto& p : myPlayScoreData) p = PlayScoreData{};
  m_sixCount = m_fourCount = m_sixCountInOver = m_fourCountInOver = 0;
  m_batsmanType = runs_in_over = m_curScore = m_wicket = m_numBalls = 0;
  m_extraRuns = m_wideRuns = m_minutsTaken = errorCount = index_nbr = 0;
  m_bolwer_index_fast = m_bolwer_index_slow = 0;
  myPowerup = Powerup{};
  isPWShownFirstTime = false;
  is100Done = is500Done = is1000Done = is2000Done = is5000Done = false;
  isExWDone = false;
  m_bowlerType = 2;
  cindex_batsman = gm()->GET_DEFAULT_COLOR_BATSMAN();
  cindex_bowler = gm()->GET_DEFAULT_COLOR_BOWLER();
  for (int i = 0; i < 6; ++i)
    runs_for_ball[i] = boundries_on_ball[i] = m_prevRunsForBall[i] = m_prevBoundries[i] = -1;
  m_nbrAvailable = true;
}

// ==== Observers and leaving the stage ===============================================================

void GameLayer_Cric::addObservers() {}
void GameLayer_Cric::removeObservers() {}
void GameLayer_Cric::onExit() { BaseLayer::onExit(); }

// ==== Features called from the match flow ============================================================

void GameLayer_Cric::initChallange() {}
void GameLayer_Cric::checkChallangePopup() {}
void GameLayer_Cric::showChallangeMsg(engine::Ref*) {}
void GameLayer_Cric::removeChallange() {}
void GameLayer_Cric::backButtonOnNoBallReview() {}
void GameLayer_Cric::onIsFBLoggedInStatusChange(engine::Ref*) {}
void GameLayer_Cric::fBLoginScreenRemoved(engine::Ref*) {}
