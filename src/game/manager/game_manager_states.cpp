// GameManager construction and the flow between screens: SwitchState, the two
// notifications the manager observes, and leaving the game.
#include <cstdlib>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "manager/game_manager.h"

namespace {

constexpr const char* kInterstitialDismiss = "onInterstitialDismiss";
constexpr const char* kIntroRemoved = "ingameAnimationRemoved";

}  // namespace

GameManager::GameManager() = default;

GameManager::~GameManager() {
  engine::NotificationCenter::shared().removeAllObservers(this);
}

void GameManager::init() {
  srand48(getServerTimeStamp());
  frameSize = engine::Size(640, 960);
  loadGameData();
  setupSound();
  isChallengeWithFriend = false;
  challengeTurn = 0;
  createClassNameDictionary();
  engine::log("FB Gamemanger constructor ");
  engine::NotificationCenter::shared().addObserver(
      this, [this](engine::Ref* object) { onInterstitialDismiss(object); }, kInterstitialDismiss);
}

void GameManager::SwitchState(int newState) {
  if (currentState == STATE_IN_GAME) {
    // Leaving a match.
    isChallengeWithFriend = false;
    stopBackgroundMusic();
    stopAllEffects();
    if (newState == STATE_MAIN_MENU) {
      playBackgroundMusic("theme_music_64.mp3", true);
    } else {
      // Add-ons bought for that match do not carry over, nor does its save.
      setTournamentFlagData(false);
      for (int k = 0; k < keys::kAddOnCount; ++k) setBoolForKey(keys::GDS_iSpend_isOn(k), false);
    }
  }
  currentState = newState;
  ingame_msg_state = 0;
  mainMenuLayer = nullptr;
  gameLayer = nullptr;

  switch (newState) {
    case STATE_START:
      checkDailyBonus();
      playBackgroundMusic("theme_music_64.mp3", true);
      currentState = STATE_MAIN_MENU;
      break;
    case STATE_MAIN_MENU:
      logMatchSavedData();
      break;
    case STATE_IN_GAME:
      playBackgroundMusic("music.mp3", true);
      break;
    case STATE_INTRO_ANIM:
      engine::NotificationCenter::shared().addObserver(
          this, [this](engine::Ref* object) { ingameAnimationRemoved(object); }, kIntroRemoved);
      break;
    default:
      break;
  }
}

void GameManager::onInterstitialDismiss(engine::Ref* object) {}

void GameManager::ingameAnimationRemoved(engine::Ref* object) {
  engine::NotificationCenter::shared().removeObserver(this, kIntroRemoved);
  SwitchState(STATE_IN_GAME);
}

void GameManager::ExitGame() {
  saveGameData();
  stopBackgroundMusic();
  stopAllEffects();
}

void GameManager::logMatchSavedData() { engine::log("Cricket GameManager logMatchSavedData 1"); }
