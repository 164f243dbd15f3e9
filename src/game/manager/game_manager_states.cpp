// GameManager construction and the flow between screens: SwitchState, the two
// notifications the manager observes, and leaving the game.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/texture_cache.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/transition.h"
#include "engine/view.h"
#include "host/advertising_kit.h"
#include "host/analytics.h"
#include "host/host_calls.h"
#include "game/assets/asset_names.h"
#include "game/manager/game_manager.h"
#include "game/match/game_layer_cric.h"
#include "game/menus/game_settings_layer.h"
#include "game/menus/help_layer.h"
#include "game/menus/ingame_intro_anim.h"
#include "game/menus/main_menu_layer.h"

namespace {

constexpr const char* kInterstitialDismiss = "onInterstitialDismiss";
constexpr const char* kIntroRemoved = "ingameAnimationRemoved";
constexpr float kFadeSeconds = 0.5f;

void replaceScene(engine::Scene* scene, float fadeSeconds) {
  if (!scene) return;
  if (fadeSeconds > 0)
    engine::Director::shared().replaceScene(scene, fadeSeconds);
  else
    engine::Director::shared().replaceScene(scene);
}

// The advertising kit: its assets come from a "greedygame" search path, and once its
// download is active (events 0 and 2) its asset folder is searched first.
void initialiseAdvertisingKit() {
  engine::FileUtils::shared().addSearchPath("greedygame");
  host::advertisingKit().initialize(
      [](int event) {
        engine::log("GreedyGame Greedy > on_init %d", event);
        if (event != 0 && event != 2) return;
        const std::string folder = host::advertisingKit().activeAssetFolder();
        if (folder.empty()) return;
        // Repeats are dropped by the file utilities, so the folder only moves to the front.
        std::vector<std::string> paths{folder};
        for (const std::string& p : engine::FileUtils::shared().getSearchPaths()) paths.push_back(p);
        engine::FileUtils::shared().setSearchPaths(paths);
      },
      [](float progress) {
        engine::log("GreedyGame downloadProgress > : %f", progress);
        char text[64];
        std::snprintf(text, sizeof text, "Loading progress %f%%", progress);
        engine::log("GreedyGame onProgress myString valus is %s", text);
      });
}

}  // namespace

GameManager::GameManager() = default;

GameManager::~GameManager() {
  engine::Store::shared().setListener(nullptr);
  engine::NotificationCenter::shared().removeAllObservers(this);
}

void GameManager::init() {
  watchStore();
  srand48(getServerTimeStamp());
  // Without a view (a bare test) the design frame stands in.
  engine::View* view = engine::Director::shared().getView();
  frameSize = view ? view->getFrameSize() : engine::Size(640, 960);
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
    // Leaving a match. Play again (7 to 7) starts a fresh match of the same kind, so a
    // versus match stays one; every other way out ends the challenge.
    if (newState != STATE_IN_GAME) isChallengeWithFriend = false;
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
    case STATE_START: {
      checkDailyBonus();
      playBackgroundMusic("theme_music_64.mp3", true);
      currentState = STATE_MAIN_MENU;
      // The first main menu is not recorded in mainMenuLayer.
      if (engine::Scene* scene = MainMenuLayer::scene()) engine::Director::shared().runWithScene(scene);
      if (isGreedyGameEnabled()) initialiseAdvertisingKit();
      break;
    }
    case STATE_MAIN_MENU: {
      logMatchSavedData();
      engine::Scene* scene = engine::Scene::create();
      if (!scene) break;
      // A menu whose initialisation fails is gone already; the scene then shows empty.
      if (MainMenuLayer* layer = MainMenuLayer::create()) {
        scene->addChild(layer);
        mainMenuLayer = layer;
      }
      replaceScene(scene, kFadeSeconds);
      break;
    }
    case STATE_HELP:
      replaceScene(HelpLayer::scene(), 0);
      break;
    case STATE_GAME_SETTINGS:
      replaceScene(GameSettingsLayer::scene(), 0);
      break;
    case STATE_IN_GAME: {
      engine::Scene* scene = engine::Scene::create();
      if (GameLayer_Cric* layer = GameLayer_Cric::create()) {
        if (scene) scene->addChild(layer);
        gameLayer = scene ? layer : nullptr;
      }
      playBackgroundMusic("music.mp3", true);
      replaceScene(scene, kFadeSeconds);
      break;
    }
    case STATE_INTRO_ANIM:
      engine::NotificationCenter::shared().addObserver(
          this, [this](engine::Ref* object) { ingameAnimationRemoved(object); }, kIntroRemoved);
      replaceScene(IngameIntroAnim::scene(0), kFadeSeconds);
      break;
    default:
      break;
  }
  showStoreNotice();
}

void GameManager::onInterstitialDismiss(engine::Ref* object) {
  if (currentState == STATE_MAIN_MENU && mainMenuLayer) {
    mainMenuLayer->onInterstitialDismiss(object);
  } else if (currentState == STATE_IN_GAME && gameLayer) {
    gameLayer->onInterstitialDismiss(object);
  }
}

void GameManager::ingameAnimationRemoved(engine::Ref* object) {
  engine::NotificationCenter::shared().removeObserver(this, kIntroRemoved);
  SwitchState(STATE_IN_GAME);
}

void GameManager::ExitGame() {
  host::setNotificationAlarm();
  host::showAdsAtExit();
  saveGameData();
  stopBackgroundMusic();
  stopAllEffects();
  engine::Director::shared().end();
  host::analytics().endSession();
}

void GameManager::logMatchSavedData() { engine::log("Cricket GameManager logMatchSavedData 1"); }

// ---- Store trouble ----

namespace {

// What the player is told of the store's trouble (empty: nothing to tell).
std::string storeNotice(engine::StoreEvent event, const engine::Store& store) {
  const std::string goesOn = ". Play goes on; saving resumes when possible.";
  switch (event) {
    case engine::StoreEvent::CommitFailing:
      return "Cannot save: " + store.problem() + goesOn;
    case engine::StoreEvent::OpenedReadOnly:
    case engine::StoreEvent::OpenedInMemory:
      if (store.heldElsewhere()) return "Another game is using this save. Nothing will be saved.";
      if (store.savesLater()) return "Cannot save: " + store.problem() + goesOn;
      return "Saved game unreadable: " + store.problem() + ". It is kept; this game is not saved.";
    case engine::StoreEvent::CommitRecovered:
      break;
  }
  return std::string();
}

}  // namespace

void GameManager::watchStore() {
  engine::Store& store = engine::Store::shared();
  // The manager is looked up when the store calls, so a purge never leaves it a freed one.
  store.setListener([](engine::StoreEvent event, const std::string&) {
    const std::string notice = storeNotice(event, engine::Store::shared());
    if (GameManager* manager = GameManager::m_mySingleton; manager && !notice.empty())
      manager->noticeStoreTrouble(notice);
  });
  // Opened before the manager existed (the runner checks the data directory first).
  if (store.mode() == engine::StoreMode::ReadOnly)
    noticeStoreTrouble(storeNotice(engine::StoreEvent::OpenedReadOnly, store));
  else if (store.mode() == engine::StoreMode::MemoryOnly)
    noticeStoreTrouble(storeNotice(engine::StoreEvent::OpenedInMemory, store));
}

void GameManager::noticeStoreTrouble(const std::string& message) {
  if (m_storeNoticeShown || message.empty()) return;
  engine::log("Cricket store notice: %s", message.c_str());
  m_storeNotice = message;
  showStoreNotice();
}

void GameManager::showStoreNotice() {
  if (m_storeNotice.empty()) return;
  engine::Director& director = engine::Director::shared();
  engine::Scene* running = director.getRunningScene();
  // A scene on its way out (or a transition) would take the toast with it.
  if (!running || director.getNextScene() || dynamic_cast<engine::TransitionScene*>(running)) return;
  showAlert(running, m_storeNotice, true);
  m_storeNotice.clear();
  m_storeNoticeShown = true;
}

void GameManager::loadScreenPictures(assets::Screen screen) {
  engine::TextureCache& cache = engine::TextureCache::shared();
  const std::vector<std::string> pictures = assets::screenPictures(screen);
  std::vector<engine::RefPtr<engine::Texture2D>> shown;
  for (const std::string& picture : pictures)
    if (engine::Texture2D* texture = cache.getTextureForKey(picture)) shown.emplace_back(texture);
  // Held here, this screen's pictures are not unused: only the others' go, before the new
  // ones are decoded (so the two screens' sets are never in memory at once).
  cache.removeUnusedTextures();
  for (const std::string& picture : pictures) cache.addImage(picture);
}
