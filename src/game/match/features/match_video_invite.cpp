// The match layer's rewarded video and social invite: the host's answers that end in the
// review's free decision (or, with the coin shop up, in the video's coins), the invite's
// thank-you popup, and the observers the match keeps for them.
//
// While a message screen is up the match layer's own timers and actions are frozen, so what
// must follow a host answer during the review (the video's reward half a second later, the
// invite popup) runs on the screen layer, which keeps running; with no screen up it runs on
// the layer.
#include <cstdlib>
#include <string>

#include "engine/actions_instant.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/text_object.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/game_layer_cric.h"
#include "game/match/game_layer_hud.h"
#include "game/menus/popup_layer.h"

namespace {

constexpr const char* kNoteVideo = "onIncentVideoPlayed";
constexpr const char* kNoteInvite = "onFBInviteResponse";
constexpr int kInvitePopupTag = 95127;
constexpr int kPopupZ = 400;

/// The node that keeps running while the match waits under a message screen.
engine::Node* runningNode(GameLayer_Cric& layer) {
  if (engine::Node* screen = layer.getChildByTag(hud::kMsgScreenTag)) return screen;
  return &layer;
}

/// Invites sent, from the host's text (anything but a number reads as none).
int invitesIn(engine::Ref* payload) {
  auto* text = dynamic_cast<engine::TextObject*>(payload);
  if (!text) return 0;
  const char* s = text->getText().c_str();
  char* end = nullptr;
  const long n = std::strtol(s, &end, 10);
  if (end == s || n < 0) return 0;
  return n > 1000000 ? 1000000 : static_cast<int>(n);
}

}  // namespace

// ---- Observers ------------------------------------------------------------------------------------------

void GameLayer_Cric::addObservers() {
  engine::NotificationCenter::shared().addObserver(
      this, [this](engine::Ref* o) { onIncentVideoPlayed(o); }, kNoteVideo);
}

void GameLayer_Cric::removeObservers() {
  engine::NotificationCenter& nc = engine::NotificationCenter::shared();
  nc.removeObserver(this, kNoteVideo);
  // Removed whatever the log-in now says: it may have changed since screen 12 observed it,
  // and an observer left behind would outlive the layer.
  nc.removeObserver(this, kNoteInvite);
}

// ---- Rewarded video -----------------------------------------------------------------------------------

void GameLayer_Cric::onIncentVideoPlayed(engine::Ref*) {
  engine::Director& director = engine::Director::shared();
  if (director.isPaused()) {
    director.resume();
    director.startAnimation();
    resumeSchedulerAndActions();
  }
  runningNode(*this)->scheduleOnce([this](float dt) { updateVideoWatched(dt); }, 0.5f, "updateVideoWatched");
}

void GameLayer_Cric::updateVideoWatched(float) {
  GameManager* g = gm();
  if (isCoinPurchaseOn) {
    g->updateMyVuduDaravBy(this, g->getIntegerForKey(keys::CoinsOnVideoWatch));
    updateCoinLabel();
  } else if (g->ingame_msg_state == MSG_NB_REVIEW) {
    nb_review_vid();
  }
}

// ---- Social invite --------------------------------------------------------------------------------------

void GameLayer_Cric::fbInvite(engine::Ref*) {
  GameManager* g = gm();
  if (g->currentState != STATE_IN_GAME || isCoinPurchaseOn) return;
  g->playEffect("click.mp3", false);
  if (g->_checkNetworkWithMsg(true) && g->isFBEnabled() && !g->isFBInviteInProgress) {
    g->isFBInviteInProgress = true;
    g->_fbSendGameRequestButtonPressed();
  } else if (!g->_checkNetworkWithMsg(true)) {
    g->isFBInviteInProgress = false;
  }
}

void GameLayer_Cric::onFBInviteResponse(engine::Ref* payload) {
  GameManager* g = gm();
  const int n = invitesIn(payload);
  engine::log("FB OutOfEnergy::onFBInviteResponse numberOfInvtesSent %d ", n);
  g->_FlurryWithEventParam("FB_INVITE", "SENT_COUNT_NO_BALL", std::to_string(n));
  if (n < 1) {
    g->isFBInviteInProgress = false;
    return;
  }
  runningNode(*this)->runAction(engine::CallFunc::create([this, n] { showFBInviteResponsePopup(this, n); }));
}

void GameLayer_Cric::showFBInviteResponsePopup(engine::Ref*, int invites) {
  GameManager* g = gm();
  if (isCoinPurchaseOn) return;
  const std::string text = g->getStringForKey(invites > 1 ? keys::fb_invite_response_str_multiple
                                                          : keys::fb_invite_response_str_single);
  PopupLayer* popup = PopupLayer::createInformation(text, this, &GameLayer_Cric::fbInviteButtonClicked);
  if (!popup) return;
  addChild(popup, kPopupZ, kInvitePopupTag);
  isCoinPurchaseOn = true;
}

void GameLayer_Cric::fbInviteButtonClicked(engine::Node* button) {
  GameManager* g = gm();
  const int tag = button ? button->getTag() : -1;
  engine::log("mytouch tag: %d", tag);
  if (tag != 0) return;
  setKeypadEnabled(true);
  setTouchEnabled(true);
  g->playEffect("click.mp3", false);
  isCoinPurchaseOn = false;
  g->isFBInviteInProgress = false;
  // The invite earns the same free review as a watched video.
  nb_review_vid();
}
