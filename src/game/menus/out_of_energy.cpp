#include "game/menus/out_of_energy.h"

#include <cstdio>
#include <functional>
#include <string>

#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/menus/screen_parts.h"
#include "game/text_format.h"

namespace {

constexpr const char* kFont = "fonts/Modern Grotesk.ttf";
constexpr const char* kNoteVideo = "onIncentVideoPlayed";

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

  screenparts::addBackdrop(this);
  engine::Sprite* topBar = screenparts::addTopBar(this);
  engine::Sprite* panel = screenparts::addInfoPanel(this);
  const engine::Size ps = panel->getContentSize();

  engine::Sprite* heading = engine::Sprite::create("big-text-box.png");
  const engine::Size hs = heading->getContentSize();
  heading->setPosition(ps.width / 2, ps.height - 0.72f * hs.height);
  panel->addChild(heading);
  gm->addTitleToNodeYS(heading, "OUT OF ENERGY", engine::Color3B::WHITE, 0.5f * hs.height,
                       0.5f * hs.height);

  // Energy: the icon in the panel, the percentage on the layer just under it.
  engine::Sprite* energyIcon = engine::Sprite::create("energy_icon.png");
  const float iconHeight = energyIcon->getContentSize().height;
  energyIcon->setScale(1.25f);
  energyIcon->setPosition(ps.width / 2, 0.52f * ps.height + iconHeight);
  panel->addChild(energyIcon);
  const engine::Vec2 iconWorld = panel->convertToWorldSpace(energyIcon->getPosition());
  engine::Label* energy = engine::Label::create("", kFont, gm->getScaledY(25),
                                                engine::Size(0.95f * ps.width, 0.95f * ps.height),
                                                engine::TextHAlignment::Center,
                                                engine::TextVAlignment::Center);
  energy->setPosition(0.51f * W, iconWorld.y - 0.25f * iconHeight);
  addChild(energy, 1, kEnergyLabelTag);

  engine::Sprite* divider = engine::Sprite::create("white-line.png");
  divider->setPosition(ps.width / 2, 0.3f * ps.width);
  panel->addChild(divider);

  const bool incentOn = gm->getBoolForKey(keys::IncentOn);
  const float panelLeft = W / 2 - ps.width / 2;
  const float panelBottom = panel->getPositionY() - ps.height / 2;
  const float boxY = panelBottom + 0.38f * ps.height;

  // An offer box: its picture, and the amount on a plate below its centre.
  auto offerBox = [&](const char* icon, const std::string& amount,
                      std::function<void(engine::Ref*)> callback) {
    engine::MenuItemImage* box =
        engine::MenuItemImage::create("box-bg_1.png", "box-bg_2.png", std::move(callback));
    const engine::Size bs = box->getContentSize();
    engine::Sprite* picture = engine::Sprite::create(icon);
    picture->setPosition(bs.width / 2, bs.height / 2);
    box->addChild(picture);
    engine::Sprite* plate = engine::Sprite::create("text-bg.png");
    const engine::Size pls = plate->getContentSize();
    plate->setPosition(bs.width / 2, bs.height / 2 - 0.8f * bs.height);
    box->addChild(plate);
    engine::Label* text = engine::Label::create(
        amount, kFont, gm->getScaledY(22), engine::Size(0.85f * pls.width, 0.95f * pls.height),
        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    text->setPosition(0.55f * pls.width, 0.45f * pls.height);
    plate->addChild(text);
    return box;
  };
  auto caption = [&](engine::Node* box, const char* text) {
    engine::Sprite* plate = engine::Sprite::create("text-box.png");
    const engine::Size cs = plate->getContentSize();
    const engine::Vec2 at = panel->convertToNodeSpace(box->getPosition());
    plate->setPosition(box == videoBox ? 0.98f * at.x : at.x, at.y + 1.12f * cs.height);
    engine::Label* label = engine::Label::create(text, kFont, gm->getScaledY(22));
    label->setColor(engine::Color3B::WHITE);
    label->setPosition(0.48f * cs.width, 0.5f * cs.height);
    plate->addChild(label);
    panel->addChild(plate);
    return plate;
  };

  videoBox = offerBox("video-icon.png",
                      formatText("%d%%", gm->getIntegerForKey(keys::EnergyRefillOnVideo)),
                      [this](engine::Ref* s) { watchVideo(s); });
  videoBox->setPosition(panelLeft + 0.25f * ps.width, boxY);
  coinsBox = offerBox("img_cric_coins.png", "FULL",
                      [this](engine::Ref* s) { deductCoins_AddEnergy(s); });
  // Without rewarded videos only the coins offer shows, centred.
  coinsBox->setPosition(incentOn ? panelLeft + 0.75f * ps.width : W / 2, boxY);
  {
    const engine::Size bs = coinsBox->getContentSize();
    const float coinIconHeight = engine::Sprite::create("img_cric_coins.png")->getContentSize().height;
    engine::Label* price = engine::Label::create(
        formatText("%d Coins", gm->getIntegerForKey(keys::CoinsForFullEnergy)), kFont,
        gm->getScaledY(28), engine::Size(bs.width, coinIconHeight), engine::TextHAlignment::Right,
        engine::TextVAlignment::Center);
    price->setPosition(0.25f * bs.width, bs.height / 2 + 0.75f * coinIconHeight);
    coinsBox->addChild(price);
  }
  engine::Node* videoCaption = caption(videoBox, "WATCH VIDEO");
  caption(coinsBox, "USE COINS");
  if (!incentOn) {
    videoCaption->setVisible(false);
    divider->setVisible(false);
    videoBox->setVisible(false);
  }

  engine::MenuItemImage* back = engine::MenuItemImage::create(
      "n_btn_back.png", "n_btn_back_2.png", [this](engine::Ref* s) { cb_back(s); });
  const engine::Size bs = back->getContentSize();
  back->setPosition(0.7f * bs.width, topBar->getPositionY());
  gm->addTitleToNodeYS(back, "BACK", engine::Color3B::WHITE, 0.7f * bs.height, 0.5f * bs.height);

  engine::MenuItemImage* counter = engine::MenuItemImage::create(
      "n_bg_coins.png", "n_bg_coins_2.png", [this](engine::Ref* s) { showInApp_None(s); });
  const engine::Size cs = counter->getContentSize();
  counter->setPosition(W - 0.7f * cs.width, topBar->getPositionY());
  coinLabel = engine::Label::create(formatText("%d", gm->getMyVuduDarav()), kFont,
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
    label->setString(formatText("%d%%", energy));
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
    gm->_FlurryWithEventParam("CC_ECONOMY", "CC_SPEND", formatText("NBR_%d", cost));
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
