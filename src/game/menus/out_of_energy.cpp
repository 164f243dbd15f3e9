#include "menus/out_of_energy.h"

#include <cstdio>
#include <string>

#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "manager/game_manager.h"

namespace {

constexpr const char* kFont = "fonts/Modern Grotesk.ttf";
constexpr const char* kNoteVideo = "onIncentVideoPlayed";

std::string formatInt(const char* fmt, int value) {
  char text[64];
  std::snprintf(text, sizeof text, fmt, value);
  return text;
}

}  // namespace

bool OutOfEnergy::init() {
  if (!BaseLayer::init()) return false;
  GameManager::sharedGameManager()->isFBInviteInProgress = false;
  addObservers();
  setTouchEnabled(true);
  setTag(kOutOfEnergyTag);
  drawLayer();
  return true;
}

void OutOfEnergy::onExit() {
  engine::NotificationCenter::shared().removeObserver(this, kNoteVideo);
  BaseLayer::onExit();
}

void OutOfEnergy::addObservers() {
  engine::NotificationCenter::shared().addObserver(
      this, [this](engine::Ref* o) { onIncentVideoPlayed(o); }, kNoteVideo);
}

void OutOfEnergy::removeObservers() {
  engine::NotificationCenter::shared().removeObserver(this, kNoteVideo);
}

void OutOfEnergy::drawLayer() {
  GameManager* gm = GameManager::sharedGameManager();
  const float W = gm->frameSize.width;
  const float H = gm->frameSize.height;

  engine::Sprite* background = engine::Sprite::create("n_bg_common.jpg");
  background->setPosition(W / 2, H / 2);
  background->setScaleY(gm->getScaleYFactorFromScaleX(background->getContentSize()));
  addChild(background);

  engine::Sprite* topBar = engine::Sprite::create("n_bg_top_bar.png");
  topBar->setPosition(W / 2, H - topBar->getContentSize().height / 2);
  addChild(topBar);

  engine::Sprite* panel = engine::Sprite::create("n_bg_info_common.png");
  const engine::Size ps = panel->getContentSize();
  panel->setPosition(W / 2, 0.63f * ps.height);
  addChild(panel);

  engine::Sprite* heading = engine::Sprite::create("big-text-box.png");
  const engine::Size hs = heading->getContentSize();
  heading->setPosition(ps.width / 2, ps.height - 0.72f * hs.height);
  panel->addChild(heading);
  gm->addTitleToNodeYS(heading, "OUT OF ENERGY", engine::Color3B::WHITE, 0.5f * hs.height,
                       0.5f * hs.height);

  engine::Label* energy = engine::Label::create("", kFont, gm->getScaledY(25));
  energy->setPosition(0.51f * W, panel->getPositionY() + 0.2f * ps.height);
  addChild(energy, 1, kEnergyLabelTag);

  const bool incentOn = gm->getBoolForKey(keys::IncentOn);
  const float boxY = panel->getPositionY() - ps.height / 2 + 0.38f * ps.height;
  const float panelLeft = W / 2 - ps.width / 2;

  videoBox = engine::MenuItemImage::create("box-bg_1.png", "box-bg_2.png",
                                           [this](engine::Ref* s) { watchVideo(s); });
  videoBox->setPosition(panelLeft + 0.25f * ps.width, boxY);
  videoBox->setVisible(incentOn);
  gm->addTitleToNodeYS(videoBox, formatInt("%d%%", gm->getIntegerForKey(keys::EnergyRefillOnVideo)),
                       engine::Color3B::WHITE, gm->getScaledY(22), 0.2f * videoBox->getContentSize().height);

  coinsBox = engine::MenuItemImage::create("box-bg_1.png", "box-bg_2.png",
                                           [this](engine::Ref* s) { deductCoins_AddEnergy(s); });
  coinsBox->setPosition(incentOn ? panelLeft + 0.75f * ps.width : W / 2, boxY);
  gm->addTitleToNodeYS(coinsBox, formatInt("%d Coins", gm->getIntegerForKey(keys::CoinsForFullEnergy)),
                       engine::Color3B::WHITE, gm->getScaledY(22), 0.2f * coinsBox->getContentSize().height);

  engine::MenuItemImage* back = engine::MenuItemImage::create(
      "n_btn_back.png", "n_btn_back_2.png", [this](engine::Ref* s) { cb_back(s); });
  const engine::Size bs = back->getContentSize();
  back->setPosition(0.7f * bs.width, topBar->getPositionY());
  gm->addTitleToNodeYS(back, "BACK", engine::Color3B::WHITE, 0.7f * bs.height, 0.5f * bs.height);

  engine::MenuItemImage* counter = engine::MenuItemImage::create(
      "n_bg_coins.png", "n_bg_coins_2.png", [this](engine::Ref* s) { showInApp_None(s); });
  const engine::Size cs = counter->getContentSize();
  counter->setPosition(W - 0.7f * cs.width, topBar->getPositionY());
  coinLabel = engine::Label::create(formatInt("%d", gm->getMyVuduDarav()), kFont,
                                    gm->getScaledY(14), engine::Size(0.8f * cs.width, 0.43f * cs.height),
                                    engine::TextHAlignment::Left, engine::TextVAlignment::Center);
  coinLabel->setColor(engine::Color3B::BLACK);
  coinLabel->setPosition(0.99f * coinLabel->getContentSize().width, 0.214f * cs.height);
  counter->addChild(coinLabel);

  engine::Menu* menu = engine::Menu::create(back, videoBox, coinsBox, counter);
  menu->setPosition(0, 0);
  addChild(menu, 2);

  refreshLifeTimer(0);
}

void OutOfEnergy::refreshLifeTimer(int) {
  GameManager* gm = GameManager::sharedGameManager();
  int energy = gm->getIntegerForKey(keys::GDS_TR_LIVES2V19);
  if (energy > gm->GET_MAX_LIVES()) {
    energy = gm->GET_MAX_LIVES();
    gm->setIntegerForKey(keys::GDS_TR_LIVES2V19.name, energy);
  }
  if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kEnergyLabelTag)))
    label->setString(formatInt("%d%%", energy));
}

bool OutOfEnergy::inviteBlocks() {
  GameManager* gm = GameManager::sharedGameManager();
  return gm->isFBInviteInProgress && gm->isFBEnabled() && gm->getBoolForKey(keys::isFBLoggedIn);
}

void OutOfEnergy::watchVideo(engine::Ref*) {
  if (inviteBlocks()) return;
  GameManager* gm = GameManager::sharedGameManager();
  if (gm->_isVideoAvailableToPlay()) gm->_playIncentVideo("out_of_energy_video");
}

void OutOfEnergy::onIncentVideoPlayed(engine::Ref*) {
  rewardKind = kRewardVideo;
  increaseEnergyAndRemoveLayer();
}

void OutOfEnergy::deductCoins_AddEnergy(engine::Ref*) {
  if (inviteBlocks()) return;
  GameManager* gm = GameManager::sharedGameManager();
  gm->playEffect("click.mp3", false);
  const int cost = gm->getIntegerForKey(keys::CoinsForFullEnergy);
  gm->_FlurryWithEventParam("MENU", "OFE", "OUT_OF_ENERGY_COINS");
  gm->_flurryLogEvent("OUT_OF_ENERGY_COINS");
  if (gm->getMyVuduDarav() >= cost) {
    gm->updateMyVuduDaravBy(this, -cost);
    gm->_FlurryWithEventParam("CC_ECONOMY", "CC_SPEND", formatInt("NBR_%d", cost));
    updateCoinLabel();
    rewardKind = kRewardCoins;
    increasePlayerEnergy();
    removeThisLayer();
  } else if (!isCoinPurchaseOn) {
    gm->_flurryLogEvent("OUT_OF_ENERGY_INAPP_POPUP");
    createCoinInAppLayer();
  }
}

void OutOfEnergy::cb_back(engine::Ref*) {
  if (inviteBlocks()) return;
  GameManager::sharedGameManager()->playEffect("click.mp3", false);
  if (callBackObject) callBackObject->isCancelled = true;
  removeThisLayer();
}

void OutOfEnergy::onKeyReleased(engine::KeyCode code, engine::Event* event) {
  BaseLayer::onKeyReleased(code, event);
  if (code != engine::KeyCode::Back) return;
  if (inviteBlocks() || isBee7BubbleAnimationOn()) return;
  GameManager* gm = GameManager::sharedGameManager();
  gm->playEffect("click.mp3", false);
  if (isPopOn && isCoinPurchaseOn) return;
  if (gm->isBee7Enabled() && gm->getBoolForKey(keys::isBee7WallVisible)) {
    gm->_closeBee7OnBackButton();
    return;
  }
  if (callBackObject) callBackObject->isCancelled = true;
  removeThisLayer();
}

void OutOfEnergy::increasePlayerEnergy() {
  GameManager* gm = GameManager::sharedGameManager();
  switch (rewardKind) {
    case kRewardCoins:
      gm->updateEnergy(gm->GET_MAX_LIVES());
      break;
    case kRewardInvite:
      gm->updateEnergy(gm->getIntegerForKey(keys::fb_invite_energy_gain));
      break;
    default:
      gm->updateEnergy(gm->getIntegerForKey(keys::EnergyRefillOnVideo));
      break;
  }
}

void OutOfEnergy::increaseEnergyAndRemoveLayer() {
  runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                     engine::CallFunc::create([this] { increasePlayerEnergy(); }),
                                     engine::CallFunc::create([this] { removeThisLayer(); })));
}

void OutOfEnergy::removeThisLayer() {
  if (m_closing) return;
  m_closing = true;
  engine::RefPtr<OutOfEnergy> keep(this);
  // The opener takes over the object; it outlives this screen.
  engine::RefPtr<CallBackObject> carried = callBackObject;
  engine::NotificationCenter::shared().postNotification(kNoteOutOfEnergyRemoved, carried.get());
  removeFromParentAndCleanup(true);
}
