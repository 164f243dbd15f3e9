// The extra-wicket offer over the match (message screen 13) after the last wicket: an owned
// add-on's wicket back for nothing, or one for the price; declining ends the innings. Also the
// undoing of a dismissal that the offer and the review's NOT OUT share. The rules are
// extra_wicket.h's and dismissal_undo.h's.
#include <array>
#include <string>

#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/features/extra_wicket.h"
#include "game/match/features/msg_layout.h"
#include "game/match/game_layer_cric.h"
#include "game/text_format.h"

namespace {

constexpr int kAddOnExtraWicket = 2;
// Match record of completed overs.
constexpr int kRecordOvers = 1;
constexpr int kStanceFrame = 49;

bool buttonsLive(const GameLayer_Cric& layer) {
  return gm()->currentState == STATE_IN_GAME && !layer.isCoinPurchaseOn &&
         gm()->ingame_msg_state == MSG_EXTRA_WICKET;
}

}  // namespace

// ---- Undoing a dismissal ----------------------------------------------------------------------------

void GameLayer_Cric::undoDismissal(undo::Source source) {
  GameManager* g = gm();
  const undo::Plan plan = undo::planFor(m_numBalls, source);
  std::array<std::string, 6> shown;
  for (int i = 0; i < 6; ++i) shown[i] = ballScoreText(i);
  const std::array<std::string, 6> texts = undo::apply(*this, plan, shown);
  for (int i = 0; i < 6; ++i) setBallScoreText(i, texts[i]);
  // The over the undone ball completed goes on; it is counted when it really ends.
  if (plan.ballHadEndedOver) g->updateMatchRecords(kRecordOvers, -1);
  UpdateRunsBy(-1);
  updatePlayerScore(m_wicket);
  // After a review the next batsman's set-up follows (afterWicket); the over before an undone
  // first ball has been ended already.
  m_dismissalUndone = source == undo::Source::Review;
  m_extraBallDelay = false;
  saveVariables();
}

// ---- The offer ------------------------------------------------------------------------------------------

bool GameLayer_Cric::openExtraWicketOffer() {
  addMsgScreen(MSG_EXTRA_WICKET);
  return gm()->ingame_msg_state == MSG_EXTRA_WICKET;
}

void GameLayer_Cric::buildExtraWicketScreen(msg::Layout& lay) {
  GameManager* g = gm();
  const bool owned = g->getBoolForKey(keys::GDS_iSpend_isOn(kAddOnExtraWicket), keys::kAddOnDefaultOn);
  m_exWOwnedOffer = owned;
  if (owned) {
    // The owned add-on is spent by this offer, taken or not.
    g->setBoolForKey(keys::GDS_iSpend_isOn(kAddOnExtraWicket), false);
    if (m_addonIcons[kAddOnExtraWicket]) m_addonIcons[kAddOnExtraWicket]->setColor(engine::Color3B(80, 80, 80));
  }
  isExWDone = true;
  g->_flurryLogEvent("MSG_EXTRA_W_POPUP");
  g->_FlurryWithEventParam("INGAME", "EX_W", "EX_W_SHOWN");

  lay.standardPanel("EXTRA WICKET");
  engine::Sprite* icon = lay.sprite("icon_extra_w.png", 320, 600, 2);
  icon->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::ScaleTo::create(1.0f, 1.2f), engine::ScaleTo::create(1.0f, 1.0f))));
  m_msgLabel = lay.label(exw::offerText(owned), 30, engine::Color3B::WHITE, 320, 400, 3, 540);

  engine::MenuItem* resume = lay.button("RESUME", [this](engine::Ref* s) { cb_extra_w(s); }, 320, 95);
  engine::MenuItem* get = nullptr;
  engine::MenuItem* end = nullptr;
  lay.buttonPair("GET", [this](engine::Ref* s) { cb_buy_extra_w(s); }, "END GAME",
                 [this](engine::Ref* s) { cb_end_game(s); }, 95, &get, &end);
  resume->setVisible(owned);
  get->setVisible(!owned);
  end->setVisible(!owned);
}

// ---- Its buttons ------------------------------------------------------------------------------------------

void GameLayer_Cric::cb_extra_w(engine::Ref* sender) {
  if (!buttonsLive(*this)) return;
  undoDismissal(undo::Source::ExtraWicket);
  showStumps(true);
  resetBowlerPos();
  m_altFrames = false;
  m_revFrames = false;
  setBatsmanFrame(kStanceFrame);
  SetLevelState(LS_NEW_BALL);
  cb_resume(sender);
  removeChallange();
}

void GameLayer_Cric::cb_buy_extra_w(engine::Ref* sender) {
  GameManager* g = gm();
  if (!buttonsLive(*this)) return;
  // The click comes with what follows (RESUME's close, or the coin shop).
  if (!exw::canBuy(g->getMyVuduDarav())) {
    showNoCoinsPopup();
    return;
  }
  g->updateMyVuduDaravBy(this, -exw::kPrice);
  g->_FlurryWithEventParam("_ECONOMY", "_SPEND", formatText("EX_W_%d", exw::kPrice));
  updateCoinLabel();
  g->_FlurryWithEventParam("INGAME", "EX_W", "EX_W_BOUGHT");
  cb_extra_w(sender);
}

void GameLayer_Cric::cb_end_game(engine::Ref*) {
  GameManager* g = gm();
  if (!buttonsLive(*this)) return;
  g->playEffect("click.mp3", false);
  g->_FlurryWithEventParam("INGAME", "EX_W", "EX_W_CANCELLED");
  removeMsgScreen();
  g->setTournamentFlagData(false);
  SetLevelState(LS_MATCH_LOST);
}

void GameLayer_Cric::backButtonOnExtraWicket() {
  if (exw::backKeyAction(m_exWOwnedOffer) == exw::BackKey::TakeWicket)
    cb_extra_w(nullptr);
  else
    cb_end_game(nullptr);
}
