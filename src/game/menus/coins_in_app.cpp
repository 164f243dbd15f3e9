/*
 * Builds a modal shop panel of eight tagged items and turns a press into a request to GameManager.
 * A press first notes what was chosen in the callback object; the host's answer comes back through
 * the notification centre, as a purchase result or a played video. Both answers schedule the same
 * delayed refresh, which posts the callback object to observers and then rewrites the balance
 * label. The close button and the back key share one guarded path that takes the panel down, tells
 * observers and leaves the parent. init has to succeed first, because the label and callback
 * object made there are used unchecked later.
 */
#include "game/menus/coins_in_app.h"

#include <cstdio>
#include <string>

#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/menus/custom_cc_layer.h"

namespace {

constexpr const char* kFont = "fonts/Modern Grotesk.ttf";
constexpr const char* kNoteResult = "onResultInApp";
constexpr const char* kNoteVideo = "onIncentVideoPlayed";
constexpr const char* kRefreshKey = "CoinsInApp.onResultInApp2";

engine::NotificationCenter& notes() { return engine::NotificationCenter::shared(); }

std::string decimal(int value) {
  // Sixteen bytes are enough for a 32-bit int: the longest, "-2147483648", takes 11 characters and
  // the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

}  // namespace

// The layout looks rows up by index and the press handler goes by the tag field, so row n must
// carry tag n. Rows 6 and 7 must also stay in step with kVideoTag and kShopTag; any other tag is
// sent to the host as a purchase.
const CoinPack CoinsInApp::kPacks[8] = {
    {0, "n_icon_inapp_1.png", "+1000", "Rs.10"},
    {1, "n_icon_inapp_1.png", "+2500", "Rs.20"},
    {2, "n_icon_inapp_2.png", "+6000", "Rs.30"},
    {3, "n_icon_inapp_2.png", "+15000", "Rs.49"},
    {4, "n_icon_inapp_3.png", "+50000", "Rs.99"},
    {5, "n_icon_inapp_3.png", "+100000", "Rs.150"},
    {6, "icon_shop_watch_video.png", "+300", "Free"},
    {7, "icon_shop_tavrin_shop.png", "80%OFF", "Free"},
};

// onExit drops the two observers by name; this also covers a shop that was initialised but never
// left a stage. The observer lambdas hold a bare this, so none may outlive the object.
CoinsInApp::~CoinsInApp() { notes().removeAllObservers(this); }

bool CoinsInApp::init() {
  if (!engine::Layer::init()) return false;
  notes().addObserver(this, [this](engine::Ref* o) { onIncentVideoPlayed(o); }, kNoteVideo);
  notes().addObserver(this, [this](engine::Ref* o) { onResultInApp(o); }, kNoteResult);
  setKeypadEnabled(true);
  setTouchEnabled(true);
  // The callback object and the label must exist before the layout is built, which sets the
  // label's text and adds it to the plate. The size of 12 is provisional: the real one follows
  // from the plate's height.
  m_callBackObject = CallBackObject::create();
  m_coinLabel = engine::Label::create("", kFont, 12);
  createCoinsInAppLayer();
  return true;
}

void CoinsInApp::onExit() {
  notes().removeObserver(this, kNoteVideo);
  notes().removeObserver(this, kNoteResult);
  setKeypadEnabled(false);
  engine::log("Cricket CoinsInApp::onExit() ");
  engine::Layer::onExit();
}

void CoinsInApp::createCoinsInAppLayer() {
  GameManager* gm = GameManager::sharedGameManager();
  gm->playEffect("click.mp3", false);
  const float W = gm->frameSize.width;
  const float H = gm->frameSize.height;

  m_root = engine::Layer::create();
  addChild(m_root, kRootZ);

  engine::Sprite* dimmer = engine::Sprite::create("bg_alpha.png");
  dimmer->setPosition(W / 2, H / 2);
  dimmer->setScaleY(gm->getScaleYFactorFromScaleX(dimmer->getContentSize()));
  m_root->addChild(dimmer);

  engine::Sprite* panel = engine::Sprite::create("n_bg_inapp.png");
  panel->setPosition(W / 2, H / 2);
  m_root->addChild(panel);
  const engine::Size ps = panel->getContentSize();

  engine::Sprite* heading = engine::Sprite::create("n_img_purchase_coins.png");
  const engine::Size hs = heading->getContentSize();
  heading->setPosition(0.7f * hs.width, ps.height - 1.15f * hs.height);
  panel->addChild(heading);

  engine::Sprite* plate = engine::Sprite::create("img_coins_label.png");
  const engine::Size pls = plate->getContentSize();
  plate->setPosition(ps.width - pls.width, heading->getPositionY());
  panel->addChild(plate);

  engine::Label* coins = m_coinLabel.get();
  coins->setFontSize(0.4f * pls.height);
  coins->setDimensions(engine::Size(0.69f * pls.width, pls.height));
  coins->setHorizontalAlignment(engine::TextHAlignment::Right);
  coins->setVerticalAlignment(engine::TextVAlignment::Center);
  coins->setColor(engine::Color3B::WHITE);
  coins->setString(decimal(gm->getMyVuduDarav()));
  // 0.345 is half of the 0.69 given to the text box, so with a centred anchor the box starts at
  // the plate's left edge and the right-aligned digits end at 69% of its width.
  coins->setPosition(0.345f * pls.width, 0.45f * pls.height);
  plate->addChild(coins);

  // This sprite is only measured, never added. Rows stand 1.15 item heights apart: items 100 high
  // get a pitch of 115, a gap of 15.
  const float pitch = 1.15f * engine::Sprite::create("n_icon_inapp_bg.png")->getContentSize().height;
  const bool incentOn = gm->getBoolForKey(keys::IncentOn);
  engine::log("the boolean is %d ", incentOn ? 1 : 0);

  // The local captures are by reference, so makeItem may only be used inside this function. The
  // press callback it installs outlives the call and therefore captures just this.
  auto makeItem = [&](const CoinPack& pack, engine::Vec2 position) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(
        "n_icon_inapp_bg.png", "n_icon_inapp_bg_2.png",
        [this](engine::Ref* sender) { callback_inapp(sender); });
    item->setTag(pack.tag);
    item->setPosition(position);
    const engine::Size is = item->getContentSize();
    engine::Sprite* icon = engine::Sprite::create(pack.icon);
    icon->setPosition(0.55f * icon->getContentSize().width, is.height / 2);
    item->addChild(icon);
    engine::Label* upper = engine::Label::create(pack.upperText, kFont, gm->getScaledY(25),
                                                 engine::Size(), engine::TextHAlignment::Center,
                                                 engine::TextVAlignment::Top);
    upper->setColor(engine::Color3B(84, 5, 39));
    upper->setPosition(0.71f * is.width, 0.68f * is.height);
    item->addChild(upper);
    engine::Label* lower = engine::Label::create(pack.lowerText, kFont, gm->getScaledY(20));
    lower->setColor(engine::Color3B::WHITE);
    lower->setPosition(0.71f * is.width, 0.2f * is.height);
    item->addChild(lower);
    return item;
  };

  std::vector<engine::MenuItem*> items;
  for (int tag = 0; tag <= 5; ++tag) {
    const float x = (tag % 2 == 0 ? 0.28f : 0.72f) * ps.width;
    // Integer division puts two tags on a row, counted downwards: tags 0 and 1 lie at 3 pitches, 2
    // and 3 at 2, 4 and 5 at 1. Tag 3 thus lands at 0.72 of the width and 2 pitches up. The row at
    // 4 pitches is left for the video and the shop link.
    const float y = static_cast<float>(3 - tag / 2) * pitch;
    items.push_back(makeItem(kPacks[tag], engine::Vec2(x, y)));
  }
  engine::MenuItemImage* close = engine::MenuItemImage::create(
      "n_btn_close.png", "n_btn_close_2.png",
      [this](engine::Ref* sender) { callback_inapp_close(sender); });
  const engine::Size cs = close->getContentSize();
  close->setPosition(ps.width - 0.75f * cs.width, ps.height - 0.75f * cs.height);
  items.push_back(close);
  engine::MenuItem* video = makeItem(kPacks[kVideoTag], engine::Vec2(0.28f * ps.width, 4 * pitch));
  // The item is hidden, not left out, so its cell stays empty and the shop link keeps its place.
  // The setting is read once, while the panel is being built.
  video->setVisible(incentOn);
  items.push_back(video);
  items.push_back(makeItem(kPacks[kShopTag], engine::Vec2(0.72f * ps.width, 4 * pitch)));

  m_menu = engine::Menu::createWithArray(items);
  // With the menu at the panel's origin, the item positions worked out from the panel's size hold
  // unchanged.
  m_menu->setPosition(0, 0);
  panel->addChild(m_menu);
}

void CoinsInApp::callback_inapp(engine::Ref* item) {
  GameManager* gm = GameManager::sharedGameManager();
  gm->playEffect("click.mp3", false);
  auto* node = dynamic_cast<engine::Node*>(item);
  // A null sender, or one that is not a node, has no tag to act on; it gets the click sound and
  // nothing else.
  if (!node) return;
  const int tag = node->getTag();
  engine::log("mytouch tag: %d", tag);
  if (tag == kVideoTag) {
    // Without a video ready, the press changes nothing, and the suffix of the previous press
    // stays.
    if (gm->_isVideoAvailableToPlay()) {
      m_callBackObject->eventSuffix = "_INAPP_VIDEO";
      gm->_playIncentVideo("in_app_video");
    }
  } else if (tag == kShopTag) {
    m_callBackObject->eventSuffix = "_INAPP_SHOP";
    gm->_showDidozShop();
  } else {
    // Written before the host is asked, so the name is in place whenever the result arrives. Pack
    // 3 gives "_INAPP_SELECTED_3".
    m_callBackObject->eventSuffix = "_INAPP_SELECTED_" + decimal(tag);
    gm->_doPurchase(tag);
  }
}

void CoinsInApp::callback_inapp_close(engine::Ref*) { removeThisLayer(); }

void CoinsInApp::onResultInApp(engine::Ref*) {
  scheduleOnce([this](float dt) { onResultInApp2(dt); }, 0.1f, kRefreshKey);
}

void CoinsInApp::onIncentVideoPlayed(engine::Ref*) {
  GameManager* gm = GameManager::sharedGameManager();
  // Credited before the refresh is scheduled, so the label set 0.1 s later includes the grant.
  gm->updateMyVuduDaravBy(this, gm->getIntegerForKey(keys::CoinsOnVideoWatch));
  scheduleOnce([this](float dt) { onResultInApp2(dt); }, 0.1f, kRefreshKey);
}

void CoinsInApp::onResultInApp2(float) {
  // Observers may close the shop: keep it alive until the label is set.
  engine::RefPtr<CoinsInApp> keep(this);
  // Posted before the balance is read: if an observer adds 1000 to a balance of 500 during the
  // post, the label shows 1500.
  notes().postNotification(kNoteCoinShopPurchase, m_callBackObject.get());
  m_coinLabel->setString(decimal(GameManager::sharedGameManager()->getMyVuduDarav()));
}

void CoinsInApp::removeThisLayer() {
  // A close button pressed together with the back key must not close twice.
  if (m_closing) return;
  // Set before the notification goes out, so an observer that closes the shop in response returns
  // at the check above.
  m_closing = true;
  engine::RefPtr<CoinsInApp> keep(this);
  GameManager::sharedGameManager()->playEffect("click.mp3", false);
  if (m_root) {
    // The panel's removal may free the menu, hence both raw pointers are cleared. The balance
    // label survives through its own reference, so a refresh can still write to it.
    m_root->removeFromParentAndCleanup(true);
    m_root = nullptr;
    m_menu = nullptr;
  }
  notes().postNotification(kNoteCoinShopRemoved);
  removeFromParentAndCleanup(true);
}

void CoinsInApp::onKeyReleased(engine::KeyCode code, engine::Event*) {
  if (code == engine::KeyCode::Back) removeThisLayer();
}
