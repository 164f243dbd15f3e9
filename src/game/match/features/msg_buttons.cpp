// The buttons several message screens share, the HUD buttons, the back key of the match,
// leaving the match, the out-of-energy retry, the interstitial dismissal and the video-banner
// tap on a message screen.
#include <cstdio>
#include <string>

#include "engine/log.h"
#include "engine/menu.h"
#include "game/manager/game_manager.h"
#include "game/manager/greedy_game_sdk.h"
#include "game/manager/store_keys.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "engine/notification_center.h"
#include "game/assets/asset_names.h"
#include "game/match/features/msg_screens.h"
#include "game/match/game_layer_cric.h"
#include "game/match/game_layer_hud.h"
#include "game/menus/call_back_object.h"

namespace msg {

// An index outside 0 to 2 costs 0, the same as add-on 0 outside a tournament, so a zero price does
// not show that the index was valid.
int addOnPrice(int addon, bool tournament) {
  static constexpr int kTournament[3] = {500, 200, 1000};
  static constexpr int kQuickPlay[3] = {0, 100, 500};
  if (addon < 0 || addon > 2) return 0;
  return tournament ? kTournament[addon] : kQuickPlay[addon];
}

// The tournament is tested first, so its cost applies even if the friend flag is set as well.
int matchEnergyCost(GameManager& g) {
  if (g.playType == 1) return g.GET_ENERGY_PER_LIFE_TR();
  if (g.isChallengeWithFriend) return g.GET_ENERGY_PER_LIFE_CH();
  return g.GET_ENERGY_PER_LIFE_QP();
}

}  // namespace msg

namespace {

/// The common guard of every message-screen button: in the match and no overlay up.
bool buttonsLive(const GameLayer_Cric& layer) {
  return gm()->currentState == STATE_IN_GAME && !layer.isCoinPurchaseOn;
}

}  // namespace

// ---- Shared buttons --------------------------------------------------------------------------------

void GameLayer_Cric::cb_resume(engine::Ref*) {
  GameManager* g = gm();
  if (!buttonsLive(*this)) return;
  g->playEffect("click.mp3", false);
  // Read before removeMsgScreen, because the milestone test below must know which screen was
  // closed.
  const int screen = g->ingame_msg_state;
  if (g->isGreedyGameEnabled() && (screen == MSG_PAUSED || screen == MSG_OVER_UP))
    GreedyGameSDK::removeAdHead();
  // The wicket count doubles as the index of the current batsman. Outside 0 to 4 it would miss the
  // five entries, so the runs read as 0 and fail the test for 50 below.
  const int runs = (m_wicket >= 0 && m_wicket <= 4) ? myPlayScoreData[m_wicket].total_runs : 0;
  removeMsgScreen();
  // The upper bound keeps later milestones out: 54 runs ask for the advertisement, 102 do not.
  if (screen == MSG_MILESTONE && runs >= 50 && runs <= 60) {
    if (g->_showFullScreenAd("after_50_runs")) {
      // The match waits behind the advertisement; its dismissal resumes it.
      pause();
      // Stays 1 until resetUserdefault clears it, one second after the advertisement is dismissed.
      g->setIntegerForKey(keys::isAd_After_halfcentury.name, 1);
    }
  }
}

// Also the back key's way out of the scoreboard; unlike cb_resume it never asks for an
// advertisement.
void GameLayer_Cric::cb_resume_gameover(engine::Ref*) {
  GameManager* g = gm();
  if (!buttonsLive(*this)) return;
  g->playEffect("click.mp3", false);
  g->_hideFullScreenAd();
  removeMsgScreen();
}

void GameLayer_Cric::cb_menu(engine::Ref*) {
  GameManager* g = gm();
  if (!buttonsLive(*this)) return;
  g->playEffect("click.mp3", false);
  if (g->isGreedyGameEnabled() && g->ingame_msg_state == MSG_PAUSED) GreedyGameSDK::removeAdHead();
  removeMsgScreen();
  unscheduleUpdate();
  SwitchToOther(STATE_MAIN_MENU);
}

void GameLayer_Cric::cb_play_again(engine::Ref*) {
  GameManager* g = gm();
  if (!buttonsLive(*this)) return;
  g->playEffect("click.mp3", false);
  g->_flurryLogEvent(g->playType == 1 ? "BTN_PLAY_AGAIN_TOURNAMENT" : "BTN_PLAY_AGAIN_QUICKPLAY");
  // The new match is counted here because play again goes straight back into the game; cb_new_game
  // leads to the settings and counts nothing.
  g->updateMatchRecords(MR_MATCHES_STARTED, 1);
  removeMsgScreen();
  unscheduleUpdate();
  engine::log("SwitchStateGS_INGAME1");
  SwitchToOther(STATE_IN_GAME);
}

void GameLayer_Cric::cb_new_game(engine::Ref*) {
  GameManager* g = gm();
  if (!buttonsLive(*this)) return;
  g->playEffect("click.mp3", false);
  engine::log("the in game page is %d ", g->ingame_msg_state);
  unscheduleUpdate();
  if (isEnergyLessThanRequired()) {
    // The result screen stays under the out-of-energy layer.
    enableBubble(true);
    // Tells onOutOfEnergyRemoved what to repeat once energy is there: 0 is new game, 1 is replay,
    // -1 is nothing.
    m_energyRetryAction = 0;
    createOutOfEnergyLayer();
    return;
  }
  removeMsgScreen();
  SwitchToOther(STATE_GAME_SETTINGS);
}

// ---- HUD buttons -----------------------------------------------------------------------------------

void GameLayer_Cric::cb_replay(engine::Ref*) {
  GameManager* g = gm();
  if (!buttonsLive(*this) || m_shotInfoKind != SHOT_INFO_NONE) return;
  g->playEffect("click.mp3", false);
  if (isEnergyLessThanRequired()) {
    m_energyRetryAction = 1;
    addMsgScreen(MSG_OUT_OF_ENERGY);
  } else {
    addMsgScreen(MSG_RESTART);
  }
}

void GameLayer_Cric::cb_score(engine::Ref*) {
  GameManager* g = gm();
  if (!buttonsLive(*this) || m_shotInfoKind != SHOT_INFO_NONE) return;
  g->playEffect("click.mp3", false);
  addMsgScreen(MSG_SCOREBOARD);
}

void GameLayer_Cric::cb_pause(engine::Ref*) {
  ++pauseCount;  // every request, also those the guards turn away
  GameManager* g = gm();
  if (!buttonsLive(*this) || m_shotInfoKind != SHOT_INFO_NONE) return;
  g->playEffect("click.mp3", false);
  addMsgScreen(MSG_PAUSED);
}

// ---- Energy, leaving, advertisements -------------------------------------------------------------

bool GameLayer_Cric::isEnergyLessThanRequired() {
  GameManager* g = gm();
  // Having exactly the cost is enough: with a cost of 5, 5 passes and 4 does not.
  return g->getIntegerForKey(keys::GDS_TR_LIVES2V19) < msg::matchEnergyCost(*g);
}

void GameLayer_Cric::onOutOfEnergyRemoved(engine::Ref* object) {
  BaseLayer::onOutOfEnergyRemoved(object);
  GameManager* g = gm();
  engine::log("GM->ingame_msg_state %d ", g->ingame_msg_state);
  // A missing callback object counts as cancelled, so nothing is retried without a clear answer.
  const bool cancelled = !callBackObject || callBackObject->isCancelled;
  if (m_energyRetryAction == 1) {
    // Reset before the retry: cb_replay sets it to 1 again if energy is still short, and a later
    // reset would wipe that out.
    m_energyRetryAction = -1;
    // The replay path showed out-of-energy as a message screen. Left set, its state would make
    // showChallangeMsg go on ignoring taps.
    g->ingame_msg_state = 0;
    if (cancelled)
      resumeSchedulerAndActions();
    else
      cb_replay(nullptr);
  } else if (m_energyRetryAction == 0) {
    m_energyRetryAction = -1;
    // Here the state is kept, since the result screen stayed underneath; the retry runs only if
    // that screen is still the current one.
    if (!cancelled && g->ingame_msg_state == MSG_MATCH_OVER) cb_new_game(nullptr);
  }
}

void GameLayer_Cric::SwitchToOther(int state) {
  GameManager* g = gm();
  // The observer's callback holds this layer, so it goes before the switch; a late video answer
  // must not reach a match that is being left.
  engine::NotificationCenter::shared().removeObserver(this, "onIncentVideoPlayed");
  dropMatchSheets();
  g->SwitchState(state);
  // The advertisement is requested only on the way to the main menu, and the music stops only if
  // it is shown.
  if (state == STATE_MAIN_MENU && g->_showFullScreenAd("transition_from_game_to_mainmenu"))
    g->stopBackgroundMusic();
}

void GameLayer_Cric::onInterstitialDismiss(engine::Ref*) {
  // Ends the pause made in cb_resume, and comes first because the timer set next would not run on
  // a paused layer.
  resume();
  scheduleOnce([this](float dt) { resetUserdefault(dt); }, 1.0f, "resetUserdefault");
}

void GameLayer_Cric::resetUserdefault(float) {
  gm()->setIntegerForKey(keys::isAd_After_halfcentury.name, 0);
}

// ---- Input ----------------------------------------------------------------------------------------

bool GameLayer_Cric::tapOnMessageScreen(engine::Vec2 location) {
  engine::Node* screen = getChildByTag(hud::kMsgScreenTag);
  if (!screen || gm()->ingame_msg_state == 0) return false;
  // The video banner carries its banner number as user data.
  for (engine::Node* child : screen->getChildren()) {
    // User data is what marks a child as a banner. The number is stored in the pointer itself, so
    // a banner numbered 0 would look like null and be passed over.
    if (!child->getUserData() || !child->isVisible()) continue;
    // A bounding box is in the parent's coordinates, hence the tap is converted to the screen's
    // space and not the child's.
    if (!child->getBoundingBox().containsPoint(screen->convertToNodeSpace(location))) continue;
    const int banner = static_cast<int>(reinterpret_cast<intptr_t>(child->getUserData()));
    const std::string link = gm()->getStringForKey(keys::vb("link", banner), keys::kVbLinkDefault);
    if (!link.empty()) gm()->_openMyUrl(link);
    // The tap is used up even when the banner has no link, so the caller can tell it hit one.
    return true;
  }
  return false;
}

void GameLayer_Cric::onKeyReleased(engine::KeyCode code, engine::Event* event) {
  BaseLayer::onKeyReleased(code, event);
  if (code != engine::KeyCode::Back) return;
  if (isPopOn) return;
  GameManager* g = gm();
  // While a logged-in player's invite is pending the key does nothing; the invite flow clears the
  // flag when it ends.
  if (g->isFBEnabled() && g->getBoolForKey(keys::isFBLoggedIn) && g->isFBInviteInProgress) return;
  if (g->currentState != STATE_IN_GAME) return;
  g->_hideFullScreenAd();
  // An open wall takes the key before any message screen does, unless the out-of-energy layer is
  // up.
  if (g->isBee7Enabled() && g->getBoolForKey("isBee7WallVisible", false) &&
      !getChildByTag(kOutOfEnergyTag)) {
    g->_closeBee7OnBackButton();
    return;
  }
  // Each screen is sent to the handler of its own closing button, so that handler's guards still
  // apply. A state without a case, including 0 for no screen, goes to cb_pause.
  switch (g->ingame_msg_state) {
    case MSG_NB_REVIEW: backButtonOnNoBallReview(); break;
    case MSG_RESTART:
    case MSG_PAUSED:
    case MSG_OVER_UP: cb_resume(nullptr); break;
    case MSG_MATCH_OVER: cb_menu(nullptr); break;
    case MSG_MATCH_SETUP:
    case MSG_ADDONS:
    case MSG_MATCH_SETUP_ADDONS: cb_go(nullptr); break;
    case MSG_SCOREBOARD: cb_resume_gameover(nullptr); break;
    case MSG_EXTRA_WICKET: backButtonOnExtraWicket(); break;
    default: cb_pause(nullptr); break;
  }
}
