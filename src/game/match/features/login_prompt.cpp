// The match layer's side of the social login: the prompt laid over a result screen when it
// is due this launch, the host's answer (store the log-in, pay the reward, say so in an
// information pop-up) and the prompt's close.
//
// The host may answer the login before the prompt has finished closing (it closes 0.1 s
// after the request). The pop-up then waits for the close instead of being dropped, so a
// player who logs in always sees that the reward was claimed.
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/text_object.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/game_layer_cric.h"
#include "game/menus/fb_login_screen.h"
#include "game/menus/popup_layer.h"

namespace {

engine::NotificationCenter& notes() { return engine::NotificationCenter::shared(); }

constexpr const char* kNoteLoginStatus = "isFBLoggedInStatus";
constexpr const char* kNoteLoginScreenRemoved = "FBLoginScreenRemoved";

}  // namespace

void GameLayer_Cric::showFBLoginPromptIfDue() {
  GameManager* g = gm();
  if (!g->isFBEnabled() || g->getBoolForKey(keys::FB_SHOW_BUTTON_IN_SETTINGS) ||
      !g->showFBLoginPromptDue || m_fbLoginScreen)
    return;
  engine::log("FB GameCriclayer add msg screen INSIDE PROBABILITY ");
  setKeypadEnabled(false);
  setTouchEnabled(false);
  notes().addObserver(this, [this](engine::Ref* o) { onIsFBLoggedInStatusChange(o); },
                      kNoteLoginStatus);
  notes().addObserver(this, [this](engine::Ref* o) { fBLoginScreenRemoved(o); },
                      kNoteLoginScreenRemoved);
  isCoinPurchaseOn = true;
  FBLoginScreen* prompt = engine::createAutoreleased<FBLoginScreen>();
  if (!prompt) {
    // Nothing is laid over the result: its buttons must work.
    fBLoginScreenRemoved(nullptr);
    return;
  }
  m_fbLoginScreen = prompt;
  addChild(prompt, kFBLoginScreenZ);
  std::string mode;
  if (g->playType == 1)
    mode = "TOURNAMENT";
  else if (g->playType == 0)
    mode = g->isChallengeWithFriend ? "VERSUS" : "QUICK_PLAY";
  g->_FlurryWithEventParam("FB_LOGIN", "EVENT", "POPUP_" + mode);
}

void GameLayer_Cric::onIsFBLoggedInStatusChange(engine::Ref* object) {
  GameManager* g = gm();
  auto* text = dynamic_cast<engine::TextObject*>(object);
  const bool loggedIn = !(text && text->getText() == "false");
  g->setBoolForKey(keys::isFBLoggedIn.name, loggedIn);
  if (!loggedIn) return;
  g->_FlurryWithEventParam("FB_LOGIN", "EVENT", "INGAME_LOGIN_SUCCESS");
  g->updateCoinsAndPowerUp(this);
  if (m_fbLoginScreen)
    m_loginResponsePending = true;
  else
    showFBLoginResponse();
  callUpdateCoinsLabel(0.1f);
}

void GameLayer_Cric::showFBLoginResponse() {
  GameManager* g = gm();
  if (g->currentState != STATE_IN_GAME || isCoinPurchaseOn) return;
  m_loginResponsePending = false;
  enableBubbleTouch(false);
  PopupLayer* popup = PopupLayer::createInformation("Login successful and \n rewards claimed.", this,
                                                    &GameLayer_Cric::fbResponseButtonClick);
  if (!popup) return;
  addChild(popup, kLoginResponsePopupZ, kLoginResponsePopupTag);
  isCoinPurchaseOn = true;
}

void GameLayer_Cric::fbResponseButtonClick(engine::Node* button) {
  const int tag = button ? button->getTag() : -1;
  engine::log("mytouch tag: %d", tag);
  if (tag != 0) return;
  enableBubbleTouch(true);
  setKeypadEnabled(true);
  setTouchEnabled(true);
  gm()->playEffect("click.mp3", false);
  isCoinPurchaseOn = false;
}

void GameLayer_Cric::fBLoginScreenRemoved(engine::Ref*) {
  setKeypadEnabled(true);
  setTouchEnabled(true);
  isCoinPurchaseOn = false;
  m_fbLoginScreen = nullptr;
  if (m_loginResponsePending) showFBLoginResponse();
}
