// The spin wheel on the match layer: screen 7 with the wheel and its six segments, the SPIN
// button and its one turn, the prize paid when the wheel stops, the closing tap, and the HUD
// icon of a power-up in force (also re-made when a saved innings resumes). The rules come
// from spin_wheel.h; this file lays them out and applies them to the innings.
#include <string>

#include "engine/action_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/match/features/msg_layout.h"
#include "game/match/features/msg_screens.h"
#include "game/match/features/spin_wheel.h"
#include "game/match/game_layer_cric.h"
#include "game/match/game_layer_hud.h"
#include "game/match/game_layer_sprites.h"
#include "game/text_format.h"

namespace {

const char* const kLabelFont = "fonts/Modern Grotesk.ttf";
const engine::Color3B kAmountColour{255, 222, 46};
// The full-screen button's picture is laid over the backdrop this faint.
constexpr uint8_t kTapButtonOpacity = 100;
// The HUD icon of a power-up in force.
constexpr float kIconScale = 0.75f;
constexpr uint8_t kIconOpacity = 180;
constexpr uint8_t kSpunButtonOpacity = 50;

engine::Node* wheelScreen(GameLayer_Cric& layer) { return layer.getChildByTag(hud::kMsgScreenTag); }

}  // namespace

namespace msg {

void buildSpinWheel(GameLayer_Cric& layer, Layout& lay) {
  GameManager* g = gm();
  lay.backdrop(true);

  // The closing tap: a button as big as the screen, behind the screen's own menu so SPIN
  // still takes the taps that land on it.
  engine::Sprite* cover = engine::Sprite::create("bg_alpha.png");
  cover->setOpacity(kTapButtonOpacity);
  engine::MenuItemSprite* tapItem = engine::MenuItemSprite::create(
      cover, nullptr, [l = &layer](engine::Ref* sender) { l->wheelScreenTouched(sender); });
  const float coverScale = g->getScaleYFactorFromScaleX(cover->getContentSize());
  if (coverScale > 1.0f) tapItem->setScale(coverScale);
  tapItem->setPosition(engine::Vec2(lay.frameWidth() * 0.5f, lay.frameHeight() * 0.5f));
  engine::Menu* tapMenu = engine::Menu::create(tapItem);
  tapMenu->setPosition(engine::Vec2(0, 0));
  lay.add(tapMenu, 0);

  engine::Sprite* header = lay.sprite("sp_event_header.png", 320, 880, 2);
  g->addTitleToNodeWithSize(header, "Well done!\n Here is your reward.", engine::Color3B::WHITE,
                            g->getScaledY(30));

  engine::Sprite* wheel = engine::Sprite::create("sp_event_wheel.png");
  wheel->setPosition(lay.at(320, 480));
  lay.add(wheel, 3);
  wheel->setTag(hud::kWheelTag);
  lay.sprite("sp_event_wheel_over.png", 320, 480, 4);

  lay.sprite("sp_event_footer.png", 320, 62, 2);
  engine::Label* result = engine::Label::create("Hit Spin and wait for your reward...", kLabelFont,
                                                g->getScaledY(22), engine::Size(lay.frameWidth() * 0.9f, 0),
                                                engine::TextHAlignment::Center);
  result->setPosition(lay.at(320, 62));
  lay.add(result, 5);
  result->setTag(hud::kWheelResultTag);

  layer.loadWheel(wheel);

  engine::MenuItemImage* spin = engine::MenuItemImage::create(
      "btn_spin.png", "btn_spin_2.png", [l = &layer](engine::Ref* sender) { l->cb_spin_wheel(sender); });
  spin->setTag(hud::kWheelSpinTag);
  spin->setPosition(lay.at(320, 168));
  lay.menu()->addChild(spin);

  g->showVB(lay.screen(), MSG_SPIN_WHEEL);
}

}  // namespace msg

void GameLayer_Cric::openSpinWheel() {
  addMsgScreen(MSG_SPIN_WHEEL);
  // The over's last ball may have opened a milestone or challenge card first: the spin is
  // kept for when that card closes rather than lost.
  m_wheelPending = gm()->ingame_msg_state != MSG_SPIN_WHEEL && gm()->currentState == STATE_IN_GAME;
}

void GameLayer_Cric::loadWheel(engine::Sprite* wheel) {
  m_wheelState = WHEEL_READY;
  m_wheelResult = -1;
  if (!wheel) return;
  GameManager* g = gm();
  spinwheel::fillSegments(wheelItems, [this] { return randomNo(); });
  const engine::Size ws = wheel->getContentSize();
  const engine::Vec2 centre(ws.width * 0.5f, ws.height * 0.5f);
  for (int i = 0; i < spinwheel::kSegments; ++i) {
    const WheelItem& item = wheelItems[i];
    const spinwheel::SegmentPlace place = spinwheel::segmentPlace(i, ws.width);
    engine::Sprite* segment = engine::Sprite::create(spinwheel::segmentImage(item.type));
    segment->setPosition(engine::Vec2(centre.x + place.x, centre.y + place.y));
    segment->setRotation(place.rotation);
    wheel->addChild(segment, 1);
    if (!spinwheel::showsAmount(item.type)) continue;
    engine::Label* amount = engine::Label::create(formatText("%d", item.amount), kLabelFont, g->getScaledY(30));
    amount->setColor(kAmountColour);
    const engine::Size ss = segment->getContentSize();
    amount->setPosition(engine::Vec2(ss.width * 0.5f, ss.height * 1.15f));
    segment->addChild(amount, 1);
  }
}

void GameLayer_Cric::cb_spin_wheel(engine::Ref*) {
  GameManager* g = gm();
  if (g->currentState != STATE_IN_GAME || isCoinPurchaseOn) return;
  g->playEffect("click.mp3", false);
  engine::Node* screen = wheelScreen(*this);
  engine::Node* wheel = screen ? screen->getChildByTag(hud::kWheelTag) : nullptr;
  if (wheel && m_wheelState == WHEEL_READY) {
    m_wheelState = WHEEL_SPINNING;
    const int k = static_cast<int>(randomNo() % spinwheel::kSegments);
    (void)randomNo();  // a second draw is taken and not used, as the wheel always has
    m_wheelAngle = spinwheel::spinAngle(k);
    wheel->runAction(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::RotateBy::create(spinwheel::spinSeconds(m_wheelAngle), m_wheelAngle)),
        engine::CallFuncN::create([this](engine::Node* n) { rotationFinished(n); })));
  }
  if (engine::Node* menu = screen ? screen->getChildByTag(hud::kMsgMenuTag) : nullptr)
    if (engine::Node* spin = menu->getChildByTag(hud::kWheelSpinTag)) spin->setOpacity(kSpunButtonOpacity);
}

void GameLayer_Cric::rotationFinished(engine::Node*) {
  GameManager* g = gm();
  m_wheelResult = spinwheel::resultSegment(m_wheelAngle);
  const WheelItem item = wheelItems[m_wheelResult];
  myPowerup.type = item.type;
  myPowerup.amount = item.amount;
  const spinwheel::Prize prize = spinwheel::prizeFor(item);

  switch (item.type) {
    case POWERUP_EXTRA_RUNS:
      myPowerup.type = POWERUP_NONE;
      myPowerup.lastOver = m_numBalls / 6;
      m_extraRuns += item.amount;
      m_curScore += item.amount;
      runs_in_over += item.amount;
      g->updateMatchRecords(MR_RUNS, item.amount);
      // The score behind the screen shows the gift at once.
      updateScoreLabels();
      break;
    case POWERUP_COINS: {
      const int batsman = m_wicket < 0 ? 0 : (m_wicket > 4 ? 4 : m_wicket);
      myPlayScoreData[batsman].bonusRuns += item.amount;
      g->updateMyVuduDaravBy(this, item.amount);
      g->_FlurryWithEventParam("_ECONOMY", "_EARN", formatText("SP_WHEEL_%d", item.amount));
      myPowerup.type = POWERUP_NONE;
      myPowerup.lastOver = m_numBalls / 6;
      break;
    }
    default:
      showPowerUpIcon();
      break;
  }

  if (engine::Node* screen = wheelScreen(*this))
    if (auto* label = dynamic_cast<engine::Label*>(screen->getChildByTag(hud::kWheelResultTag)))
      label->setString(prize.text);
  if (!prize.event.empty()) g->_flurryLogEvent(prize.event);
  g->_FlurryWithEventParam("INGAME", "WHEEL_ITEM", prize.itemValue);
  m_wheelState = WHEEL_SHOWS_RESULT;
}

void GameLayer_Cric::wheelScreenTouched(engine::Ref*) {
  // Taps before the result is shown do nothing.
  if (m_wheelState != WHEEL_SHOWS_RESULT) return;
  gm()->playEffect("click.mp3", false);
  m_wheelState = WHEEL_IDLE;
  removeMsgScreen();
}

void GameLayer_Cric::showPowerUpIcon() {
  if (!spinwheel::lastsNextOver(myPowerup.type)) return;
  GameManager* g = gm();
  if (m_powerUpIcon) m_powerUpIcon->removeFromParent();
  m_powerUpIcon = engine::Sprite::create(spinwheel::segmentImage(myPowerup.type));
  m_powerUpIcon->setScale(kIconScale);
  m_powerUpIcon->setOpacity(kIconOpacity);
  // Beside the score panel at the top left (the panel's own picture gives its size).
  const engine::Size panel = matchsprites::make("n_hud_3.png")->getContentSize();
  const engine::Size icon = m_powerUpIcon->getContentSize();
  m_powerUpIcon->setPosition(engine::Vec2(panel.width + g->getScaledX(6) + icon.width * kIconScale * 0.5f,
                                          g->frameSize.height - panel.height * 0.5f));
  addChild(m_powerUpIcon, hud::kHudZ);
}
