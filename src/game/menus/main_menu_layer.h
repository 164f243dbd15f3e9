// MainMenuLayer: the home screen (state 1). This first form has the background and
// logo, the coin button with the balance, the three mode buttons with their energy
// checks (mode screen, tournament resume or out-of-energy screen), HELP, and the
// exit confirmation on the back key. The settings drop-down, social login, daily
// bonus panel, message board and leaderboard come with the menu's own work.
//
// Depends on: BaseLayer, PopupLayer, GameManager, the engine's scene, sprites, menus.
#pragma once

#include "menus/base_layer.h"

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

  /// A new scene holding a new initialised menu (an empty scene if the menu fails). Autoreleased.
  static engine::Scene* scene();
  /// A new screen, autoreleased; null when its initialisation fails.
  static MainMenuLayer* create();

  /// Asks the host for the first-time bonus and adds the observers.
  MainMenuLayer();
  ~MainMenuLayer() override;
  bool init() override;
  /// Disables the menu, then as BaseLayer.
  void onExit() override;
  /// Refreshes the coin label after a host coin grant.
  void update(float dt) override;
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
  void addObservers() override;
  void removeObservers() override;

  // ---- Buttons ----
  void cb_play_modes(engine::Ref* sender);
  void showInApp(engine::Ref* sender);
  void cb_help(engine::Ref* sender);

  // ---- Helpers ----
  /// Opens the chosen mode when the energy allows, else the resume pop-up or the
  /// out-of-energy screen.
  void showNextScreen();
  void showEnergyConsumptionScreen();
  void cb_tournament_play();
  void cb_quick_play();
  void cb_versus();
  void showTournamentResume();
  void cb_tr_resume(engine::Node* button);
  void showExitConfMsg();
  void popupSelector(engine::Node* button);
  void cb_exit();
  void playBgMusic();

  // ---- Observers ----
  void onCoinsUpdatedByBranchOrBee7(engine::Ref* object);
  /// An interstitial closed (forwarded by GameManager in state 1): the menu music restarts after 2 s.
  void onInterstitialDismiss(engine::Ref* object);
  void onOutOfEnergyRemoved(engine::Ref* object) override;

  /// The one menu holding the buttons; not owned (child).
  engine::Menu* menu = nullptr;
  /// Tag of the last mode button pressed.
  int selectedMode = kTournament;

 private:
  void createMenuLayout();
  /// The guard of every button: state 1, no pop-up, no bubble burst.
  bool buttonsQuiet();
};
