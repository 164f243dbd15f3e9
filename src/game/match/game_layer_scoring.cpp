// Scoring of the innings: counting balls and overs, crediting runs (with the 1.5x multiplier),
// the timing window that narrows after scoring, the batsmen's figures, run milestones and
// their rewards, the ball-by-ball indicator and the end-of-over checks (1.5x add-on expiry,
// the special moment that opens the spin wheel, the end of a power-up).
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/label.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/features/spin_wheel.h"
#include "game/match/game_layer_cric.h"
#include "game/match/run_credit.h"
#include "game/match/side_table.h"

namespace {

// Innings bands counted by records 8..12, smallest first.
constexpr int kBandRuns[5] = {100, 500, 1000, 2000, 5000};

// Milestone rewards: threshold, percent of it paid, and the extra event of the row.
struct Milestone {
  int threshold;
  int percent;
  const char* event;
};
constexpr Milestone kMilestones[] = {
    {50, 20, nullptr},
    {100, 35, nullptr},
    {200, 45, "SINGLE_PLAYER_RUNS_200"},
    {500, 50, "SINGLE_PLAYER_RUNS_500"},
    {1000, 55, "SINGLE_PLAYER_RUNS_1000"},
    {2000, 60, "SINGLE_PLAYER_RUNS_2000"},
    {5000, 70, "SINGLE_PLAYER_RUNS_5000"},
};

}  // namespace

// ---- Indicator texts --------------------------------------------------------------------------------

void GameLayer_Cric::setBallScoreText(int slot, const std::string& text) {
  if (slot < 0 || slot >= 6) return;
  m_ballScoreText[slot] = text;
  if (lbl_ball_score[slot]) lbl_ball_score[slot]->setString(text);
}

std::string GameLayer_Cric::ballScoreText(int slot) const {
  if (slot < 0 || slot >= 6) return std::string();
  return lbl_ball_score[slot] ? lbl_ball_score[slot]->getString() : m_ballScoreText[slot];
}

void GameLayer_Cric::clearBallScoreTexts() {
  for (int i = 0; i < 6; ++i) setBallScoreText(i, " ");
}

// ---- Balls and overs ----------------------------------------------------------------------------------

int GameLayer_Cric::UpdateOver() { return UpdateOver(m_ballOutcome); }

int GameLayer_Cric::UpdateOver(const BallOutcome& ball) {
  GameManager* g = gm();
  // No shot was ever settled for this ball: it was never bowled as far as the score goes.
  if (m_shotType == kNoShot) return m_numBalls / 6;
  if (ball.isWide()) {
    UpdateRunsBy(-1);
  } else {
    ++m_numBalls;
    countChallengeBall();
    // Record 1 counts completed overs (its best is record 7).
    if (m_numBalls % 6 == 0) g->updateMatchRecords(MR_OVERS, 1);
    if (m_wicket >= 0 && m_wicket <= 4) ++myPlayScoreData[m_wicket].total_balls;
  }
  updateScore(ball);
  if (m_numBalls % 6 == 0 && !ball.isWide() && m_levelState != LS_WICKET) m_overEndPending = true;
  return m_numBalls / 6;
}

// ---- Runs ---------------------------------------------------------------------------------------------

int GameLayer_Cric::creditedRuns(int runs) const {
  return scoring::creditedRuns(runs, m_runsAddOnOn, myPowerup.type);
}

void GameLayer_Cric::UpdateRunsBy(int runs) {
  GameManager* g = gm();
  int credited = 0;
  if (runs < 0) {
    // A wide (or a no-ball): extra runs to the team, nothing to the batsman.
    m_wideRuns += -runs;
    credited = -runs;
  } else {
    credited = creditedRuns(runs);

    switch (credited) {
      case 0: m_timingWindow = 3.0f; break;
      case 2: m_timingWindow = 2.5f; break;
      case 3: m_timingWindow = 2.0f; break;
      case 4: m_timingWindow = 1.5f; break;
      case 6: m_timingWindow = 1.0f; break;
      default: break;  // multiplied values (9, ...) leave the window as it is
    }

    if (m_wicket >= 0 && m_wicket <= 4) {
      PlayScoreData& bat = myPlayScoreData[m_wicket];
      bat.total_runs += credited;
      const int best = g->getMatchRecords(MR_BEST_INNINGS);
      if (bat.total_runs > best) g->updateMatchRecords(MR_BEST_INNINGS, bat.total_runs - best);
      if (myPowerup.type == POWERUP_NONE) {
        if (credited == 4 || credited == 6)
          bat.m_boundaryRun += credited;
        else
          bat.m_boundaryRun = 0;
      }
      if (credited == 6) ++bat.total6s;
      if (credited == 4) ++bat.total4s;
      countMilestones(bat);
    }

    countChallengeRuns(runs, credited);
  }

  g->updateMatchRecords(MR_RUNS, credited);
  m_curScore += credited;
  runs_in_over += credited;
}

void GameLayer_Cric::countMilestones(PlayScoreData& bat) {
  GameManager* g = gm();
  bool* const bandDone[5] = {&is100Done, &is500Done, &is1000Done, &is2000Done, &is5000Done};

  // Innings by band: only the highest band passed is looked at, one band per call.
  for (int band = 4; band >= 0; --band) {
    if (bat.total_runs < kBandRuns[band]) continue;
    if (!*bandDone[band]) {
      *bandDone[band] = true;
      g->updateMatchRecords(MR_BAND_100 + band, 1);
      // The innings moves up from the band below (which it was counted in, if at all).
      if (band > 0 && *bandDone[band - 1]) g->updateMatchRecords(MR_BAND_100 + band - 1, -1);
    }
    break;
  }

  // Rewards: every threshold reached pays once per batsman and innings; one card per ball.
  bool paid = false;
  for (const Milestone& m : kMilestones) {
    const int reward = m.threshold * m.percent / 100;
    if (bat.total_runs < m.threshold || bat.bonusRuns_c >= reward) continue;
    if (m.event) g->_flurryLogEvent(m.event);
    bat.bonusRuns_c = reward;
    bat.bonusRuns += reward;
    g->updateMyVuduDaravBy(this, reward);
    char value[48];
    std::snprintf(value, sizeof value, "INGAME_SCORING_%d", reward);
    g->_FlurryWithEventParam("_ECONOMY", "_EARN", value);
    paid = true;
  }
  if (paid) addMsgScreen(MSG_MILESTONE);
}

// ---- Score display and the ball indicator --------------------------------------------------------------

void GameLayer_Cric::updateScore(bool) { updateScore(m_ballOutcome); }

void GameLayer_Cric::updateScore(const BallOutcome& ball) {
  updateScoreLabels();
  if (m_wicket >= 0 && m_wicket <= 4) updatePlayerScore(m_wicket);

  const int slot = ball.isWide() ? m_numBalls % 6 : std::max(m_numBalls - 1, 0) % 6;
  if (runs_for_ball[slot] == -1) runs_for_ball[slot] = 0;
  if (boundries_on_ball[slot] == -1) boundries_on_ball[slot] = 0;
  if (ball.isWide()) {
    runs_for_ball[slot] += 1;
    setBallScoreText(slot, "Wd");
  } else if (ball.isWicket()) {
    setBallScoreText(slot, "W");
  } else {
    runs_for_ball[slot] += ball.runs;
    char text[16];
    std::snprintf(text, sizeof text, "%d", runs_for_ball[slot]);
    setBallScoreText(slot, text);
    if (ball.isBoundary()) boundries_on_ball[slot] += ball.runs;
  }

  checkChallangePopup();

  // The end-of-over checks run once per over, on the legal ball that completes it. (A wide
  // after the fifth ball also lands in the sixth slot; the over is not over then.)
  if (slot == 5 && !ball.isWide() && m_numBalls > 0 && m_numBalls % 6 == 0) endOfOverChecks();
}

void GameLayer_Cric::endOfOverChecks() {
  GameManager* g = gm();
  const int overs = m_numBalls / 6;
  // Once per over: an over whose sixth ball was undone had them when that ball was counted.
  if (overs <= m_overChecksDone) return;
  m_overChecksDone = overs;

  // The 1.5x add-on covers the first three overs.
  if (m_runsAddOnOn && overs > 2) {
    m_runsAddOnOn = false;
    g->setBoolForKey(keys::GDS_iSpend_isOn(ADDON_RUNS_15X), false);
    if (m_addonIcons[ADDON_RUNS_15X]) m_addonIcons[ADDON_RUNS_15X]->setColor(engine::Color3B(80, 80, 80));
  }

  if (!isPWShownFirstTime) {
    checkForSpMoments(0);
    return;
  }
  if (myPowerup.type == POWERUP_NONE) {
    if (overs - myPowerup.lastOver > 4) checkForSpMoments(0);
    return;
  }
  // A power-up granted at the end of one over is in force for exactly the next one.
  myPowerup.lastOver = overs;
  myPowerup.type = POWERUP_NONE;
  if (m_powerUpIcon) {
    m_powerUpIcon->removeFromParent();
    m_powerUpIcon = nullptr;
  }
}

void GameLayer_Cric::checkForSpMoments(int) {
  GameManager* g = gm();
  if (g->isChallengeWithFriend || m_runsAddOnOn) return;

  if (spinwheel::isSpecialOver(boundries_on_ball)) {
    isPWShownFirstTime = true;
    openSpinWheel();
  }
}

void GameLayer_Cric::updatePlayerScore(int i) {
  if (i < 0 || i > 4 || !m_playerScoreLabel) return;
  m_playerScoreLabel->setString(playerScoreText(i));
}

std::string GameLayer_Cric::playerScoreText(int i) const {
  if (i < 0 || i > 4) return std::string();
  const PlayScoreData& bat = myPlayScoreData[i];
  const std::string name = sides::batsmanName(cindex_batsman, i);
  char text[96];
  std::snprintf(text, sizeof text, "%s: %d(%d)", name.c_str(), bat.total_runs, bat.total_balls);
  return text;
}
