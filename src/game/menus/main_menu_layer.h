// MainMenuLayer: the home screen (state 1). This first form has the background and
// logo, the coin button with the balance, the three mode buttons with their energy
// checks (mode screen, tournament resume or out-of-energy screen), HELP, and the
// exit confirmation on the back key. The settings drop-down, social login, daily
// bonus panel, message board and leaderboard come with the menu's own work.
//
// Owns: nothing beyond BaseLayer's; its pop-ups are children found by tag (no pointer).
// Depends on: BaseLayer, PopupLayer, GameManager, the engine's scene, sprites, menus.
#pragma once

#include "game/menus/base_layer.h"

namespace engine {
class Menu;
class Scene;
}  // namespace engine

class MainMenuLayer : public BaseLayer {
 public:
  /// Pop-up tags of the menu.
  static constexpr int kResumePopupTag = 95123;
  static constexpr int kExitPopupTag = 95124;
  /// Mode button tags (also `selectedMode`).
  enum Mode : int { kTournament = 0, kQuickPlay = 1, kVersus = 2 };

  /// A new scene holding a new initialised menu (an empty scene if the menu fails).
  /// Autoreleased; null only when no scene can be made.
  static engine::Scene* scene();
  /// A new screen, autoreleased; null when its initialisation fails.
  static MainMenuLayer* create();

  /// Asks the host for the first-time bonus and adds the observers.
  MainMenuLayer();
  /// Clears GameManager::mainMenuLayer when it still points at this menu.
  ~MainMenuLayer() override;
  /// Base layer, back key and touches, the energy brought up to date, the layout, the
  /// bubble (while "isBee7SDKOn"), the per-frame update.
  bool init() override;
  /// Disables the menu, then as BaseLayer.
  void onExit() override;
  /// Refreshes the coin label after a host coin grant.
  void update(float dt) override;
  /// Back key (state 1, no bubble burst, no modal child): closes the offer wall when it
  /// shows, else opens the exit confirmation, or closes the pop-up that is up.
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
  /// "onCoinsUpdatedByBranchOrBee7", only while "isBee7SDKOn".
  void addObservers() override;
  /// Removes only the bubble's "isBee7OffersAvailable" observer (while "isBee7SDKOn"),
  /// not the one addObservers added.
  void removeObservers() override;

  // ---- Buttons (each does nothing outside state 1 or while a pop-up or shop is up) ----
  /// A mode button: remembers its tag in selectedMode, then showNextScreen.
  void cb_play_modes(engine::Ref* sender);
  /// The coin button: the coin shop.
  void showInApp(engine::Ref* sender);
  /// HELP: state 2.
  void cb_help(engine::Ref* sender);

  // ---- Helpers ----
  /// Opens the chosen mode when the energy allows, else the resume pop-up or the
  /// out-of-energy screen.
  void showNextScreen();
  /// The energy suffices: on to the chosen mode.
  void showEnergyConsumptionScreen();
  /// To the mode screen (state 4) as tournament, quick play or versus.
  void cb_tournament_play();
  void cb_quick_play();
  void cb_versus();
  /// The "A tournament is already on" pop-up (Resume, Restart); the menu's buttons rest.
  void showTournamentResume();
  /// Its answer: Resume goes into the saved match; Restart drops the save (energy allowing,
  /// else the out-of-energy screen) and opens the mode screen.
  void cb_tr_resume(engine::Node* button);
  /// The "Exit the game?" pop-up (EXIT, CANCEL); the menu's buttons rest.
  void showExitConfMsg();
  /// Its answer: EXIT leaves the game, CANCEL closes the pop-up.
  void popupSelector(engine::Node* button);
  /// Leaves the game (GameManager::ExitGame).
  void cb_exit();
  /// The menu's music.
  void playBgMusic();

  // ---- Observers ----
  /// Sets GameManager::isCoinsUpdated for the next update.
  void onCoinsUpdatedByBranchOrBee7(engine::Ref* object);
  /// An interstitial closed (forwarded by GameManager in state 1): the menu music restarts after 2 s.
  void onInterstitialDismiss(engine::Ref* object);
  /// As CustomCCLayer, the bubble back, and the chosen mode retried unless cancelled.
  void onOutOfEnergyRemoved(engine::Ref* object) override;

  /// The one menu holding the buttons; not owned (child), null until built.
  engine::Menu* menu = nullptr;
  /// Tag of the last mode button pressed.
  int selectedMode = kTournament;

 private:
  void createMenuLayout();
  /// The guard of every button: state 1, no pop-up, no bubble burst.
  bool buttonsQuiet();
};
