// The match layer: construction, the sheets it loads and drops, entry, the logic tick, the
// drawing order and the match start.
#include "game/match/game_layer_cric.h"

#include <algorithm>
#include <cstdio>

#include "game/assets/asset_names.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"

namespace {

// Seconds of match clock per logic tick.
constexpr float kTickSeconds = 0.031f;

}  // namespace

// ---- Building -------------------------------------------------------------------------------------

GameLayer_Cric* GameLayer_Cric::create() { return engine::createAutoreleased<GameLayer_Cric>(); }

GameLayer_Cric::GameLayer_Cric() {
  m_keeperHomeX = m_keeperHomeY = 0;
  m_release2D = Point2D{};
  m_camera.matrix.Identity();
  m_camera2.matrix.Identity();
  // Everything play can show is decoded now, at entry: a decode in play is a visible stall.
  GameManager::loadScreenPictures(assets::Screen::Match);
  loadMatchSheets();
  if (GameManager* g = GameManager::m_mySingleton) g->preloadMatchEffects();
  addObservers();
}

GameLayer_Cric::~GameLayer_Cric() {
  removeObservers();
  GameManager* g = GameManager::m_mySingleton;
  if (g && g->gameLayer == this) g->gameLayer = nullptr;
  // A new match (play again) loaded the same sheets before this one goes: they stay.
  if (g && g->gameLayer) return;
  dropMatchSheets();
}

void GameLayer_Cric::loadMatchSheets() {
  for (const std::string& sheet : assets::allSheets())
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(assets::sheetPlist(sheet),
                                                               assets::sheetTexture(sheet));
}

void GameLayer_Cric::dropMatchSheets() {
  for (const std::string& sheet : assets::allSheets()) {
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(assets::sheetPlist(sheet));
    engine::TextureCache::shared().removeTextureForKey(assets::sheetTexture(sheet));
  }
}

bool GameLayer_Cric::init() {
  if (!BaseLayer::init()) return false;
  GameManager* g = gm();
  g->isFBInviteInProgress = false;
  m_timingWindow = 3.0f;
  m_gravity = static_cast<int>(g->getScaledY(4124.0f));
  if (m_gravity <= FX(2300)) m_gravity = 2300;

  m_worldLayer = engine::Layer::create();
  m_innerLayer = engine::Layer::create();
  if (!m_worldLayer || !m_innerLayer) return false;
  addChild(m_worldLayer, 0);
  m_worldLayer->setPosition(engine::Vec2(0, (g->frameSize.width - 480) * -0.201f));
  m_worldLayer->addChild(m_innerLayer, 0);

  m_challengeActive = false;
  m_shotInfoKind = SHOT_INFO_NONE;
  initShotInfoLayer();
  m_minuteClock = 60.0f;

  // Energy: every match pays for itself, a resumed tournament match was paid already.
  if (g->playType == 0) {
    g->consumeTournamentEnergy(g->isChallengeWithFriend ? g->GET_ENERGY_PER_LIFE_CH()
                                                        : g->GET_ENERGY_PER_LIFE_QP());
  } else if (g->playType == 1 && !GameManager::IsTournamentSaved()) {
    g->consumeTournamentEnergy(g->GET_ENERGY_PER_LIFE_TR());
  }
  m_energyRetryAction = -1;
  if (g->isBee7Enabled()) {
    createBubble(false);
    enableBubble(false);
  }

  cb_start_game();
  return true;
}

// The base layers stop every observer of the layer and its touch and key listeners.
void GameLayer_Cric::onExit() { BaseLayer::onExit(); }

// ---- Hooks ------------------------------------------------------------------------------------------

bool GameLayer_Cric::isWorldMirrored() const {
  return m_worldLayer && m_worldLayer->getScaleX() < 0;
}

void GameLayer_Cric::playMatchEffect(const std::string& file) { gm()->playEffect(file, false); }

// ---- The logic tick ---------------------------------------------------------------------------------

void GameLayer_Cric::update(float dt) {
  GameManager* g = gm();
  if (g->ingame_msg_state != 0) return;
  // A wheel earned while another screen was up opens once that screen has gone.
  if (m_wheelPending) {
    m_wheelPending = false;
    openSpinWheel();
    if (g->ingame_msg_state != 0) return;
  }
  if (g->playType == 1) {
    m_minuteClock -= dt;
    if (m_minuteClock <= 0) {
      m_minuteClock = 60.0f;
      ++m_minutsTaken;
    }
  }
  m_tickAccum -= dt;
  if (m_tickAccum > 0) return;
  // Set, not added: a slow frame runs one tick and the game slows down instead of skipping.
  m_tickAccum = kTickSeconds;
  LogicTick();
}

void GameLayer_Cric::LogicTick() {
  ++m_ticksRun;
  if (!StepLevelState()) return;
  updateBallVisibility();
  StepBatsmanAnimation();
  if (m_levelState == LS_DELIVERY || m_levelState == LS_BALL_HIT || m_levelState == LS_BALL_MISSED) {
    AdvanceBall();
    if (m_levelState == LS_DELIVERY) checkTimingAndPassing();
  }
  checkQuickPlayEnd();
  Render();
}

void GameLayer_Cric::Render() {
  if (m_levelState != LS_START) placeBowler(std::min(m_bowlerFrame, currentBowlerFrameCount() - 1));
  const int step = std::clamp(m_ballStep, 0, kMaxPathPoints - 1);
  const bool batsmanFirst = m_trajectory[step].x < m_creaseX + ITOFX(5) || m_ballBlocked;
  if (batsmanFirst) {
    placeBatsman();
    placeBall();
  } else {
    placeBall();
    placeBatsman();
  }
  if (m_levelState == LS_BALL_MISSED && !checkBowled()) updateKeeper();
  updateBallMarker();
}

void GameLayer_Cric::HandleKeyPress() {}
void GameLayer_Cric::DrawShotMessage() {}
void GameLayer_Cric::DrawMatchResultMessage() {}
void GameLayer_Cric::ReleaseLevelImages() {}
void GameLayer_Cric::CleanLevel() { ReleaseLevelImages(); }
void GameLayer_Cric::CleanUp() { CleanLevel(); }
void GameLayer_Cric::ResumeGame() {}
void GameLayer_Cric::PauseGame() {}
void GameLayer_Cric::GameOver() {}

// ---- Match start --------------------------------------------------------------------------------------

void GameLayer_Cric::cb_start_game() {
  GameManager* g = gm();
  if (g->currentState != STATE_IN_GAME) return;
  loadVariables();
  g->playEffect("click.mp3", false);
  StartGame(0, false);
}

void GameLayer_Cric::StartGame(const int&, bool) {
  GameManager* g = gm();
  m_matchResumed = g->playType == 1 && GameManager::IsTournamentSaved();
  m_batAnimStep = 55;
  m_target = g->targetRuns;
  m_maxBalls = static_cast<uint16_t>(g->totalOvers * 6);
  if (m_innerLayer) m_innerLayer->setScale(2.2f);
  LoadLevelImages();

  SetPitchCorners();
  SetCamera(0);
  Find2DProjectionPoints(0);
  const float pitchTop = m_pitch ? pitchTopEdge() : g->frameSize.height * 0.4f;
  m_creaseX = ITOFX(static_cast<int>(g->getScaledY(1.15f * pitchTop)));
  getNextBatsMan();

  if (g->playType != 1) m_bowlerType = (randomNo() & 1u) ? 3 : 2;
  getNextBowler(false);

  SetLevelState(LS_NEW_BALL);
  PlaceFiguresAtMatchStart();

  // A power-up saved with the innings is still in force: its HUD icon comes back.
  if (m_matchResumed) showPowerUpIcon();
  if (g->playType == 1 && m_matchResumed)
    cb_go(nullptr);
  else if (g->playType == 1)
    addMsgScreen(MSG_ADDONS);
  else
    addMsgScreen(MSG_MATCH_SETUP_ADDONS);
}

void GameLayer_Cric::cb_go(engine::Ref*) {
  GameManager* g = gm();
  if (g->currentState != STATE_IN_GAME) return;
  const int screen = g->ingame_msg_state;
  if (screen != 0 && screen != MSG_MATCH_SETUP && screen != MSG_ADDONS &&
      screen != MSG_MATCH_SETUP_ADDONS)
    return;
  removeMsgScreen();
  if (!m_matchResumed) {
    cindex_batsman = m_batsmanColorChoice;
    cindex_bowler = m_bowlerColorChoice;
  }
  tintKits(cindex_batsman, cindex_bowler);
  updatePlayerScore(m_wicket);

  const char* playType = g->playType == 1 ? (m_matchResumed ? "TOURNAMENT_RESUME" : "TOURNAMENT_NEW")
                         : g->isChallengeWithFriend ? "CHALLENGE_FRIENDS"
                                                    : "QUICK_PLAY";
  g->_FlurryWithEventParam("ACTUAL_INGAME", "PLAY_TYPE", playType);
  char teams[128];
  std::snprintf(teams, sizeof teams, "%s VS %s", assets::sideFlag(cindex_batsman).c_str(),
                assets::sideFlag(cindex_bowler).c_str());
  g->_FlurryWithEventParam("INGAME", "TEAMS", teams);

  static const char* const kUsedEvents[keys::kAddOnCount] = {"USED_NOADS", "USED_15X", "USED_EX_W"};
  int shown = 0;
  for (int k = 0; k < keys::kAddOnCount; ++k) {
    const int owned = g->getIntegerForKey(keys::GDS_iSpend(k), keys::kAddOnDefaultCount);
    const bool on = g->getBoolForKey(keys::GDS_iSpend_isOn(k), keys::kAddOnDefaultOn);
    // Read once here: scoring, the wheel and the challenges go by what the match started with.
    if (k == ADDON_RUNS_15X) m_runsAddOnOn = on;
    if (!on || owned <= 0) continue;
    g->setIntegerForKey(keys::GDS_iSpend(k), owned - 1);
    g->_flurryLogEvent(kUsedEvents[k]);
    showAddonIcon(k, shown++);
  }
  scheduleUpdate();
}
