// Saving and resuming a tournament innings. The state is written to the user-default store at
// the safe points of the match flow (over end, a wicket with wickets left, the extra-wicket and
// no-ball-review flows) and read back, or reset to a new innings, before every match start.
//
// One save is one store transaction: the writes are flushed together as soon as the whole
// save is written, so a process killed at any moment leaves either the previous save or this
// one on disk, never a mixture.
#include <cstdio>
#include <string>

#include "engine/bounded.h"
#include "engine/store.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/game_layer_cric.h"
#include "game/match/side_table.h"

namespace {

// The batsman fields of the save, in key order.
struct BatsmanField {
  const char* name;
  int PlayScoreData::*member;
};
constexpr BatsmanField kBatsmanFields[] = {
    {"total_runs", &PlayScoreData::total_runs},   {"total6s", &PlayScoreData::total6s},
    {"total4s", &PlayScoreData::total4s},         {"total_balls", &PlayScoreData::total_balls},
    {"bonusTarget", &PlayScoreData::bonusTarget}, {"bonusRuns", &PlayScoreData::bonusRuns},
    {"bonusRuns_c", &PlayScoreData::bonusRuns_c},
};

// The innings members with an int key, and those with a bool key (one table for save and load,
// so the two can never disagree).
struct SavedInt {
  const keys::IntKey* key;
  int GameLayer_Cric::*member;
};
struct SavedBool {
  const keys::BoolKey* key;
  bool GameLayer_Cric::*member;
};

using L = GameLayer_Cric;

const SavedInt kSavedInts[] = {
    {&keys::GDS_m_sixCount, &L::m_sixCount},
    {&keys::GDS_m_fourCount, &L::m_fourCount},
    {&keys::GDS_m_sixCountInOver, &L::m_sixCountInOver},
    {&keys::GDS_m_fourCountInOver, &L::m_fourCountInOver},
    {&keys::GDS_m_batsmanType, &L::m_batsmanType},
    {&keys::GDS_runs_in_over, &L::runs_in_over},
    {&keys::GDS_m_curScore, &L::m_curScore},
    {&keys::GDS_m_wicket, &L::m_wicket},
    {&keys::GDS_m_numBalls, &L::m_numBalls},
    {&keys::GDS_m_bowlerType, &L::m_bowlerType},
    {&keys::GDS_m_extraRuns, &L::m_extraRuns},
    {&keys::GDS_m_wideRuns, &L::m_wideRuns},
    {&keys::GDS_m_minutsTaken, &L::m_minutsTaken},
    {&keys::GDS_errorCount, &L::errorCount},
    {&keys::GDS_index_nbr, &L::index_nbr},
    {&keys::GDS_m_overChecksDone, &L::m_overChecksDone},
    {&keys::GDS_m_bolwer_index_fast, &L::m_bolwer_index_fast},
    {&keys::GDS_m_bolwer_index_slow, &L::m_bolwer_index_slow},
    {&keys::GDS_cindex_batsman, &L::cindex_batsman},
    {&keys::GDS_cindex_bowler, &L::cindex_bowler},
};

const SavedBool kSavedBools[] = {
    {&keys::GDS_m_spinBowling, &L::m_spinBowling},
    {&keys::GDS_isExWDone, &L::isExWDone},
    {&keys::GDS_m_isRoundtheWicket, &L::m_isRoundtheWicket},
    {&keys::GDS_isPWShownFirstTime, &L::isPWShownFirstTime},
    {&keys::GDS_is100Done, &L::is100Done},
    {&keys::GDS_is500Done, &L::is500Done},
    {&keys::GDS_is1000Done, &L::is1000Done},
    {&keys::GDS_is2000Done, &L::is2000Done},
    {&keys::GDS_is5000Done, &L::is5000Done},
};

}  // namespace

void GameLayer_Cric::saveVariables() {
  GameManager* g = gm();
  g->saveAllMatchRecords();
  if (g->playType != 1) {
    engine::Store::shared().flush();
    return;
  }
  g->setTournamentFlagData(true);

  for (int b = 0; b < keys::kSavedBatsmen; ++b)
    for (const BatsmanField& f : kBatsmanFields)
      g->setIntegerForKey(keys::GDS_myPlayScoreData(b, f.name), myPlayScoreData[b].*f.member);
  for (const SavedInt& s : kSavedInts) g->setIntegerForKey(s.key->name, this->*s.member);
  for (const SavedBool& s : kSavedBools) g->setBoolForKey(s.key->name, this->*s.member);
  g->setIntegerForKey(keys::GDS_myPowerup_type.name, myPowerup.type);
  g->setIntegerForKey(keys::GDS_myPowerup_lastOver.name, myPowerup.lastOver);
  for (int i = 0; i < keys::kBallsPerOver; ++i) {
    g->setIntegerForKey(keys::GDS_runs_for_ball(i), runs_for_ball[i]);
    g->setIntegerForKey(keys::GDS_boundries_on_ball(i), boundries_on_ball[i]);
    g->setStringForKey(keys::GDS_lbl_ball_score(i), ballScoreText(i));
  }

  // The whole save in one commit.
  engine::Store::shared().flush();
}

void GameLayer_Cric::loadVariables() {
  GameManager* g = gm();

  // ---- 1, 2: clear the whole match state ----
  m_nbrAvailable = false;
  for (auto*& icon : m_addonIcons) icon = nullptr;
  m_powerUpIcon = nullptr;
  m_challengePanel = nullptr;
  m_challengeTargetLabel = nullptr;
  m_challengeBallsLabel = nullptr;
  m_challengeActive = false;
  if (g->getBoolForKey(keys::isHonorOn)) m_challengeAlert = nullptr;
  isCoinPurchaseOn = false;
  m_fbLoginScreen = nullptr;
  m_batsmanSwatch = m_bowlerSwatch = nullptr;
  m_batsmanSwatchFrame = m_bowlerSwatchFrame = nullptr;
  m_msgLabel = nullptr;
  m_nbrSkipItem = m_nbrResumeItem = m_nbrVideoItem = m_nbrCoinsItem = nullptr;
  m_nbrVideoText = m_nbrCoinsText = m_nbrDivider = nullptr;
  m_signalOut = m_signalNotOut = m_decisionPending = m_decisionSpinner = nullptr;
  m_umpireOut = m_umpireNotOut = m_honourBadge = m_nbrFootAnim = nullptr;
  m_fbInviteButton = nullptr;

  m_isWide = false;
  m_ballBlocked = false;
  m_ballRanOut = false;
  m_ballRuns = 0;
  m_ballOutcome = BallOutcome{};
  m_levelState = LS_START;
  m_stateTimer = 0;
  m_target = 0;
  m_maxBalls = 0;
  m_overEndPending = false;
  m_extraBallDelay = false;
  m_ballAnimShown = false;
  m_wicketSettled = false;
  m_dismissalUndone = false;
  m_nbrPhase = nbr::Phase::Offered;
  m_exWOwnedOffer = false;
  m_pathEnds = 0;
  m_altFrames = false;
  m_revFrames = false;
  m_tickAccum = 0.031f;
  for (int i = 0; i < 6; ++i) {
    std::snprintf(m_prevBallText[i], sizeof m_prevBallText[i], " ");
    lbl_ball_score[i] = nullptr;
    m_ballScoreText[i] = " ";
  }
  for (auto& bat : myPlayScoreData) bat = PlayScoreData{};

  if (g->playType == 1 && GameManager::IsTournamentSaved()) {
    // ---- 3: a saved tournament innings ----
    g->loadAllMatchRecords();
    for (int b = 0; b < keys::kSavedBatsmen; ++b)
      for (const BatsmanField& f : kBatsmanFields)
        // Bounded as they enter: an edited file must not start a total at the edge of the range.
        myPlayScoreData[b].*f.member =
            engine::clampInt(g->getIntegerForKey(keys::GDS_myPlayScoreData(b, f.name), 0),
                             -keys::kMaxInningsRuns, keys::kMaxInningsRuns);
    for (const SavedInt& s : kSavedInts) this->*s.member = g->getIntegerForKey(*s.key);
    for (const SavedBool& s : kSavedBools) this->*s.member = g->getBoolForKey(*s.key);
    myPowerup.type = g->getIntegerForKey(keys::GDS_myPowerup_type);
    myPowerup.lastOver = g->getIntegerForKey(keys::GDS_myPowerup_lastOver);
    for (int i = 0; i < keys::kBallsPerOver; ++i) {
      runs_for_ball[i] = engine::clampInt(g->getIntegerForKey(keys::GDS_runs_for_ball(i), 0), -1,
                                          keys::kMaxInningsRuns);
      boundries_on_ball[i] = engine::clampInt(g->getIntegerForKey(keys::GDS_boundries_on_ball(i), 0), -1,
                                              keys::kMaxInningsRuns);
      m_ballScoreText[i] = engine::boundedText(g->getStringForKey(keys::GDS_lbl_ball_score(i), " "), 32);
      m_prevRunsForBall[i] = m_prevBoundries[i] = -1;
    }
    // A damaged save must not index past the tables or leave the innings unplayable.
    if (m_wicket < 0 || m_wicket > 4) m_wicket = m_wicket < 0 ? 0 : 4;
    if (!sides::isValidSide(cindex_batsman)) cindex_batsman = g->GET_DEFAULT_COLOR_BATSMAN();
    if (!sides::isValidSide(cindex_bowler)) cindex_bowler = g->GET_DEFAULT_COLOR_BOWLER();
    if (m_bowlerType < 0 || m_bowlerType > 3) m_bowlerType = 2;
    m_bolwer_index_fast = m_bolwer_index_fast == 1 ? 1 : 0;
    if (m_bolwer_index_slow < 0 || m_bolwer_index_slow > 2) m_bolwer_index_slow = 0;
    // The match start moves the bowler of the current kind on by one, as for a new match
    // (getNextBowler(false)); step back once so the innings goes on with the saved bowler.
    if (m_bowlerType >= 2)
      m_bolwer_index_fast = 1 - m_bolwer_index_fast;
    else
      m_bolwer_index_slow = (m_bolwer_index_slow + 2) % 3;
  } else {
    // ---- 4: a new innings ----
    m_sixCount = m_fourCount = m_sixCountInOver = m_fourCountInOver = 0;
    m_batsmanType = 0;
    runs_in_over = 0;
    m_curScore = 0;
    m_wicket = 0;
    m_numBalls = 0;
    m_extraRuns = 0;
    m_wideRuns = 0;
    m_minutsTaken = 0;
    errorCount = 0;
    index_nbr = 0;
    m_overChecksDone = 0;
    m_bolwer_index_fast = 0;
    m_bolwer_index_slow = 0;
    myPowerup = Powerup{};
    isPWShownFirstTime = false;
    is100Done = is500Done = is1000Done = is2000Done = is5000Done = false;
    isExWDone = false;
    m_bowlerType = 2;
    m_spinBowling = false;
    m_isRoundtheWicket = false;
    cindex_batsman = g->GET_DEFAULT_COLOR_BATSMAN();
    cindex_bowler = g->GET_DEFAULT_COLOR_BOWLER();
    for (int i = 0; i < 6; ++i)
      runs_for_ball[i] = boundries_on_ball[i] = m_prevRunsForBall[i] = m_prevBoundries[i] = -1;
    // The in-memory records are the ones of the last launch's store until read back.
    g->loadAllMatchRecords();
  }

  // ---- 5: the review is on offer after every wicket of this match ----
  m_nbrAvailable = true;
}
