// Coins, toasts, titles, the invite button, sponsor video banners and sound: the
// small GameManager services every screen shares.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/audio.h"
#include "engine/bounded.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/text_format.h"

namespace {

constexpr const char* kFont = "fonts/Modern Grotesk.ttf";

// Toasts sit above the screen's own panels; a kept toast (no auto-remove) is found by its tag.
constexpr int kToastZ = 200;
constexpr int kKeptToastTag = 786;
constexpr float kSlide = 0.2f;
constexpr float kToastHold = 2.0f;

// Sponsor banners sit above everything a screen adds.
constexpr int kBannerZ = 111111;

// The slide-in, hold, slide-out shared by toasts and banners: `tail` runs at the end.
engine::Sequence* slideInHoldOut(engine::Vec2 shown, engine::Vec2 hidden, float hold,
                                 engine::FiniteTimeAction* tail) {
  auto* in = engine::Spawn::create(engine::MoveTo::create(kSlide, shown),
                                   engine::FadeIn::create(kSlide));
  auto* out = engine::Spawn::create(engine::MoveTo::create(kSlide, hidden),
                                    engine::FadeOut::create(kSlide));
  return engine::Sequence::create(in, engine::DelayTime::create(hold), out, tail);
}

}  // namespace

// ---- Coins ----

int GameManager::getMyVuduDarav() { return getIntegerForKey(keys::GDS_MyVuduDarav); }

void GameManager::updateMyVuduDaravBy(engine::Node* node, int delta) {
  if (delta == 0) return;
  setIntegerForKey(keys::GDS_MyVuduDarav.name, engine::saturatingAdd(getMyVuduDarav(), delta));
  if (delta > 0) {
    if (node) showAlert(node, formatText("%d VuduDarav added", delta), true);
    playEffect("coins_collect.mp3", false);
  } else if (node) {
    // -delta of INT_MIN does not fit: report the largest amount that does.
    const int shown = delta == INT_MIN ? INT_MAX : -delta;
    showAlert(node, formatText("%d VuduDarav deducted", shown), true);
  }
}

void GameManager::updateCoinsAndPowerUp(engine::Node* node) {
  updateMyVuduDaravBy(node, getIntegerForKey(keys::fb_login_coins_reward));
  const int kind = getIntegerForKey(keys::FB_LOGIN_POWERUP);
  const std::string owned = keys::GDS_iSpend(kind);
  setIntegerForKey(owned, engine::saturatingAdd(getIntegerForKey(owned, keys::kAddOnDefaultCount), 1));
  setBoolForKey(keys::FB_SHOW_BUTTON_IN_SETTINGS.name, true);
}

// ---- Toasts ----

void GameManager::showAlert(engine::Node* node, const std::string& message, bool autoRemove) {
  if (!node) return;
  AlertData data{node, message, autoRemove};
  // Built on the next frame, by an action of the node itself: if the node goes away
  // first, the action goes with it and no toast is built. The manager is looked up when
  // the action fires, not captured: a purge in between must not leave it a freed manager.
  node->runAction(engine::CallFunc::create([data] {
    if (GameManager* manager = GameManager::m_mySingleton) manager->drawAlert(data.node, data);
  }));
}

float GameManager::toastFontSize(const std::string& message, engine::Size textBox) {
  // A message taller than the box would be cut off at its edges (long texts: the store's
  // trouble, the host's invite answers): its size comes down until the lines fit.
  const float smallest = getScaledY(11);
  float size = getScaledY(22);
  while (size > smallest &&
         engine::Label::create(message, kFont, size, engine::Size(textBox.width, 0))->getContentSize().height >
             textBox.height)
    size = std::max(smallest, size * 0.9f);
  return size;
}

void GameManager::drawAlert(engine::Node* node, const AlertData& data) {
  if (!node) return;
  engine::Sprite* toast = engine::Sprite::create("toastpopup.png");
  const engine::Size box = toast->getContentSize();
  const engine::Vec2 shown(frameSize.width / 2, box.height / 2);
  const engine::Vec2 hidden(frameSize.width / 2, -box.height / 2);
  toast->setPosition(shown);
  node->addChild(toast, kToastZ);

  const engine::Size textBox(0.4f * box.width, 0.8f * box.height);
  engine::Label* text = engine::Label::create(data.message, kFont, toastFontSize(data.message, textBox), textBox,
                                              engine::TextHAlignment::Left, engine::TextVAlignment::Center);
  text->setPosition(0.6f * box.width, 0.5f * box.height);
  toast->addChild(text);
  // The text fades with its plate.
  toast->setCascadeOpacityEnabled(true);

  engine::FiniteTimeAction* tail;
  if (data.autoRemove) {
    tail = engine::RemoveSelf::create(true);
  } else {
    toast->setTag(kKeptToastTag);
    tail = engine::DelayTime::create(0);
  }
  toast->runAction(slideInHoldOut(shown, hidden, kToastHold, tail));
}

// ---- Titles ----

void GameManager::addTitleToNode(engine::Node* node, const std::string& text, engine::Color3B color) {
  if (!node) return;
  addTitleToNodeYS(node, text, color, 0.35f * node->getContentSize().height,
                   node->getContentSize().height / 2);
}

void GameManager::addTitleToNodeWithSize(engine::Node* node, const std::string& text,
                                         engine::Color3B color, float fontSize) {
  if (!node) return;
  addTitleToNodeYS(node, text, color, fontSize, node->getContentSize().height / 2);
}

void GameManager::addTitleToNodeYS(engine::Node* node, const std::string& text,
                                   engine::Color3B color, float fontSize, float y) {
  if (!node) return;
  const float x = node->getContentSize().width / 2;
  // Shadow first, one point right and down, so the coloured label draws over it.
  engine::Label* shadow = engine::Label::create(text, kFont, fontSize, engine::Size(),
                                                engine::TextHAlignment::Center,
                                                engine::TextVAlignment::Top);
  shadow->setColor(engine::Color3B::BLACK);
  shadow->setPosition(x + 1, y - 1);
  node->addChild(shadow);
  engine::Label* label = engine::Label::create(text, kFont, fontSize, engine::Size(),
                                               engine::TextHAlignment::Center,
                                               engine::TextVAlignment::Top);
  label->setColor(color);
  label->setPosition(x, y);
  node->addChild(label);
}

// ---- Social invite button ----

engine::MenuItem* GameManager::createFBInviteButton(engine::Vec2 position, const std::string& caption,
                                                    engine::Ref* target,
                                                    std::function<void(engine::Ref*)> callback) {
  // The target is the callback's owner; the callback already reaches it.
  (void)target;
  engine::MenuItemImage* button = engine::MenuItemImage::create(
      "fb/fb_invite_button.png", "fb/fb_invite_button_2.png", std::move(callback));
  button->setPosition(position);
  const engine::Size size = button->getContentSize();
  engine::Label* label = engine::Label::create(caption, kFont, getScaledY(30), size,
                                               engine::TextHAlignment::Center,
                                               engine::TextVAlignment::Center);
  label->setColor(engine::Color3B::WHITE);
  label->setPosition(size.width / 2, size.height * 0.2f);
  button->addChild(label);
  return button;
}

// ---- Sponsor video banner ----

void GameManager::showVB(engine::Node* node, int screenNumber) {
  (void)screenNumber;  // every screen shows the same banners
  if (!node) return;
  if (!_isBrandingEnabled()) return;
  const int i = static_cast<int>(getRandomNo() % keys::kVideoBannerCount) + 1;
  if (getIntegerForKey(keys::vb("enabled", i), keys::kVbEnabledDefault) == 0) return;
  // The picture's name is ours ("v1.png" .. "v3.png"); only its content comes from the host.
  engine::FileUtils& files = engine::FileUtils::shared();
  const std::string path = files.getWritablePath() + formatText("v%d.png", i);
  if (!files.isFileExist(path)) return;

  engine::Sprite* banner = engine::Sprite::create(path);
  const engine::Size box = banner->getContentSize();
  const engine::Vec2 shown(frameSize.width / 2, box.height / 2);
  const engine::Vec2 hidden(frameSize.width / 2, -box.height / 2);
  node->addChild(banner, kBannerZ, kVideoBannerTag);
  banner->setPosition(hidden);
  banner->setCascadeOpacityEnabled(true);

  const std::string caption = getStringForKey(keys::vb("text", i), keys::kVbTextDefault);
  const std::string link = getStringForKey(keys::vb("link", i), keys::kVbLinkDefault);
  // Seconds on screen, as the host sets them: a banner never stays for good.
  const int duration = engine::clampInt(getIntegerForKey(keys::vb("duration", i), keys::kVbDurationDefault), 0, 60);
  (void)link;  // opened by the screen that receives the touch, through the banner number

  if (!caption.empty()) {
    const float p1x = static_cast<float>(getIntegerForKey(keys::vb("p1x", i), keys::kVbBoxDefault));
    const float p1y = static_cast<float>(getIntegerForKey(keys::vb("p1y", i), keys::kVbBoxDefault));
    const float p2x = static_cast<float>(getIntegerForKey(keys::vb("p2x", i), keys::kVbBoxDefault));
    const float p2y = static_cast<float>(getIntegerForKey(keys::vb("p2y", i), keys::kVbBoxDefault));
    const float w0 = static_cast<float>(getIntegerForKey(keys::vb("width", i), keys::kVbBoxDefault));
    const float h0 = static_cast<float>(getIntegerForKey(keys::vb("height", i), keys::kVbBoxDefault));
    // Without a reference size the text box is undefined: the picture shows uncaptioned.
    if (w0 > 0 && h0 > 0) {
      const engine::Vec2 origin(p1x / w0 * box.width, p1y / h0 * box.height);
      const engine::Size size((p2x - p1x) / w0 * box.width, (p2y - p1y) / h0 * box.height);
      engine::Label* label = engine::Label::create(caption, kFont, getScaledY(15), size,
                                                   engine::TextHAlignment::Left,
                                                   engine::TextVAlignment::Center);
      label->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
      banner->addChild(label);
    }
  }

  banner->runAction(slideInHoldOut(shown, hidden, static_cast<float>(duration),
                                   engine::RemoveSelf::create(true)));
  // The banner number rides on the sprite so a touch on it can open that banner's link.
  banner->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(i)));
  _FlurryWithEventParam("BRANDING_SHOWN", "IMAGE_ID", std::to_string(i));
}

// ---- Sound ----

void GameManager::setupSound() {
  engine::Audio& audio = engine::Audio::shared();
  audio.preloadBackgroundMusic("music.mp3");
  audio.preloadBackgroundMusic("theme_music_64.mp3");
}

void GameManager::preloadMatchEffects() {
  engine::Audio& audio = engine::Audio::shared();
  for (const char* effect : {"hit.mp3", "hitand4.mp3", "six.mp3", "wickethit.mp3", "runup.mp3",
                             "coins_collect.mp3"})
    audio.preloadEffect(effect);
}

void GameManager::playEffect(const std::string& file, bool loop) {
  if (!isSoundOn) return;
  engine::Audio::shared().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void GameManager::playBackgroundMusic(const std::string& file, bool loop) {
  if (!isSoundOn) return;
  engine::Audio& audio = engine::Audio::shared();
  if (audio.isBackgroundMusicPlaying()) audio.stopBackgroundMusic(false);
  audio.playBackgroundMusic(file, loop);
}

void GameManager::stopBackgroundMusic() { engine::Audio::shared().stopBackgroundMusic(false); }

void GameManager::stopAllEffects() {
  if (!isSoundOn) return;
  engine::Audio::shared().stopAllEffects();
}
