// The match flow around the ball: the won and lost states, the over end, the wicket and what
// follows it (the no-ball review, the next batsman, the extra-wicket offer or the end of the
// innings), and the batsman who comes in.
#include <cstring>

#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/game_layer_cric.h"

namespace {

// The batsman's stance frame.
constexpr int kStanceFrame = 49;

}  // namespace

// ---- Result states ----------------------------------------------------------------------------------------

void GameLayer_Cric::enterMatchWon() {
  m_stateTimer = 10;
  // The innings is over: its records reach the store now, not only at the next over's save.
  gm()->saveAllMatchRecords();
}

void GameLayer_Cric::enterMatchLost() {
  m_stateTimer = 10;
  gm()->saveAllMatchRecords();
}

void GameLayer_Cric::stepMatchWon() {
  if (--m_stateTimer < 1) addMsgScreen(MSG_MATCH_WON);
}

void GameLayer_Cric::stepMatchLost() {
  if (--m_stateTimer < 1) addMsgScreen(MSG_MATCH_OVER);
}

// ---- Over end -------------------------------------------------------------------------------------------------

void GameLayer_Cric::enterOverEnd() {
  GameManager* g = gm();
  // The over is being ended now; left set, every new ball would come straight back here.
  m_overEndPending = false;
  for (int i = 0; i < 6; ++i) runs_for_ball[i] = boundries_on_ball[i] = -1;
  if (g->playType != 1 && m_curScore < m_target && m_numBalls >= m_maxBalls) {
    SetLevelState(LS_MATCH_LOST);
    return;
  }
  // The summary reads this over's runs before they are reset below.
  addMsgScreen(MSG_OVER_UP);
  clearBallScoreTexts();
  m_sixCountInOver = 0;
  m_fourCountInOver = 0;
  runs_in_over = 0;
  getNextBowler(true);
  m_stateTimer = 0;
  saveVariables();
}

void GameLayer_Cric::stepOverEnd() { SetLevelState(LS_NEW_BALL); }

// ---- Wicket ---------------------------------------------------------------------------------------------------

void GameLayer_Cric::enterWicket() {
  playMatchEffect("wickethit.mp3");
  m_stateTimer = 70;
  m_wicketSettled = false;
}

void GameLayer_Cric::stepWicket() {
  GameManager* g = gm();
  --m_stateTimer;
  if (m_stateTimer == 68) {
    showShotInfo(SHOT_INFO_OUT);
    UpdateOver(m_ballOutcome);
    if (m_wicket < g->totalWickets) {
      if (m_numBalls % 6 == 0) {
        // The wicket ended the over: keep its indicator (a no-ball review may give it back).
        for (int i = 0; i < 6; ++i) {
          m_prevRunsForBall[i] = runs_for_ball[i];
          m_prevBoundries[i] = boundries_on_ball[i];
          const std::string text = ballScoreText(i);
          std::memset(m_prevBallText[i], 0, sizeof m_prevBallText[i]);
          std::strncpy(m_prevBallText[i], text.c_str(), sizeof m_prevBallText[i] - 1);
          runs_for_ball[i] = boundries_on_ball[i] = -1;
        }
        clearBallScoreTexts();
      }
      saveVariables();
    } else {
      g->setTournamentFlagData(false);
    }
  }
  if (m_stateTimer < 1 && !m_wicketSettled) {
    // The out panel goes without going on with the wicket a second time.
    m_shotInfoKind = SHOT_INFO_NONE;
    hideShotInfo2();
    continueAfterWicket();
  }
}

void GameLayer_Cric::continueAfterWicket() {
  if (m_wicketSettled) return;
  m_wicketSettled = true;
  GameManager* g = gm();
  if (m_wicket < g->totalWickets) {
    if (m_nbrAvailable && openNoBallReview()) return;
    afterWicket();
    return;
  }
  const bool extraWicketOn = g->getBoolForKey(keys::GDS_iSpend_isOn(ADDON_EXTRA_WICKET), keys::kAddOnDefaultOn);
  if ((!isExWDone || extraWicketOn) && openExtraWicketOffer()) return;
  g->setTournamentFlagData(false);
  SetLevelState(LS_MATCH_LOST);
}

void GameLayer_Cric::afterWicket() {
  GameManager* g = gm();
  m_extraBallDelay = true;
  getNextBatsMan();
  showStumps(true);
  resetBowlerPos();
  m_altFrames = false;
  setBatsmanFrame(kStanceFrame);
  setBatsmanPos(engine::Vec2(static_cast<float>(m_batsman2D.x),
                             g->frameSize.height - (static_cast<float>(m_batsman2D.y) - g->getScaledY(35))));
  // A NOT OUT on an over's first ball takes the count back to an over that was ended already.
  if (m_numBalls % 6 == 0 && !m_dismissalUndone) m_overEndPending = true;
  m_dismissalUndone = false;
  SetLevelState(LS_NEW_BALL);
}

void GameLayer_Cric::getNextBatsMan() {
  // A left-handed batsman (odd wicket) is shown by mirroring the world layer.
  if (m_worldLayer) m_worldLayer->setScaleX(m_wicket % 2 == 1 ? -1.0f : 1.0f);
}
