// The layer bases: the swallowing touch listener, the back key with and without a
// modal child, the coin shop and out-of-energy screen as child layers with the
// screen's observers suspended, the callback object they hand back, the bubble hooks
// and leaving the stage.
#include <typeinfo>

#include "engine/event_listener.h"
#include "engine/notification_center.h"
#include "engine/text_object.h"
#include "game/menus/screen_fixture.h"
#include "game/menus/base_layer.h"
#include "game/menus/bubble_component.h"
#include "game/menus/call_back_object.h"
#include "game/menus/coins_in_app.h"
#include "game/menus/out_of_energy.h"

using testsupport::ScreenTest;

namespace {

/// A screen that counts its observer switches and observes one name of its own.
class TestScreen : public BaseLayer {
 public:
  // Registers the observers itself once the base has initialised, so `added` is already 1 when a
  // test starts. That is why the coin shop test expects 2 after a single close.
  bool init() override {
    if (!BaseLayer::init()) return false;
    addObservers();
    return true;
  }
  // Called once from init and again when a modal child closes. Registering under `this` lets
  // removeObservers take exactly this name off again.
  void addObservers() override {
    ++added;
    engine::NotificationCenter::shared().addObserver(
        this, [this](engine::Ref*) { ++pings; }, "testPing");
  }
  void removeObservers() override {
    ++removed;
    engine::NotificationCenter::shared().removeObserver(this, "testPing");
  }
  // Counts before delegating, so a touch offered to the screen is recorded whatever the base
  // decides to do with it.
  bool onTouchBegan(engine::Touch* t, engine::Event* e) override {
    ++touches;
    return BaseLayer::onTouchBegan(t, e);
  }
  int added = 0;
  int removed = 0;
  int pings = 0;
  int touches = 0;
};

// Puts a TestScreen on the running scene for each test, with helpers to ping it and to count the
// observers registered for a name.
class BaseLayerTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The dictionary turns the C++ type name into the short name used in analytics events, so the
    // tests look for "TS" in names such as TS_INAPP_CANCELLED and BTN_BEE7_TS.
    gm->classNameDict[typeid(TestScreen).name()] = "TS";
    screen = engine::createAutoreleased<TestScreen>();
    ASSERT_NE(screen.get(), nullptr);
    scene->addChild(screen.get());
    step(1.0f / 60);
  }
  // Lets go of the screen before the base fixture takes down what the screen was built on.
  void TearDown() override {
    screen = nullptr;
    ScreenTest::TearDown();
  }
  // Raises `pings` just while the screen's own observer is registered, which makes it a probe for
  // suspended observers.
  void ping() { engine::NotificationCenter::shared().postNotification("testPing"); }
  std::size_t observers(const char* name) {
    return engine::NotificationCenter::shared().observerCount(name);
  }

  // A counted hold besides the scene's, so tests can still read the screen's fields after
  // removeFromParent.
  engine::RefPtr<TestScreen> screen;
};

TEST_F(BaseLayerTest, InitialisedScreenClaimsEveryTouchWithItsOwnListener) {
  EXPECT_FALSE(screen->isPopOn);
  EXPECT_FALSE(screen->isCoinPurchaseOn);
  ASSERT_TRUE(screen->callBackObject);
  EXPECT_FALSE(screen->callBackObject->isCancelled);
  EXPECT_TRUE(screen->callBackObject->eventSuffix.empty());
  ASSERT_TRUE(screen->touchListener);
  EXPECT_TRUE(screen->touchListener->isSwallowTouches());
  EXPECT_TRUE(screen->isKeypadEnabled());

  // A listener behind every node listener never sees a touch the screen claimed.
  int behind = 0;
  auto* late = engine::EventListenerTouchOneByOne::create();
  // The comma expression counts the touch and then claims it by returning true.
  late->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++behind, true; };
  engine::Director::shared().getEventDispatcher().addEventListenerWithFixedPriority(late, 1);
  tapAt(engine::Vec2(10, 10));
  EXPECT_EQ(screen->touches, 1);  // one listener, not two
  EXPECT_EQ(behind, 0);

  // Switching touch off takes the screen's listener away, so the same tap now falls through:
  // `touches` stays at 1 and `behind` goes from 0 to 1.
  screen->setTouchEnabled(false);
  tapAt(engine::Vec2(10, 10));
  EXPECT_EQ(screen->touches, 1);
  EXPECT_EQ(behind, 1);
}

// Each row opens at most one modal child, asks the key handler directly, and closes the child
// again so that the next row starts from a bare screen.
TEST_F(BaseLayerTest, BackKeyTellsWhetherACoinShopOrOutOfEnergyScreenIsUp) {
  const struct {
    const char* what;
    bool shop;
    bool outOfEnergy;
    bool popOn;
  } cases[] = {{"bare screen", false, false, false},
               {"coin shop up", true, false, true},
               {"out-of-energy screen up", false, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.shop) screen->createCoinInAppLayer();
    if (c.outOfEnergy) screen->createOutOfEnergyLayer();
    step(1.0f / 60);
    // Opening a child may log lines of its own; clearing here leaves just what the key handler
    // writes.
    logLines.clear();
    // The screen's own key listener (the shop switches it off: ask the handler directly).
    screen->onKeyReleased(engine::KeyCode::Back, nullptr);
    EXPECT_EQ(screen->isPopOn, c.popOn);
    // The space after the digit is part of the match, so the flag has to stand as a value of its
    // own in the log line.
    EXPECT_TRUE(logged(std::string("FB CustomCCLayer::onKeyReleased isPopOn ") +
                       (c.popOn ? "1" : "0") + " "));
    // Other keys are not the back key.
    logLines.clear();
    screen->onKeyReleased(engine::KeyCode::Menu, nullptr);
    EXPECT_TRUE(logLines.empty());
    // The screen's pointers tell which child this row opened; for the bare screen both are null
    // and nothing is closed.
    if (CoinsInApp* shop = screen->coinInAppLayer) shop->removeThisLayer();
    if (OutOfEnergy* ooe = screen->outOfEnergyLayer) ooe->cb_back(nullptr);
    step(1.0f / 60);
  }
}

// Follows one open and close. Opening calls removeObservers and turns the keypad off; closing
// calls addObservers, turns the keypad on and clears the pointer and the flag.
TEST_F(BaseLayerTest, CoinShopSuspendsTheScreenAndItsClosingRestoresIt) {
  screen->createCoinInAppLayer();
  CoinsInApp* shop = screen->coinInAppLayer;
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(screen->getChildByTag(kCoinShopTag), shop);
  // The modal order is fixed by three z values checked in these tests: the out-of-energy screen at
  // 200, the bubble at 250 and the shop at 300, so the shop covers both.
  EXPECT_EQ(shop->getLocalZOrder(), 300);
  EXPECT_TRUE(screen->isCoinPurchaseOn);
  EXPECT_FALSE(screen->isKeypadEnabled());
  EXPECT_EQ(screen->removed, 1);
  ping();
  EXPECT_EQ(screen->pings, 0);  // the screen's own observers are off

  // The back key reaches the shop alone, which closes.
  step(1.0f / 60);
  pressBackKey();
  step(1.0f / 60);
  EXPECT_EQ(screen->coinInAppLayer, nullptr);
  EXPECT_EQ(screen->getChildByTag(kCoinShopTag), nullptr);
  EXPECT_FALSE(screen->isCoinPurchaseOn);
  EXPECT_TRUE(screen->isKeypadEnabled());
  // One addition from init and one from the shop closing. A higher number would mean a double
  // registration, and the ping below would then count more than once.
  EXPECT_EQ(screen->added, 2);
  ping();
  EXPECT_EQ(screen->pings, 1);
  EXPECT_TRUE(called(event("TS_INAPP_CANCELLED")));
  // The observers the screen added to follow the shop must go with it, or each further opening
  // would stack another pair.
  EXPECT_EQ(observers("onCoinsInAppLayerRemoved"), 0u);
  EXPECT_EQ(observers("onCoinsInAppLayerPurchase"), 0u);
}

// Buys through three menu items in turn while one shop stays open. The result travels in two
// stages: the host's notification makes the shop refresh, then the shop's report makes the screen
// take the object and refresh its own label.
TEST_F(BaseLayerTest, PurchaseResultHandsTheShopsObjectOverAndRefreshesTheCoins) {
  screen->coinLabel = engine::Label::create("0", "fonts/Modern Grotesk.ttf", 14);
  screen->addChild(screen->coinLabel);
  screen->createCoinInAppLayer();
  CoinsInApp* shop = screen->coinInAppLayer;
  ASSERT_NE(shop, nullptr);
  // Kept as a bare pointer for an identity check: the screen must end up with this very object,
  // not a copy.
  CallBackObject* shopObject = shop->getCallBackObject();

  const struct {
    int tag;
    const char* call;
    const char* event;
  } cases[] = {{3, "doPurchase(3)", "TS_INAPP_SELECTED_3"},
               {7, "showDidozShop()", "TS_INAPP_SHOP"},
               {0, "doPurchase(0)", "TS_INAPP_SELECTED_0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // Without this, a call or event recorded for the previous row could satisfy the checks of this
    // one.
    hostSide->clearCalls();
    engine::MenuItem* item = nullptr;
    // Items are found by tag anywhere below the shop, so the test does not depend on how its menus
    // are nested.
    for (engine::MenuItem* i : descendantsOf<engine::MenuItem>(shop))
      if (i->getTag() == c.tag) item = i;
    ASSERT_NE(item, nullptr);
    item->activate();
    EXPECT_TRUE(called(c.call));
    // Whatever the host did, its result makes the shop refresh and report.
    store().setInt("GDS_MyVuduDarav", 100 + c.tag);
    engine::NotificationCenter::shared().postNotification("onResultInApp",
                                                          engine::TextObject::create("ok"));
    // Steps past the shop's delay but not past both: the screen's own 0.1 s starts when the shop
    // reports, hence the second step further down.
    step(0.15f);  // the shop's 0.1 s refresh
    EXPECT_EQ(screen->callBackObject.get(), shopObject);
    EXPECT_TRUE(called(event(c.event)));
    step(0.15f);  // the screen's own 0.1 s refresh
    const std::string balance = std::to_string(gm->getMyVuduDarav());
    EXPECT_GE(gm->getMyVuduDarav(), 100 + c.tag);  // a pack the host credits on top
    EXPECT_EQ(screen->coinLabel->getString(), balance);
    EXPECT_EQ(shop->getCoinLabel()->getString(), balance);
  }
  // The shop stays open through purchases.
  EXPECT_EQ(screen->coinInAppLayer, shop);
}

// Closes the screen once by its back button and once by buying energy; the object handed back
// differs in isCancelled. Both ways have to resume the observers and leave no removal observer
// behind.
TEST_F(BaseLayerTest, OutOfEnergyScreenHandsBackHowItClosedAndTheObjectOutlivesIt) {
  const struct {
    const char* what;
    bool back;
    bool cancelled;
  } cases[] = {{"BACK", true, true}, {"energy bought", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The counters run on across rows, so each row compares with its own starting values rather
    // than with fixed numbers.
    const int removedBefore = screen->removed;
    const int addedBefore = screen->added;
    screen->createOutOfEnergyLayer();
    OutOfEnergy* ooe = screen->outOfEnergyLayer;
    ASSERT_NE(ooe, nullptr);
    EXPECT_EQ(screen->getChildByTag(kOutOfEnergyTag), ooe);
    EXPECT_EQ(ooe->getLocalZOrder(), 200);
    EXPECT_EQ(screen->removed, removedBefore + 1);
    if (c.back) {
      ooe->cb_back(nullptr);
    } else {
      // Price and balance are both 10, the smallest balance that covers the purchase: 10 - 10
      // leaves 0 coins, and the stored lives value rises from 0 to 100.
      store().setInt("CoinsForFullEnergy", 10);
      store().setInt("GDS_MyVuduDarav", 10);
      store().setInt("GDS_TR_LIVES2V19", 0);
      ooe->deductCoins_AddEnergy(nullptr);
      EXPECT_EQ(store().getInt("GDS_TR_LIVES2V19"), 100);
      EXPECT_EQ(gm->getMyVuduDarav(), 0);
    }
    step(1.0f / 60);  // the screen is gone
    EXPECT_EQ(screen->outOfEnergyLayer, nullptr);
    EXPECT_EQ(screen->getChildByTag(kOutOfEnergyTag), nullptr);
    EXPECT_EQ(screen->added, addedBefore + 1);
    ASSERT_TRUE(screen->callBackObject);
    EXPECT_EQ(screen->callBackObject->isCancelled, c.cancelled);
    EXPECT_EQ(screen->callBackObject->getReferenceCount(), 1u);  // the screen's hold alone
    EXPECT_EQ(observers("outOfEnergyRemoved"), 0u);
  }
}

// Leaves with the shop still open, the case in which the screen has observers beyond its own to
// drop. The fixture's hold keeps the screen alive for the checks that follow.
TEST_F(BaseLayerTest, LeavingTheStageDropsObserversListenerAndCallbackObject) {
  screen->createCoinInAppLayer();  // also observes the shop's notifications
  ASSERT_GT(observers("onCoinsInAppLayerRemoved"), 0u);
  screen->removeFromParent();
  EXPECT_EQ(observers("testPing"), 0u);
  EXPECT_EQ(observers("onCoinsInAppLayerRemoved"), 0u);
  EXPECT_EQ(observers("onCoinsInAppLayerPurchase"), 0u);
  EXPECT_FALSE(screen->touchListener);
  EXPECT_FALSE(screen->callBackObject);
  EXPECT_FALSE(screen->isKeypadEnabled());
}

TEST_F(BaseLayerTest, ModalChildPointersAreClearedWhenTheChildGoesOffStage) {
  // The screen left the stage with the child open, so the child's removal notification
  // is no longer heard; taking the child away must still clear the pointer.
  const struct {
    const char* name;
    bool shop;
    bool byTag;  // removed by the parent (tag) rather than by the child itself
  } cases[] = {{"shop, by tag", true, true},
               {"shop, itself", true, false},
               {"out of energy, by tag", false, true},
               {"out of energy, itself", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a fresh owner, since the row takes it off the stage. The counted pointer
    // keeps it alive after removeFromParent, when the scene no longer holds it.
    auto owner = engine::RefPtr<TestScreen>(engine::createAutoreleased<TestScreen>());
    ASSERT_TRUE(owner);
    scene->addChild(owner.get());
    if (c.shop) owner->createCoinInAppLayer();
    else owner->createOutOfEnergyLayer();
    // The two branches have different pointer types, so both are cast to the common base for the
    // conditional to compile.
    engine::Node* child = c.shop ? static_cast<engine::Node*>(owner->coinInAppLayer)
                                 : static_cast<engine::Node*>(owner->outOfEnergyLayer);
    ASSERT_NE(child, nullptr);
    owner->removeFromParent();
    // The two removal routes enter at different nodes, parent or child, and both must clear the
    // owner's pointer. `child` may be destroyed here and is not used afterwards.
    if (c.byTag) owner->removeChildByTag(c.shop ? kCoinShopTag : kOutOfEnergyTag);
    else child->removeFromParent();
    EXPECT_EQ(owner->coinInAppLayer, nullptr);
    EXPECT_EQ(owner->outOfEnergyLayer, nullptr);
  }
  // Clearing every child clears both.
  screen->createCoinInAppLayer();
  screen->createOutOfEnergyLayer();
  ASSERT_NE(screen->coinInAppLayer, nullptr);
  ASSERT_NE(screen->outOfEnergyLayer, nullptr);
  screen->removeAllChildren();
  EXPECT_EQ(screen->coinInAppLayer, nullptr);
  EXPECT_EQ(screen->outOfEnergyLayer, nullptr);
}

TEST_F(BaseLayerTest, CallBackObjectStartsClearAndLivesAsLongAsAHolder) {
  engine::RefPtr<CallBackObject> held = CallBackObject::create();
  ASSERT_TRUE(held);
  EXPECT_FALSE(held->isCancelled);
  EXPECT_EQ(held->eventSuffix, "");
  held->eventSuffix = "_INAPP_VIDEO";
  // Taken while `held` and the pool may both refer to the object. Draining the pool must leave the
  // count unchanged, and dropping `held` must lower it by exactly one.
  const long live = engine::Ref::liveCount();
  step(1.0f / 60);  // the autorelease pool drains
  EXPECT_EQ(engine::Ref::liveCount(), live);
  EXPECT_EQ(held->eventSuffix, "_INAPP_VIDEO");
  held = nullptr;
  EXPECT_EQ(engine::Ref::liveCount(), live - 1);
}

// Adds the offer-wall switch to the screen fixture. It is set after the screen has been created,
// so createBubble must read it when called rather than rely on a value from init.
class BubbleHookTest : public BaseLayerTest {
 protected:
  void SetUp() override {
    BaseLayerTest::SetUp();
    store().setBool("isBee7SDKOn", true);
  }
  // Announces offers as text, then runs a frame before the caller looks at the bubble.
  void offers(const char* text) {
    engine::NotificationCenter::shared().postNotification("isBee7OffersAvailable",
                                                          engine::TextObject::create(text));
    step(1.0f / 60);
  }
};

// With the switch off there must be no bubble and no observer for its taps. With it on, the same
// call on the same screen builds the bubble and registers one observer per notification.
TEST_F(BubbleHookTest, BubbleIsBuiltOnlyWithTheOfferWallSwitchedOn) {
  store().setBool("isBee7SDKOn", false);
  screen->createBubble(false);
  EXPECT_EQ(screen->bubble, nullptr);
  EXPECT_EQ(observers("bee7BubbleTouched"), 0u);

  store().setBool("isBee7SDKOn", true);
  screen->createBubble(false);
  ASSERT_NE(screen->bubble, nullptr);
  EXPECT_EQ(screen->getChildByTag(kBubbleTag), screen->bubble);
  EXPECT_EQ(screen->bubble->getLocalZOrder(), 250);
  EXPECT_EQ(observers("bee7BubbleTouched"), 1u);
  EXPECT_EQ(observers("isBee7OffersAvailable"), 1u);
}

// The bubble shows when the screen wants it and the text is not "false"; "yes" works like "true".
// The third row follows a visible one, so it also covers hiding.
TEST_F(BubbleHookTest, OffersShowTheBubbleOnlyWhenTheScreenWantsIt) {
  screen->createBubble(false);
  ASSERT_NE(screen->bubble, nullptr);
  const struct {
    bool enabled;
    const char* text;
    bool visible;
  } cases[] = {{true, "true", true},  {true, "yes", true},   {true, "false", false},
               {false, "true", false}, {false, "false", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.enabled ? " enabled" : " not enabled"));
    screen->isBubbleEnabled = c.enabled;
    offers(c.text);
    EXPECT_EQ(screen->bubble->isVisible(), c.visible);
    // The listener goes with visibility, so a hidden bubble does not take touches meant for the
    // screen.
    EXPECT_EQ(screen->bubble->hasTouchListener(), c.visible);
  }
}

// Clearing isBubbleEnabled matters as much as hiding: otherwise the next offers notification would
// bring the bubble back over the open screen.
TEST_F(BubbleHookTest, OpeningTheOutOfEnergyScreenHidesAVisibleBubble) {
  screen->createBubble(false);
  screen->enableBubble(true);
  offers("true");
  ASSERT_TRUE(screen->bubble->isVisible());
  screen->createOutOfEnergyLayer();
  EXPECT_FALSE(screen->bubble->isVisible());
  EXPECT_FALSE(screen->isBubbleEnabled);
}

TEST_F(BubbleHookTest, BubbleTapOpensTheWallUnlessTheCoinShopIsUp) {
  screen->createBubble(false);
  engine::NotificationCenter::shared().postNotification("bee7BubbleTouched");
  EXPECT_TRUE(called(event("BTN_BEE7_TS")));
  EXPECT_EQ(hostSide->callCount("showBee7GameWallImpression"), 1);
  // Set by hand instead of opening a shop, which isolates the flag: the second notification must
  // leave the call count at 1.
  screen->isCoinPurchaseOn = true;
  engine::NotificationCenter::shared().postNotification("bee7BubbleTouched");
  EXPECT_EQ(hostSide->callCount("showBee7GameWallImpression"), 1);
}

}  // namespace
