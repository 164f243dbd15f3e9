/*
 * Gives a screen its touch listener, its back-key state, two modal child layers and an offer
 * bubble. Opening a modal child takes away the screen's own observers through the subclass's
 * removeObservers and listens for that child's removal notification instead; the handler for it
 * swaps them back. The pointers to the modal children are cleared there and also in the
 * child-removal overrides, because the notification may go unheard. The bubble depends on two
 * flags, the host's word that offers exist and the screen's wish to show it, which showBubble
 * combines.
 */
#include "game/menus/custom_cc_layer.h"

#include <cstdio>
#include <new>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/text_object.h"
#include "game/manager/game_manager.h"
#include "game/menus/bubble_component.h"
#include "game/menus/coins_in_app.h"
#include "game/menus/out_of_energy.h"

namespace {

engine::NotificationCenter& notes() { return engine::NotificationCenter::shared(); }

constexpr const char* kShowBubbleKey = "CustomCCLayer.showBubble";

}  // namespace

CustomCCLayer::~CustomCCLayer() {
  // The notification centre does not retain its targets: never leave one behind.
  notes().removeAllObservers(this);
  if (touchListener) {
    // Asks only for a director that still exists, so a layer destroyed during shutdown does not
    // call into one that is gone. After onExit the listener is already null and this step is
    // skipped.
    if (engine::Director* d = engine::Director::instanceIfAlive())
      d->getEventDispatcher().removeEventListener(touchListener.get());
  }
}

bool CustomCCLayer::init() {
  if (!engine::Layer::init()) return false;
  coinInAppLayer = nullptr;
  outOfEnergyLayer = nullptr;
  touchListener = nullptr;
  callBackObject = CallBackObject::create();
  // Comes before setTouchEnabled, which only switches a listener that already exists and does not
  // create one.
  addTouchListener();
  setKeypadEnabled(true);
  setTouchEnabled(true);
  return true;
}

void CustomCCLayer::onExit() {
  callBackObject = nullptr;
  notes().removeAllObservers(this);
  removeTouchListener();
  // In this class the listener is already gone at this point, so the call just clears the two
  // touch flags.
  setTouchEnabled(false);
  setKeypadEnabled(false);
  engine::Layer::onExit();
}

bool CustomCCLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void CustomCCLayer::onTouchMoved(engine::Touch*, engine::Event*) {}
void CustomCCLayer::onTouchEnded(engine::Touch*, engine::Event*) {}
void CustomCCLayer::onTouchCancelled(engine::Touch*, engine::Event*) {}

void CustomCCLayer::setTouchEnabled(bool enabled) {
  m_touchEnabled = enabled;
  m_touchOn = enabled;
  if (touchListener) touchListener->setEnabled(enabled);
}

void CustomCCLayer::removeChild(engine::Node* child, bool cleanup) {
  // The child's removal notification is heard only while this layer is on the stage
  // (onExit drops every observer): the pointers follow the tree itself.
  if (child && child == static_cast<engine::Node*>(coinInAppLayer)) coinInAppLayer = nullptr;
  if (child && child == static_cast<engine::Node*>(outOfEnergyLayer)) outOfEnergyLayer = nullptr;
  // Runs last because it may release the final reference to the child; by then no pointer to a
  // modal child being removed is left.
  engine::Layer::removeChild(child, cleanup);
}

void CustomCCLayer::removeAllChildrenWithCleanup(bool cleanup) {
  coinInAppLayer = nullptr;
  outOfEnergyLayer = nullptr;
  engine::Layer::removeAllChildrenWithCleanup(cleanup);
}

void CustomCCLayer::onKeyReleased(engine::KeyCode code, engine::Event*) {
  if (code != engine::KeyCode::Back) return;
  engine::Node* shop = getChildByTag(kCoinShopTag);
  // Worked out afresh at each back key, so isPopOn tells how things stood at the last press, not
  // how they stand now.
  isPopOn = (shop && shop->getParent()) ||
            (outOfEnergyLayer && getChildByTag(kOutOfEnergyTag));
  engine::log("FB CustomCCLayer::onKeyReleased isPopOn %d ", isPopOn ? 1 : 0);
}

void CustomCCLayer::addTouchListener() {
  engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
  if (!touchListener) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return;
    // Together with an onTouchBegan that returns true, this keeps a touch from going on to the
    // listeners behind the layer.
    listener->setSwallowTouches(true);
    // The lambdas call the virtual handlers, so a subclass's overrides receive the touches without
    // registering a listener of their own.
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
      onTouchCancelled(t, e);
    };
    touchListener = listener;
  }
  // A clean-up may have unregistered the listener we still hold: register it again.
  if (!touchListener->isRegistered())
    dispatcher.addEventListenerWithSceneGraphPriority(touchListener.get(), this);
  touchListener->setEnabled(true);
}

void CustomCCLayer::removeTouchListener() {
  if (!touchListener) return;
  engine::Director::shared().getEventDispatcher().removeEventListener(touchListener.get());
  touchListener = nullptr;
}

void CustomCCLayer::createCoinInAppLayer() {
  // While the shop is open the back key belongs to it alone; otherwise one press would reach this
  // screen as well.
  setKeypadEnabled(false);
  removeObservers();
  // Added after removeObservers, so a screen that drops every observer there does not lose this
  // one.
  notes().addObserver(this, [this](engine::Ref* o) { onCoinsInAppLayerRemoved(o); },
                      kNoteCoinShopRemoved);
  CoinsInApp* shop = engine::createAutoreleased<CoinsInApp>();
  if (!shop) return;
  coinInAppLayer = shop;
  addChild(shop, kCoinShopZ, kCoinShopTag);
}

void CustomCCLayer::onCoinsInAppLayerRemoved(engine::Ref*) {
  addTouchListener();
  setKeypadEnabled(true);
  coinInAppLayer = nullptr;
  // Pairs with the observer added on opening, so repeated visits to the shop do not pile up
  // handlers. The shop posts while it is still a child, and leaves the tree after this returns.
  notes().removeObserver(this, kNoteCoinShopRemoved);
  addObservers();
}

void CustomCCLayer::createOutOfEnergyLayer() {
  // Unlike with the coin shop, the back key stays on here, so onKeyReleased still runs and reports
  // the screen through isPopOn.
  removeObservers();
  notes().addObserver(this, [this](engine::Ref* o) { onOutOfEnergyRemoved(o); },
                      kNoteOutOfEnergyRemoved);
  // Hiding goes through enableBubble so that isBubbleEnabled turns false too; an offers message
  // arriving meanwhile then cannot bring the bubble back through showBubble.
  if (GameManager::sharedGameManager()->isBee7Enabled() && bubble && bubble->isVisible())
    enableBubble(false);
  OutOfEnergy* screen = engine::createAutoreleased<OutOfEnergy>();
  if (!screen) return;
  outOfEnergyLayer = screen;
  addChild(screen, kOutOfEnergyZ, kOutOfEnergyTag);
}

void CustomCCLayer::onOutOfEnergyRemoved(engine::Ref* object) {
  // The cast gives null for a missing object or one of another class, so the data of an earlier
  // close never lingers.
  callBackObject = dynamic_cast<CallBackObject*>(object);
  outOfEnergyLayer = nullptr;
  notes().removeObserver(this, kNoteOutOfEnergyRemoved);
  addObservers();
}

void CustomCCLayer::createBubble(bool animate) {
  GameManager* gm = GameManager::sharedGameManager();
  if (!gm->isBee7Enabled()) return;
  notes().addObserver(this, [this](engine::Ref* o) { onBee7OffersAvailablityChange(o); },
                      kNoteOffersAvailable);
  notes().addObserver(this, [this](engine::Ref* o) { openbee7Wall(o); }, kNoteBubbleTouched);
  // One bubble per screen: a second call replaces the first.
  if (bubble) {
    bubble->removeFromParent();
    bubble = nullptr;
  }
  const float w = gm->frameSize.width;
  const float h = gm->frameSize.height;
  // The longest name fits: 14 characters before the number, at most 11 for a 32-bit int and 4
  // after it make 29. Index 3 gives "bubble/bubble_3.png".
  char picture[64];
  std::snprintf(picture, sizeof picture, "bubble/bubble_%d.png",
                gm->getIntegerForKey(keys::bee7_bubble_index));
  auto* made = new (std::nothrow) BubbleComponent(
      picture, "bubble/bubble",
      {engine::Vec2(0, 0.6f * h), engine::Vec2(w, 0.45f * h), engine::Vec2(0.5f * w, h)}, true, 7,
      0.8f, 1);
  if (!made) return;
  // Until autorelease is called nobody else owns the object, so a failed init must delete it here.
  // Afterwards the pool and the parent hold it, and a delete would free it twice.
  if (!made->init()) {
    delete made;
    return;
  }
  made->autorelease();
  made->setPosition(0.2f * w, 0.2f * h);
  addChild(made, kBubbleZ, kBubbleTag);
  bubble = made;
  bubble->doBezierAnimation(animate);
}

void CustomCCLayer::onBee7OffersAvailablityChange(engine::Ref* text) {
  auto* t = dynamic_cast<engine::TextObject*>(text);
  // Only the exact text "false" means no offers; "true", "0", "False" and a missing object all
  // count as offers.
  isBee7OffersAvailable = !(t && t->getText() == "false");
  engine::log("Bee7 offers available %d", isBee7OffersAvailable ? 1 : 0);
  // The flag changes at once, the bubble when the scheduler runs. showBubble reads the flags at
  // that moment, so the latest message decides.
  scheduleOnce([this](float) { showBubble(); }, 0, kShowBubbleKey);
}

void CustomCCLayer::showBubble() {
  if (!GameManager::sharedGameManager()->isBee7Enabled() || !bubble) return;
  // Offers without the screen's wish, or the wish without offers, hide the bubble. Its listener is
  // dropped along with it, since hiding a node does not unregister its touches.
  const bool on = isBee7OffersAvailable && isBubbleEnabled;
  bubble->setVisible(on);
  if (on)
    bubble->addTouchListener();
  else
    bubble->removeTouchListener();
}

void CustomCCLayer::enableBubble(bool on) {
  if (!GameManager::sharedGameManager()->isBee7Enabled()) return;
  // Stored even before a bubble exists, so a later showBubble can honour it.
  isBubbleEnabled = on;
  if (!bubble) return;
  bubble->setVisible(on);
  if (on)
    bubble->addTouchListener();
  else
    bubble->removeTouchListener();
}

void CustomCCLayer::enableBubbleTouch(bool on) {
  // Leaves visibility and isBubbleEnabled alone; the next showBubble or enableBubble sets the
  // touches anew and overrides this choice.
  if (!GameManager::sharedGameManager()->isBee7Enabled() || !bubble) return;
  if (on)
    bubble->addTouchListener();
  else
    bubble->removeTouchListener();
}

bool CustomCCLayer::isOwnBubbleTouch(const engine::Ref* object) const {
  return !object || object == static_cast<const engine::Ref*>(bubble);
}

void CustomCCLayer::openbee7Wall(engine::Ref* object) {
  if (!isOwnBubbleTouch(object)) return;
  GameManager* gm = GameManager::sharedGameManager();
  // With the code "MM" the event is "BTN_BEE7_MM".
  gm->_flurryLogEvent("BTN_BEE7_" + screenCode());
  gm->_showBee7GameWallImpression();
}

std::string CustomCCLayer::screenCode() {
  // The object itself is passed, so the lookup can go by the screen's actual class and not by this
  // base.
  return GameManager::sharedGameManager()->getValueForObject(*this);
}
