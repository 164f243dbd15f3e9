// Coins, toasts, titles, banners and sound: first bodies so the manager links and
// plays; the screens' full versions of these services replace them.
#include "engine/audio.h"
#include "manager/game_manager.h"

int GameManager::getMyVuduDarav() { return getIntegerForKey(keys::GDS_MyVuduDarav); }

void GameManager::updateMyVuduDaravBy(engine::Node* node, int delta) {
  if (delta == 0) return;
  setIntegerForKey(keys::GDS_MyVuduDarav.name, getMyVuduDarav() + delta);
}

void GameManager::updateCoinsAndPowerUp(engine::Node* node) {
  updateMyVuduDaravBy(node, getIntegerForKey(keys::fb_login_coins_reward));
  const int kind = getIntegerForKey(keys::FB_LOGIN_POWERUP);
  setIntegerForKey(keys::GDS_iSpend(kind), getIntegerForKey(keys::GDS_iSpend(kind), 0) + 1);
  setBoolForKey(keys::FB_SHOW_BUTTON_IN_SETTINGS.name, true);
}

void GameManager::showAlert(engine::Node* node, const std::string& message, bool autoRemove) {}
void GameManager::drawAlert(engine::Node* node, const AlertData& data) {}
void GameManager::addTitleToNode(engine::Node* node, const std::string& text, engine::Color3B color) {}
void GameManager::addTitleToNodeWithSize(engine::Node* node, const std::string& text,
                                         engine::Color3B color, float fontSize) {}
void GameManager::addTitleToNodeYS(engine::Node* node, const std::string& text,
                                   engine::Color3B color, float fontSize, float y) {}
engine::MenuItem* GameManager::createFBInviteButton(engine::Vec2 position, const std::string& caption,
                                                    engine::Ref* target,
                                                    std::function<void(engine::Ref*)> callback) {
  return nullptr;
}
void GameManager::showVB(engine::Node* node, int screenNumber) {}

void GameManager::setupSound() {
  engine::Audio& audio = engine::Audio::shared();
  audio.preloadBackgroundMusic("music.mp3");
  audio.preloadBackgroundMusic("theme_music_64.mp3");
  for (const char* effect : {"hit.mp3", "hitand4.mp3", "six.mp3", "wickethit.mp3", "runup.mp3",
                             "coins_collect.mp3"})
    audio.preloadEffect(effect);
}

void GameManager::playEffect(const std::string& file, bool loop) {
  if (isSoundOn) engine::Audio::shared().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void GameManager::playBackgroundMusic(const std::string& file, bool loop) {
  if (!isSoundOn) return;
  engine::Audio& audio = engine::Audio::shared();
  if (audio.isBackgroundMusicPlaying()) audio.stopBackgroundMusic();
  audio.playBackgroundMusic(file, loop);
}

void GameManager::stopBackgroundMusic() { engine::Audio::shared().stopBackgroundMusic(false); }

void GameManager::stopAllEffects() {
  if (isSoundOn) engine::Audio::shared().stopAllEffects();
}
