/*
 * Shows the player's energy with a countdown to the next refill, and offers more energy for
 * watching a video, paying coins or inviting friends. Each offer sets rewardKind before
 * increasePlayerEnergy reads it, then the screen closes through removeThisLayer, which hands
 * callBackObject back to the opener. Video and invite rewards arrive later as notifications from
 * the host and are paid after a short delay, while coins are paid within the button press. The
 * flags m_grantPending and m_closing, with GameManager's isFBInviteInProgress, keep a second
 * action from starting while one is under way. Beside the offers, a scheduled timer adds energy as
 * refill periods run out and stops itself once the energy is full.
 */
#include "game/menus/out_of_energy.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/bounded.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "engine/text_object.h"
#include "game/manager/game_manager.h"
#include "game/menus/popup_layer.h"
#include "game/menus/screen_parts.h"
#include "game/text_format.h"

namespace {

constexpr const char* kFont = "fonts/Modern Grotesk.ttf";
// Notifications are matched by name, so these strings must equal the ones the senders post, and
// adding and removing an observer must use the same one.
constexpr const char* kNoteVideo = "onIncentVideoPlayed";
constexpr const char* kNoteInvite = "onFBInviteResponse";
constexpr const char* kNoteCoinsUpdated = "onCoinsUpdatedByBranchOrBee7";
// Names the scheduled countdown: drawLayer starts it under this key and timer stops it with the
// same key.
constexpr const char* kTimerKey = "OutOfEnergy.timer";

engine::NotificationCenter& notes() { return engine::NotificationCenter::shared(); }

// Gives null both when no child has the tag and when that child is not a label, which is why
// callers test the result before writing to it.
engine::Label* labelTagged(engine::Node* layer, int tag) {
  return dynamic_cast<engine::Label*>(layer->getChildByTag(tag));
}

}  // namespace

bool OutOfEnergy::init() {
  if (!BaseLayer::init()) return false;
  // The flag lives in GameManager and outlasts this screen. Left set by an earlier visit, it would
  // make buttonsBlocked refuse the offers and the back button for a logged-in player.
  gm()->isFBInviteInProgress = false;
  addObservers();
  setTouchEnabled(true);
  setTag(kOutOfEnergyTag);
  drawLayer();
  // The per-frame update only serves the coin-grant flag, whose observer is added under this same
  // condition, so without it there is nothing to poll.
  if (gm()->isBee7Enabled()) {
    createBubble(true);
    scheduleUpdate();
  }
  return true;
}

void OutOfEnergy::onExit() {
  notes().removeObserver(this, kNoteVideo);
  if (gm()->isFBEnabled() && gm()->getBoolForKey(keys::isFBLoggedIn))
    notes().removeObserver(this, kNoteInvite);
  // Catches what the removals by name leave: the coin-grant observer, and the invite observer if
  // the login flag has changed since drawLayer added it.
  notes().removeAllObservers(this);
  setTouchEnabled(false);
  BaseLayer::onExit();
}

void OutOfEnergy::addObservers() {
  notes().addObserver(this, [this](engine::Ref* o) { onIncentVideoPlayed(o); }, kNoteVideo);
  if (gm()->isBee7Enabled()) {
    // Clears a grant flagged before this screen opened, so that update reacts only to those
    // arriving from now on.
    gm()->isCoinsUpdated = false;
    notes().addObserver(this, [this](engine::Ref* o) { onCoinsUpdatedByBranchOrBee7(o); },
                        kNoteCoinsUpdated);
  }
}

// Leaves the invite observer alone, since drawLayer adds that one only when the invite offer is
// made; onExit removes it.
void OutOfEnergy::removeObservers() {
  notes().removeObserver(this, kNoteVideo);
  notes().removeObserver(this, kNoteCoinsUpdated);
}

void OutOfEnergy::update(float) {
  // The observer only raises the flag and the label is refreshed here, in the frame update.
  // Several grants between two frames therefore cause one refresh.
  if (gm()->isCoinsUpdated) {
    gm()->isCoinsUpdated = false;
    callUpdateCoinsLabel(2);
  }
}

void OutOfEnergy::onCoinsUpdatedByBranchOrBee7(engine::Ref*) { gm()->isCoinsUpdated = true; }

// ---- Layout -----------------------------------------------------------------------------------

void OutOfEnergy::drawLayer() {
  GameManager* g = gm();
  const float W = g->frameSize.width;

  screenparts::addBackdrop(this);
  engine::Sprite* topBar = screenparts::addTopBar(this);
  engine::Sprite* panel = screenparts::addInfoPanel(this);
  const engine::Size ps = panel->getContentSize();

  engine::Sprite* headingPlate = engine::Sprite::create("big-text-box.png");
  const engine::Size hs = headingPlate->getContentSize();
  headingPlate->setPosition(ps.width / 2, ps.height - 0.72f * hs.height);
  panel->addChild(headingPlate);
  g->addTitleToNodeYS(headingPlate, "OUT OF ENERGY", engine::Color3B::WHITE, 0.5f * hs.height,
                      0.5f * hs.height);

  engine::Sprite* divider = engine::Sprite::create("white-line.png");
  divider->setPosition(ps.width / 2, 0.3f * ps.width);
  panel->addChild(divider);

  // An offer box: its picture, and the amount on a plate below its centre.
  auto offerBox = [&](const char* icon, const std::string& amount,
                      std::function<void(engine::Ref*)> callback) {
    engine::MenuItemImage* box =
        engine::MenuItemImage::create("box-bg_1.png", "box-bg_2.png", std::move(callback));
    const engine::Size bs = box->getContentSize();
    engine::Sprite* picture = engine::Sprite::create(icon);
    picture->setPosition(bs.width / 2, bs.height / 2);
    box->addChild(picture);
    engine::Sprite* amountPlate = engine::Sprite::create("text-bg.png");
    const engine::Size pls = amountPlate->getContentSize();
    // Works out at 0.3 of the box height below its lower edge: for a box 100 high, 50 - 80 puts
    // the plate's centre at -30.
    amountPlate->setPosition(bs.width / 2, bs.height / 2 - 0.8f * bs.height);
    box->addChild(amountPlate);
    engine::Label* text = engine::Label::create(
        amount, kFont, g->getScaledY(22), engine::Size(0.85f * pls.width, 0.95f * pls.height),
        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    text->setPosition(0.55f * pls.width, 0.45f * pls.height);
    amountPlate->addChild(text);
    return box;
  };
  // The offers stand in the menu (the screen's space), side by side in the panel's lower half.
  videoBox = offerBox("video-icon.png",
                      formatText("%d%s", g->getIntegerForKey(keys::EnergyRefillOnVideo), "%"),
                      [this](engine::Ref* s) { watchVideo(s); });
  videoBox->setPosition(0.25f * ps.width, 0.38f * ps.height);
  coinsBox = offerBox("img_cric_coins.png", "FULL",
                      [this](engine::Ref* s) { deductCoins_AddEnergy(s); });
  coinsBox->setPosition(0.75f * ps.width, 0.38f * ps.height);
  {
    const engine::Size bs = coinsBox->getContentSize();
    // This sprite is made only to be measured and is not added to any node; its height sizes and
    // places the price label.
    const float coinIconHeight = engine::Sprite::create("img_cric_coins.png")->getContentSize().height;
    engine::Label* price = engine::Label::create(
        formatText("%d Coins", g->getIntegerForKey(keys::CoinsForFullEnergy)), kFont,
        g->getScaledY(28), engine::Size(bs.width, coinIconHeight), engine::TextHAlignment::Right,
        engine::TextVAlignment::Center);
    // The text is right-aligned in a field as wide as the box but centred at a quarter of it. For
    // a box 200 wide the field runs from -50 to 150, so the price ends at 150, above the picture.
    price->setPosition(0.25f * bs.width, bs.height / 2 + 0.75f * coinIconHeight);
    coinsBox->addChild(price);
  }

  // Above the offers, bottom up: each caption just over its box, the countdown plate over the
  // captions, the next-refill line on the plate's top, the energy icon over that line. (Placed
  // by the panel's own numbers alone, the captions would stand under the countdown plate.)
  const float boxTop = videoBox->getPositionY() + videoBox->getContentSize().height / 2;
  // Boxes are placed in screen space but captions are children of the panel, hence the conversion.
  // The centre lies 0.62 of the caption's height above the box, leaving a gap of 0.12: a caption
  // 50 high is centred 31 above the box and spans 6 to 56. xFactor nudges it sideways in panel
  // space.
  auto caption = [&](engine::Node* box, float xFactor, const char* text) {
    engine::Sprite* captionPlate = engine::Sprite::create("text-box.png");
    const engine::Size cs = captionPlate->getContentSize();
    engine::Vec2 at = panel->convertToNodeSpace(engine::Vec2(box->getPositionX(), boxTop + 0.62f * cs.height));
    at.x *= xFactor;
    captionPlate->setPosition(at);
    engine::Label* label = engine::Label::create(text, kFont, g->getScaledY(22));
    label->setColor(engine::Color3B::WHITE);
    label->setPosition(0.48f * cs.width, 0.5f * cs.height);
    captionPlate->addChild(label);
    panel->addChild(captionPlate);
    return captionPlate;
  };
  engine::Node* videoCaption = caption(videoBox, 0.98f, "WATCH VIDEO");
  engine::Node* coinsCaption = caption(coinsBox, 1.0f, "USE COINS");
  // The factor is the 0.62 used for the caption's centre plus half its height, so this is the
  // captions' upper edge (56 above the box for a caption 50 high). Change both factors together,
  // or the countdown plate will overlap the captions or drift away from them.
  const float captionTop = boxTop + 1.12f * coinsCaption->getContentSize().height;

  engine::Sprite* plate = engine::Sprite::create("energy_timer.png");
  const engine::Size plateSize = plate->getContentSize();
  plate->setPosition(W / 2, captionTop + 0.1f * plateSize.height + plateSize.height / 2);
  // The plate, the next-refill line and the countdown all start hidden. The refreshLifeTimer call
  // at the end of the layout finds them by tag and shows them only if energy is missing.
  plate->setVisible(false);
  addChild(plate, 1, kCountdownPlateTag);
  engine::Label* next = engine::Label::create(
      formatText("Next %d%s energy", g->GET_ENERGY_PER_REFILL(), "%"), kFont, g->getScaledY(22));
  next->setPosition(W / 2, plate->getPositionY() + plateSize.height / 2 + g->getScaledY(14));
  next->setVisible(false);
  addChild(next, 1, kNextRefillLabelTag);
  // A placeholder text, replaced by timer on its first tick that finds time left.
  engine::Label* countdown = engine::Label::create("88:88", kFont, g->getScaledY(24));
  countdown->setColor(engine::Color3B::WHITE);
  countdown->setPosition(plate->getPositionX() + 0.25f * plateSize.width,
                         plate->getPositionY() - 0.05f * plateSize.height);
  countdown->setVisible(false);
  addChild(countdown, 1, kCountdownLabelTag);

  // The energy: the icon in the panel over the next-refill line, the percentage on the layer
  // at the icon's lower half.
  energyIcon = engine::Sprite::create("energy_icon.png");
  const float iconHeight = energyIcon->getContentSize().height;
  energyIcon->setScale(1.25f);
  const float nextTop = next->getPositionY() + next->getContentSize().height / 2;
  // getContentSize ignores the scale, so half the icon's height on screen is 1.25 / 2 = 0.625 of
  // iconHeight. For an icon 80 high the centre goes 8 + 50 = 58 above the top of the next-refill
  // line.
  energyIcon->setPosition(panel->convertToNodeSpace(
      engine::Vec2(W / 2, nextTop + 0.1f * iconHeight + 0.625f * iconHeight)));
  panel->addChild(energyIcon);
  // The icon is a child of the panel and the percentage a child of this layer, so the position is
  // converted back to screen space before the label is placed by it.
  const engine::Vec2 iconWorld = panel->convertToWorldSpace(energyIcon->getPosition());
  // Created empty; refreshLifeTimer fills in the percentage.
  engine::Label* energy = engine::Label::create("", kFont, g->getScaledY(25),
                                                engine::Size(0.95f * ps.width, 0.95f * ps.height),
                                                engine::TextHAlignment::Center,
                                                engine::TextVAlignment::Center);
  energy->setPosition(0.51f * W, iconWorld.y - 0.25f * iconHeight);
  addChild(energy, 1, kEnergyLabelTag);

  engine::MenuItemImage* back = engine::MenuItemImage::create(
      "n_btn_back.png", "n_btn_back_2.png", [this](engine::Ref* s) { cb_back(s); });
  const engine::Size bs = back->getContentSize();
  back->setPosition(0.7f * bs.width, topBar->getPositionY());
  g->addTitleToNodeYS(back, "BACK", engine::Color3B::WHITE, 0.7f * bs.height, 0.5f * bs.height);

  engine::MenuItemImage* counter = engine::MenuItemImage::create(
      "n_bg_coins.png", "n_bg_coins_2.png", [this](engine::Ref* s) { showInApp_None(s); });
  const engine::Size cs = counter->getContentSize();
  counter->setPosition(W - 0.7f * cs.width, topBar->getPositionY());
  coinLabel = engine::Label::create(formatText("%d", g->getMyVuduDarav()), kFont,
                                    g->getScaledY(14), engine::Size(0.8f * cs.width, 0.43f * cs.height),
                                    engine::TextHAlignment::Left, engine::TextVAlignment::Center);
  coinLabel->setColor(engine::Color3B::BLACK);
  coinLabel->setPosition(0.99f * coinLabel->getContentSize().width, 0.214f * cs.height);
  counter->addChild(coinLabel);

  std::vector<engine::MenuItem*> items = {back, videoBox, coinsBox, counter};

  // Without rewarded videos only the coins offer shows, centred.
  if (!g->getBoolForKey(keys::IncentOn)) {
    // The amount plate is a child of the box and disappears with it, but the caption and the
    // divider belong to the panel and must be hidden separately.
    videoCaption->setVisible(false);
    divider->setVisible(false);
    videoBox->setVisible(false);
    coinsBox->setPositionX(W / 2);
    // The caption stands in the panel: centred over the box on the screen.
    coinsCaption->setPositionX(panel->convertToNodeSpace(engine::Vec2(W / 2, 0)).x);
  }

  inviteButton = nullptr;
  // The answer is partly random, so it is asked once per layout. The observer and the button both
  // depend on this one result.
  if (inviteOfferDue()) {
    g->_FlurryWithEventParam("FB_INVITE", "EVENT", "OUT_OF_ENERGY_SHOW");
    notes().addObserver(this, [this](engine::Ref* o) { onFBInviteResponse(o); }, kNoteInvite);
    // Between the top bar and the panel: lower down it would cover the offers' amounts.
    const float topBarBottom = topBar->getPositionY() - topBar->getContentSize().height / 2;
    // Halfway between the panel's top and the bar's lower edge: with these at 500 and 600 the
    // button is centred at 550.
    const float inviteY = (panel->getBoundingBox().getMaxY() + topBarBottom) / 2;
    inviteButton = g->createFBInviteButton(engine::Vec2(W / 2, inviteY),
                                           g->getStringForKey(keys::fb_invite_button_str), this,
                                           [this](engine::Ref* s) { fbInvite(s); });
    // The button may come back null; only a real one may join the menu's items.
    if (inviteButton) items.push_back(inviteButton);
  }

  engine::Menu* menu = engine::Menu::createWithArray(items);
  // With the menu at the origin, the positions given to its items are screen positions, which the
  // captions' conversion to panel space relies on.
  menu->setPosition(0, 0);
  addChild(menu, 2);

  refreshLifeTimer(0);
  // At full energy there is nothing to count down, so the timer is not started; once running, it
  // ends itself on reaching the maximum.
  if (g->getIntegerForKey(keys::GDS_TR_LIVES2V19) < g->GET_MAX_LIVES())
    schedule([this](float dt) { timer(dt); }, kTimerKey);
}

bool OutOfEnergy::inviteOfferDue() {
  GameManager* g = gm();
  // The invite needs a login, and onExit tests the same two conditions before it removes the
  // observer by name.
  if (!g->isFBEnabled() || !g->getBoolForKey(keys::isFBLoggedIn)) return false;
  // r / 9 is 0 for r below 9 and 1 for 9: a probability of 0 still offers 9 times in 10.
  const int r = GameManager::getRandomNumber(0, 9);
  return (r / 9) * 100 <= g->getIntegerForKey(keys::fb_invite_out_of_energy_probability);
}

// ---- Energy and countdown ---------------------------------------------------------------------

void OutOfEnergy::refreshLifeTimer(int) {
  GameManager* g = gm();
  const int max = g->GET_MAX_LIVES();
  int energy = g->getIntegerForKey(keys::GDS_TR_LIVES2V19);
  // An amount above the maximum is also corrected in storage, not just on screen: with a maximum
  // of 100, a stored 120 is saved as 100, shown as "100%", and the countdown parts are hidden.
  if (energy > max) {
    energy = max;
    g->setIntegerForKey(keys::GDS_TR_LIVES2V19.name, energy);
  }
  if (engine::Label* label = labelTagged(this, kEnergyLabelTag))
    label->setString(formatText("%d%s", energy, "%"));
  const bool refilling = energy < max;
  for (int tag : {kCountdownPlateTag, kNextRefillLabelTag, kCountdownLabelTag})
    if (engine::Node* node = getChildByTag(tag)) node->setVisible(refilling);
}

void OutOfEnergy::timer(float) {
  GameManager* g = gm();
  // Runs before the times are read, so the countdown below works with whatever checkMyDateTime has
  // left in storage. Clearing the flag makes this happen once per return to the game.
  if (g->isBackFromBackground) {
    g->isBackFromBackground = false;
    g->checkMyDateTime();
    refreshLifeTimer(0);
  }
  const long now = GameManager::getServerTimeStamp();
  const long start = g->getTimeForKey(keys::GDS_START_NEW_TIMERV19.name);
  const long period = g->GET_TIME_FOR_ONE_ENERGY_REFILL();
  // Saturating: a stored start at the edge of a 32-bit long must not wrap.
  const long remaining = engine::saturatingAddLong(engine::saturatingAddLong(period, start), -now);
  engine::Label* countdown = labelTagged(this, kCountdownLabelTag);
  // With a period of 600 and a start of 1000, a time of 1400 leaves 200 and only the text changes;
  // at 1600 nothing is left and one refill is added. A tick adds at most one refill, whatever time
  // has passed.
  if (remaining < 1) {
    g->updateEnergy(g->GET_ENERGY_PER_REFILL());
    const int energy = g->getIntegerForKey(keys::GDS_TR_LIVES2V19);
    if (energy < g->GET_MAX_LIVES()) {
      // The next period counts from now, not from the moment the last one ended. Without a new
      // start, the following tick would find the time still used up and add energy again.
      g->setTimeForKey(keys::GDS_START_NEW_TIMERV19.name, now);
      refreshLifeTimer(0);
    } else {
      // Stores exactly the maximum in case the last refill went past it, then stops the timer, as
      // nothing is left to wait for.
      g->setIntegerForKey(keys::GDS_TR_LIVES2V19.name, g->GET_MAX_LIVES());
      if (countdown) countdown->setString("");
      refreshLifeTimer(0);
      unschedule(kTimerKey);
    }
    return;
  }
  if (countdown) countdown->setString(screenparts::refillCountdownText(remaining, period));
}

// ---- Offers -------------------------------------------------------------------------------------

bool OutOfEnergy::buttonsBlocked() {
  GameManager* g = gm();
  // A grant on its way closes the screen: nothing else may act meanwhile.
  if (m_grantPending || m_closing) return true;
  // The pending invite blocks only while the player is logged in, so after a logout the flag alone
  // does not hold the buttons.
  return g->isFBInviteInProgress && g->isFBEnabled() && g->getBoolForKey(keys::isFBLoggedIn);
}

void OutOfEnergy::watchVideo(engine::Ref*) {
  if (buttonsBlocked()) return;
  // No energy is given here: the reward follows only when the host posts kNoteVideo, which leads
  // to onIncentVideoPlayed.
  if (gm()->_isVideoAvailableToPlay()) gm()->_playIncentVideo("out_of_energy_video");
}

void OutOfEnergy::onIncentVideoPlayed(engine::Ref*) {
  // Tests only the grant flags, not buttonsBlocked, so that an invite still in progress does not
  // swallow the reward for a watched video. A repeated notification ends here and pays nothing.
  if (m_grantPending || m_closing) return;
  rewardKind = kRewardVideo;
  increaseEnergyAndRemoveLayer();
}

void OutOfEnergy::deductCoins_AddEnergy(engine::Ref*) {
  if (buttonsBlocked()) return;
  GameManager* g = gm();
  g->playEffect("click.mp3", false);
  const int cost = g->getIntegerForKey(keys::CoinsForFullEnergy);
  g->_FlurryWithEventParam("MENU", "OFE", "OUT_OF_ENERGY_COINS");
  g->_flurryLogEvent("OUT_OF_ENERGY_COINS");
  // Having exactly the price is enough and leaves 0 coins. Payment, energy and closing happen in
  // this one call, without the delay of the other rewards, and removeThisLayer sets the flag that
  // stops a second press from paying again.
  if (g->getMyVuduDarav() >= cost) {
    g->updateMyVuduDaravBy(this, -cost);
    g->_FlurryWithEventParam("CC_ECONOMY", "CC_SPEND", formatText("NBR_%d", cost));
    updateCoinLabel();
    rewardKind = kRewardCoins;
    increasePlayerEnergy();
    removeThisLayer();
  } else if (!isCoinPurchaseOn) {
    // Too few coins open the coin shop instead, unless a shop or the invite pop-up, which sets the
    // same flag, is already up.
    g->_flurryLogEvent("OUT_OF_ENERGY_INAPP_POPUP");
    createCoinInAppLayer();
  }
}

void OutOfEnergy::cb_back(engine::Ref*) {
  if (buttonsBlocked()) return;
  gm()->playEffect("click.mp3", false);
  // Must be set before the layer goes, because removeThisLayer posts this object and the opener
  // reads it there: the main menu retries the chosen mode unless it is cancelled.
  if (callBackObject) callBackObject->isCancelled = true;
  removeThisLayer();
}

void OutOfEnergy::onKeyReleased(engine::KeyCode code, engine::Event* event) {
  BaseLayer::onKeyReleased(code, event);
  if (code != engine::KeyCode::Back) return;
  // Modal: the screen under it (a match that keeps its listeners behind a message screen)
  // must not take the same key press as well.
  if (event) event->stopPropagation();
  if (buttonsBlocked() || isBee7BubbleAnimationOn()) return;
  GameManager* g = gm();
  g->playEffect("click.mp3", false);
  // While a shop or pop-up is up, this handler does not close the screen beneath it.
  if (isPopOn && isCoinPurchaseOn) return;
  // A visible offer wall takes the key press first; the energy screen stays and needs another
  // press to close.
  if (g->isBee7Enabled() && g->getBoolForKey(keys::isBee7WallVisible)) {
    g->_closeBee7OnBackButton();
    return;
  }
  if (callBackObject) callBackObject->isCancelled = true;
  removeThisLayer();
}

// ---- Invites ------------------------------------------------------------------------------------

void OutOfEnergy::fbInvite(engine::Ref*) {
  GameManager* g = gm();
  // buttonsBlocked is not used here: the pending-invite flag is tested on its own below, so that a
  // press during a pending request can still reach the network check at the end.
  if (m_grantPending || m_closing) return;
  if (g->_checkNetworkWithMsg(true) && g->isFBEnabled() && !g->isFBInviteInProgress) {
    // Raised before the request goes out, so a second press cannot send another and the other
    // buttons rest until the host answers.
    g->isFBInviteInProgress = true;
    g->_fbSendGameRequestButtonPressed();
    return;
  }
  // Reached when there is no network, when the social features are off, or when a request is
  // already pending. The flag is dropped only if the network is gone, which frees buttons that
  // would otherwise wait for an answer.
  if (!g->_checkNetworkWithMsg(true)) g->isFBInviteInProgress = false;
}

void OutOfEnergy::onFBInviteResponse(engine::Ref* sender) {
  GameManager* g = gm();
  auto* text = dynamic_cast<engine::TextObject*>(sender);
  // The host's text: anything that is not a count reads 0, a huge count stays a count.
  long parsed = text ? std::strtol(text->getText().c_str(), nullptr, 10) : 0;
  // The cap comes before the conversion to int, which a larger long might not fit. strtol reads
  // leading digits only: "3" gives 3 and "abc" gives 0, while "-2" is raised to 0 on the next
  // step.
  if (parsed > 1000000) parsed = 1000000;
  const int sent = parsed < 0 ? 0 : static_cast<int>(parsed);
  g->_FlurryWithEventParam("FB_INVITE", "SENT_COUNT_OUT_OF_ENERGY", formatText("%d", sent));
  if (sent < 1) {
    // Nobody was invited, so there is no reward; clearing the flag lets the buttons act again.
    g->isFBInviteInProgress = false;
    return;
  }
  // The pop-up is built by an action instead of inside the notification's delivery. The
  // in-progress flag stays set, so the offers remain blocked until the player confirms the pop-up.
  runAction(engine::CallFunc::create([this, sent] { showFBInviteResponsePopup(this, sent); }));
}

void OutOfEnergy::showFBInviteResponsePopup(engine::Node*, int sent) {
  if (isCoinPurchaseOn) return;
  GameManager* g = gm();
  enableBubbleTouch(false);
  const std::string message = sent > 1 ? g->getStringForKey(keys::fb_invite_response_str_multiple)
                                       : g->getStringForKey(keys::fb_invite_response_str_single);
  PopupLayer* popup = PopupLayer::createInformation(message, this, &OutOfEnergy::fbInviteButtonClicked);
  if (!popup) return;
  addChild(popup, kInvitePopupZ, kInvitePopupTag);
  // Marks the pop-up as a modal child: deductCoins_AddEnergy opens no shop over it, and a further
  // invite response adds no second pop-up.
  isCoinPurchaseOn = true;
}

void OutOfEnergy::fbInviteButtonClicked(engine::Node* button) {
  // Only the button tagged 0 confirms; a null or any other button changes nothing and pays
  // nothing.
  if (!button || button->getTag() != 0) return;
  GameManager* g = gm();
  enableBubbleTouch(true);
  setKeypadEnabled(true);
  setTouchEnabled(true);
  g->playEffect("click.mp3", false);
  isCoinPurchaseOn = false;
  g->isFBInviteInProgress = false;
  // The invite is paid here, on confirmation, not when the response arrives. The number of friends
  // only chose the message: one invite and five bring the same gain.
  rewardKind = kRewardInvite;
  increaseEnergyAndRemoveLayer();
}

// ---- Grant and close ----------------------------------------------------------------------------

void OutOfEnergy::increasePlayerEnergy() {
  GameManager* g = gm();
  // rewardKind must be set by the caller beforehand. The coins case passes a whole maximum to the
  // call that timer feeds with a single refill, so even an empty store is filled. The video reward
  // is the default and also covers any other value.
  switch (rewardKind) {
    case kRewardCoins:
      g->updateEnergy(g->GET_MAX_LIVES());
      break;
    case kRewardInvite:
      g->updateEnergy(g->getIntegerForKey(keys::fb_invite_energy_gain));
      break;
    default:
      g->updateEnergy(g->getIntegerForKey(keys::EnergyRefillOnVideo));
      break;
  }
}

void OutOfEnergy::increaseEnergyAndRemoveLayer() {
  if (m_grantPending || m_closing) return;
  // Set before the delay begins, so that for the next half second the buttons, the back key and
  // further rewards are refused and the energy is granted once.
  m_grantPending = true;
  // The order matters: the energy is stored before removeThisLayer tells the opener, which may at
  // once check whether there is enough to play.
  runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                     engine::CallFunc::create([this] { increasePlayerEnergy(); }),
                                     engine::CallFunc::create([this] { removeThisLayer(); })));
}

void OutOfEnergy::removeThisLayer() {
  if (m_closing) return;
  // Set before the notification, whose observers run during the post and could lead back here; a
  // second call then returns at once.
  m_closing = true;
  // Removal from the parent may drop the last reference to this layer, so this one keeps it alive
  // until the method has finished.
  engine::RefPtr<OutOfEnergy> keep(this);
  // The opener takes over the object; it outlives this screen.
  engine::RefPtr<CallBackObject> carried = callBackObject;
  // Posted while the layer is still in place. The local reference keeps the object alive through
  // the delivery, even if an observer changes callBackObject; with none set, observers receive
  // null.
  engine::NotificationCenter::shared().postNotification(kNoteOutOfEnergyRemoved, carried.get());
  removeFromParentAndCleanup(true);
}
