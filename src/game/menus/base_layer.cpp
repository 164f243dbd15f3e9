/*
 * Ties a screen's coin shop, balance label and bubble together through one flag. Opening the shop
 * raises isCoinPurchaseOn and starts listening for purchases; each purchase logs an event and
 * schedules a label refresh; closing the shop lowers the flag and stops listening. While the flag
 * is up, a bubble tap does not open the offer wall.
 */
#include "game/menus/base_layer.h"

#include <cstdio>

#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/notification_center.h"
#include "game/manager/game_manager.h"
#include "game/menus/bubble_component.h"

bool BaseLayer::init() {
  if (!CustomCCLayer::init()) return false;
  isCoinPurchaseOn = false;
  return true;
}

void BaseLayer::onExit() {
  overlayLayer = nullptr;
  CustomCCLayer::onExit();
}

void BaseLayer::onKeyReleased(engine::KeyCode code, engine::Event* event) {
  if (code != engine::KeyCode::Back) return;
  CustomCCLayer::onKeyReleased(code, event);
}

void BaseLayer::createCoinInAppLayer() {
  isCoinPurchaseOn = true;
  CustomCCLayer::createCoinInAppLayer();
  // The handler captures this layer, so the registration has to be paired with the removeObserver
  // in onCoinsInAppLayerRemoved.
  engine::NotificationCenter::shared().addObserver(
      this, [this](engine::Ref* o) { onCoinsInAppLayerPurchase(o); }, kNoteCoinShopPurchase);
}

void BaseLayer::onCoinsInAppLayerPurchase(engine::Ref* object) {
  // A notification without a CallBackObject logs nothing but still refreshes the balance.
  if (auto* carried = dynamic_cast<CallBackObject*>(object)) {
    callBackObject = carried;
    GameManager::sharedGameManager()->_flurryLogEvent(screenCode() + carried->eventSuffix);
  }
  callUpdateCoinsLabel(0.1f);
}

void BaseLayer::onCoinsInAppLayerRemoved(engine::Ref* object) {
  GameManager::sharedGameManager()->_flurryLogEvent(screenCode() + "_INAPP_CANCELLED");
  isCoinPurchaseOn = false;
  CustomCCLayer::onCoinsInAppLayerRemoved(object);
  engine::NotificationCenter::shared().removeObserver(this, kNoteCoinShopPurchase);
}

void BaseLayer::openbee7Wall(engine::Ref* object) {
  GameManager* gm = GameManager::sharedGameManager();
  // Tested before the click sound, so a refused touch stays silent.
  if (!gm->isBee7Enabled() || isCoinPurchaseOn || !isOwnBubbleTouch(object)) return;
  gm->playEffect("click.mp3", false);
  CustomCCLayer::openbee7Wall(object);
}

bool BaseLayer::isBee7BubbleAnimationOn() {
  return GameManager::sharedGameManager()->isBee7Enabled() && bubble && bubble->isVisible() &&
         bubble->getIsBlastAnimationOn();
}

void BaseLayer::updateCoinLabel() {
  if (!coinLabel) return;
  // Sixteen bytes hold the longest 32-bit value, "-2147483648", with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", GameManager::sharedGameManager()->getMyVuduDarav());
  coinLabel->setString(text);
}

void BaseLayer::callUpdateCoinsLabel(float delay) {
  runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                     engine::CallFunc::create([this] { updateCoinLabel(); })));
}
