#include "game/app/game_app.h"

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/view.h"
#include "host/analytics.h"
#include "game/manager/game_manager.h"
#include "game/match/game_layer_cric.h"

namespace {

constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 960;

}  // namespace

void GameApp::initSurfaceAttributes() {
  engine::SurfaceAttributes attributes;
  attributes.red = 8;
  attributes.green = 8;
  attributes.blue = 8;
  attributes.alpha = 8;
  attributes.depth = 24;
  attributes.stencil = 8;
  engine::View::setSurfaceAttributes(attributes);
}

bool GameApp::applicationDidFinishLaunching() {
  engine::Director& director = engine::Director::shared();
  if (!director.getView()) {
    const engine::Size frame(kDesignWidth, kDesignHeight);
    engine::View* view = engine::View::createWindowed(kViewTitle, frame);
    // Without a display the game still runs, drawing off screen.
    if (!view) view = engine::View::createHeadless(frame, kViewTitle);
    if (view) director.setView(view);
  }
  director.setDisplayStats(false);
  director.setAnimationInterval(1.0 / 60);

  // The design is 640 x 960; the view's design resolution is the frame itself, and
  // positions go through the manager's scale helpers.
  const std::vector<std::string> searchPaths{"hd"};

  GameManager* manager = GameManager::sharedGameManager();
  manager->designSize = manager->frameSize;
  engine::FileUtils::shared().setSearchPaths(searchPaths);
  if (engine::View* view = director.getView()) {
    view->setDesignResolutionSize(manager->designSize.width, manager->designSize.height,
                                  engine::ResolutionPolicy::NoBorder);
  }
  // Pictures drawn for the 640-wide design fill the width of any screen.
  if (manager->frameSize.width > 0)
    director.setContentScaleFactor(kDesignWidth / manager->frameSize.width);

  manager->SwitchState(STATE_START);

  host::AnalyticsBridge& analytics = host::analytics();
  analytics.setEventLoggingEnabled(true);
  analytics.setDebugLogEnabled(true);
  analytics.startSession(host::analyticsAppKey());

  if (manager->isFBEnabled()) manager->countLaunchForFBLoginPrompt();
  return true;
}

void GameApp::applicationDidEnterBackground() {
  engine::Audio::shared().pauseBackgroundMusic();
  engine::Audio::shared().pauseAllEffects();
  host::analytics().endSession();
  engine::Director::shared().pause();

  GameManager* manager = GameManager::sharedGameManager();
  // A bare match gets its pause screen; a message screen already up stays as it is.
  if (manager->currentState == STATE_IN_GAME && manager->gameLayer &&
      manager->ingame_msg_state == 0)
    manager->gameLayer->cb_pause(nullptr);
}

void GameApp::applicationWillEnterForeground() {
  host::analytics().startSession(host::analyticsAppKey());
  engine::Director::shared().resume();
  engine::Audio::shared().resumeBackgroundMusic();
  engine::Audio::shared().resumeAllEffects();

  GameManager* manager = GameManager::sharedGameManager();
  manager->_detectGameLaunchSource();
  if (manager->currentState == STATE_GAME_SETTINGS) manager->isBackFromBackground = true;
}
