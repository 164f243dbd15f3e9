// The add-on items of the set-up screens (14 and 17) and the match's way to the coin shop when
// the player is short of VuduDarav for one.
#include <cstdio>
#include <string>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/features/msg_screens.h"
#include "game/match/game_layer_cric.h"

namespace {


}  // namespace

// A tap on an add-on either buys it or, once one is held, flips its selection. The item's tag is
// the add-on index, and it goes into the store keys, so it is range-checked before any key is
// built. Icon, tick and price label are looked up by child tag and may be absent.
void GameLayer_Cric::cb_addon(engine::Ref* sender) {
  GameManager* g = gm();
  if (g->currentState != STATE_IN_GAME || isCoinPurchaseOn) return;
  auto* item = dynamic_cast<engine::MenuItem*>(sender);
  if (!item) return;
  g->playEffect("click.mp3", false);
  const int i = item->getTag();
  if (i < 0 || i >= keys::kAddOnCount) return;
  auto* icon = dynamic_cast<engine::Sprite*>(item->getChildByTag(hud::kAddOnIconTag));
  engine::Node* tick = item->getChildByTag(hud::kAddOnTickTag);
  auto* label = dynamic_cast<engine::Label*>(item->getChildByTag(hud::kAddOnPriceTag));

  // Below one held, the tap is a purchase; otherwise the code falls through to the toggle at the
  // end, which costs nothing.
  if (g->getIntegerForKey(keys::GDS_iSpend(i), keys::kAddOnDefaultCount) < 1) {
    int price = 0;
    if (g->playType == 1)
      price = msg::addOnPrice(i, true);
    else if (g->ingame_msg_state == MSG_MATCH_SETUP_ADDONS)
      price = msg::addOnPrice(i, false);
    // A balance equal to the price is enough. The return comes before anything is charged or
    // stored, so a refused purchase leaves the add-on as it was.
    if (g->getMyVuduDarav() < price) {
      showNoCoinsPopup();
      return;
    }
    g->updateMyVuduDaravBy(this, -price);
    char value[48];
    std::snprintf(value, sizeof value, "ADDON%d_%d", i, price);
    g->_FlurryWithEventParam("_ECONOMY", "_SPEND", value);
    if (coinLabel) coinLabel->setString(std::to_string(g->getMyVuduDarav()));
    g->setIntegerForKey(keys::GDS_iSpend(i), g->getIntegerForKey(keys::GDS_iSpend(i), 0) + 1);
    if (label) label->setString("Selected");
    if (icon) icon->setColor(engine::Color3B::WHITE);
    if (tick) tick->setVisible(true);
    // A bought add-on is switched on at once, without a second tap.
    g->setBoolForKey(keys::GDS_iSpend_isOn(i), true);
    return;
  }
  // The tick's visibility is the state being toggled, so it must be read before setVisible changes
  // it.
  const bool selected = tick && tick->isVisible();
  if (tick) tick->setVisible(!selected);
  g->setBoolForKey(keys::GDS_iSpend_isOn(i), !selected);
  if (label) label->setString(selected ? "Tap to select" : "Selected");
}

void GameLayer_Cric::showInApp() {
  GameManager* g = gm();
  if (g->currentState != STATE_IN_GAME || isCoinPurchaseOn) return;
  g->playEffect("click.mp3", false);
  g->_flurryLogEvent("INGAME_INAPP_POPUP");
  createCoinInAppLayer();
}

void GameLayer_Cric::showNoCoinsPopup() { showInApp(); }
