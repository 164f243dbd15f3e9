/*
 * Finds the menu screen on stage and decides the bot's next step on it, without pressing anything
 * itself. screenOnStage picks the layer for a game state, and menuStepFor hands that layer to the
 * rule for its screen, which returns a MenuStep. Nothing is remembered between calls: layers in
 * the way are dealt with one step at a time, with the scene read anew for each step.
 */
#include "desktop/autoplay_menus.h"

#include <functional>

#include "desktop/autoplay_match.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "game/manager/game_manager.h"
#include "game/menus/custom_cc_layer.h"
#include "game/menus/game_settings_layer.h"
#include "game/menus/help_layer.h"
#include "game/menus/ingame_intro_anim.h"
#include "game/menus/main_menu_layer.h"

namespace desktop::autoplay_menus {

namespace {

using Kind = MenuStep::Kind;

using autoplay_match::findItem;
using autoplay_match::hasCaption;

engine::MenuItem* captioned(engine::Node* root, const std::string& caption) {
  return findItem(root, [&](engine::MenuItem* item) { return hasCaption(item, caption); });
}

// Takes lookup results unchecked: a null item, or one under a hidden parent, becomes GiveUp. The
// parents matter because findItem checks visibility only from its root down.
MenuStep tap(engine::MenuItem* item, const std::string& what) {
  MenuStep s;
  if (!item || !autoplay_match::shownOnScreen(item)) {
    s.kind = Kind::GiveUp;
    s.what = "no " + what + " button to press";
    return s;
  }
  s.kind = Kind::Tap;
  s.item = item;
  s.what = what;
  return s;
}

MenuStep back(const std::string& what) {
  MenuStep s;
  s.kind = Kind::BackKey;
  s.what = what;
  return s;
}

MenuStep giveUp(const std::string& why) {
  MenuStep s;
  s.kind = Kind::GiveUp;
  s.what = why;
  return s;
}

int modeTag(AutoplayMode mode) {
  switch (mode) {
    case AutoplayMode::Tournament: return MainMenuLayer::kTournament;
    case AutoplayMode::Quick: return MainMenuLayer::kQuickPlay;
    case AutoplayMode::Versus:
    case AutoplayMode::Chase: return MainMenuLayer::kVersus;
  }
  return MainMenuLayer::kQuickPlay;
}

MenuStep onMainMenu(MainMenuLayer* menu, AutoplayMode mode, bool resume) {
  // The tests run from what blocks the screen down to the mode button: the first layer or pop-up
  // found decides the step, and the mode button is reached only with none of them present. An
  // energy panel ends the run here, while onModeScreen backs out of one.
  if (menu->getChildByTag(kOutOfEnergyTag)) return giveUp("out of energy for the chosen mode");
  if (menu->getChildByTag(kCoinShopTag)) return back("close the coin shop");
  if (menu->overlayLayer) return tap(captioned(menu->overlayLayer, "CONTINUE"), "CONTINUE");
  if (engine::Node* popup = menu->getChildByTag(MainMenuLayer::kResumePopupTag))
    return resume ? tap(captioned(popup, "Resume"), "Resume") : tap(captioned(popup, "Restart"), "Restart");
  if (menu->getChildByTag(MainMenuLayer::kExitPopupTag) || menu->getChildByTag(MainMenuLayer::kLogoutPopupTag))
    return back("close the pop-up");
  const int tag = modeTag(mode);
  return tap(findItem(menu->menu, [tag](engine::MenuItem* item) { return item->getTag() == tag; }),
             "mode " + std::to_string(tag));
}

MenuStep onModeScreen(GameSettingsLayer* screen, AutoplayMode mode, bool resume) {
  if (screen->getChildByTag(kOutOfEnergyTag) || screen->getChildByTag(kCoinShopTag))
    return back("close the layer over the mode screen");
  switch (mode) {
    case AutoplayMode::Tournament:
      if (resume) {
        // A missing button gives up rather than falling through to START, which would not be the
        // resume that was asked for.
        if (!screen->resumeButton) return giveUp("no saved tournament to resume");
        return tap(screen->resumeButton, "RESUME");
      }
      return tap(screen->startButton, "START");
    case AutoplayMode::Quick: return tap(screen->startButton, "START");
    case AutoplayMode::Versus:
    case AutoplayMode::Chase: {
      // Both rest for 2 s after a press, while the host finds the opponent.
      if (screen->randomButton && !screen->randomButton->isEnabled()) return MenuStep{};
      // A missing button gets here as well, and tap turns it into GiveUp; only a disabled one
      // waits.
      return tap(screen->randomButton, "RANDOM");
    }
  }
  return MenuStep{};
}

}  // namespace

engine::Node* screenOnStage(int state) {
  engine::Scene* running = engine::Director::shared().getRunningScene();
  if (!running) return nullptr;
  for (engine::Node* child : running->getChildren()) {
    // A layer of the right type that is not running is passed over, and the search goes on to the
    // next child.
    if (!child->isRunning()) continue;
    const bool match = (state == STATE_MAIN_MENU && dynamic_cast<MainMenuLayer*>(child)) ||
                       (state == STATE_GAME_SETTINGS && dynamic_cast<GameSettingsLayer*>(child)) ||
                       (state == STATE_INTRO_ANIM && dynamic_cast<IngameIntroAnim*>(child)) ||
                       (state == STATE_HELP && dynamic_cast<HelpLayer*>(child));
    if (match) return child;
  }
  return nullptr;
}

MenuStep menuStepFor(int state, engine::Node* screen, AutoplayMode mode, bool resume) {
  if (!screen) return MenuStep{};
  switch (state) {
    case STATE_MAIN_MENU:
      // The cast guards against a screen that does not fit `state`: the step is then Wait, as for
      // a null screen or an unlisted state.
      if (auto* menu = dynamic_cast<MainMenuLayer*>(screen)) return onMainMenu(menu, mode, resume);
      break;
    case STATE_GAME_SETTINGS:
      if (auto* modes = dynamic_cast<GameSettingsLayer*>(screen)) return onModeScreen(modes, mode, resume);
      break;
    case STATE_INTRO_ANIM: return tap(captioned(screen, "SKIP"), "SKIP");
    case STATE_HELP: return back("leave the help pages");
    default: break;
  }
  return MenuStep{};
}

}  // namespace desktop::autoplay_menus
