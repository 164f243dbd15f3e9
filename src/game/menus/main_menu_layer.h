// MainMenuLayer: the home screen (state 1). The three mode buttons with their energy
// checks (mode screen, tournament resume or out-of-energy screen), the coin button,
// the message board, the leaderboard, the settings drop-down (sound, help, edit
// profile, social login) whose open state is kept in "Settings", the daily-bonus
// panel on the first launch of a day, and the exit confirmation on the back key.
//
// Owns: nothing beyond BaseLayer's; its pop-ups are children found by tag (no pointer),
// the daily-bonus panel is BaseLayer::overlayLayer. Every item pointer below points into
// its one menu (not owned; valid while the layer lives).
// Depends on: BaseLayer, PopupLayer, GameManager, the engine's scene, sprites, menus.
#pragma once

#include "game/menus/base_layer.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemImage;
class MenuItemToggle;
class Scene;
}  // namespace engine

class MainMenuLayer : public BaseLayer {
 public:
  /// Pop-up tags of the menu.
  static constexpr int kResumePopupTag = 95123;
  static constexpr int kExitPopupTag = 95124;
  static constexpr int kLogoutPopupTag = 95125;
  /// The daily-bonus panel's own menu (CONTINUE).
  static constexpr int kDailyBonusMenuTag = 1000;
  /// The reward-campaign banner on the leaderboard button.
  static constexpr int kWinBannerTag = 95126;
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
  /// Base layer, back key and touches, "Settings" read, the energy brought up to date, the
  /// layout, the daily bonus (or the reward screen, or the bubble), the per-frame update.
  bool init() override;
  /// Disables the menu, then as BaseLayer.
  void onExit() override;
  /// Refreshes the coin label after a host coin grant.
  void update(float dt) override;
  /// Back key (state 1, no bubble burst, no modal child): closes the logout pop-up or the
  /// offer wall, else opens the exit confirmation, or closes the pop-up or panel that is up.
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
  /// The login state (when the social button shows), the host's coin grants (while
  /// "isBee7SDKOn") and the reward campaign (while "isRewardOn").
  void addObservers() override;
  /// Removes only the bubble's "isBee7OffersAvailable" observer (while "isBee7SDKOn"),
  /// not the ones addObservers added.
  void removeObservers() override;

  // ---- Buttons (each does nothing outside state 1 or while a pop-up or shop is up,
  // unless its line says otherwise) ----
  /// A mode button: remembers its tag in selectedMode, then showNextScreen.
  void cb_play_modes(engine::Ref* sender);
  /// The coin button: the coin shop (no bubble check).
  void showInApp(engine::Ref* sender);
  /// The message board: the host's messages.
  void cb_msg_board(engine::Ref* sender);
  /// The settings toggle: opens or closes the drop-down and stores "Settings" (state 1 only).
  void dropDownSettings(engine::Ref* sender);
  /// The sound toggle: music and effects on or off, stored in "bEffect" (state 1 only).
  void cb_soundToggle(engine::Ref* sender);
  /// HELP: state 2.
  void cb_help(engine::Ref* sender);
  /// Edit profile: the host's profile editor.
  void cb_edit_profile(engine::Ref* sender);
  /// The social button: the logout question when logged in, else the host's login.
  void cb_facebook(engine::Ref* sender);
  /// The leaderboard (board -1); the pop-up flag is not checked.
  void cb_leaderboard(engine::Ref* sender);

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
  /// The "Log out from Facebook?" pop-up (YES, NO); the menu's buttons rest.
  void showFBLogOutMsg();
  /// Its answer: YES asks the host to log out; either way the pop-up goes.
  void fbLogOutMsgButtonClick(engine::Node* button);
  /// Closes the logout pop-up when it is up (the back key).
  void removeFBLogOutPopup();
  /// The social button's picture follows the login state, with a toast.
  void changeFBButtonImage();
  /// The daily-bonus panel: pays min(index, 5) x 25 at once and waits for CONTINUE.
  void showDailyBonus();
  /// CONTINUE: the panel goes, the menu's buttons act again.
  void hideDailyBonus(engine::Ref* sender);
  /// The reward-campaign banner on the leaderboard button.
  void showWinBanner();
  /// The menu's music.
  void playBgMusic();

  // ---- Observers ----
  /// "isFBLoggedInStatus": the login state changed (any text but "false" is logged in).
  void onIsFBLoggedInStatusChange(engine::Ref* text);
  /// Sets GameManager::isCoinsUpdated for the next update.
  void onCoinsUpdatedByBranchOrBee7(engine::Ref* object);
  /// "onRewardCampaignActive": the banner after 0.5 s.
  void onRewardCampaignActive(engine::Ref* object);
  /// An interstitial closed (forwarded by GameManager in state 1): the menu music restarts after 2 s.
  void onInterstitialDismiss(engine::Ref* object);
  /// As CustomCCLayer, the bubble back, and the chosen mode retried unless cancelled.
  void onOutOfEnergyRemoved(engine::Ref* object) override;
  /// As BaseLayer, and the sound toggle acts again.
  void onCoinsInAppLayerRemoved(engine::Ref* object) override;

  /// The one menu holding the buttons; not owned (child), null until built.
  engine::Menu* menu = nullptr;
  /// The settings toggle and the members of its drop-down; not owned (items of `menu`),
  /// null until built (fbButton stays null when the social button is not shown).
  engine::MenuItemToggle* settingsToggle = nullptr;
  engine::MenuItemToggle* soundToggle = nullptr;
  engine::MenuItem* helpButton = nullptr;
  engine::MenuItem* editProfileButton = nullptr;
  engine::MenuItemImage* fbButton = nullptr;
  /// The leaderboard button; not owned (an item of `menu`).
  engine::MenuItem* leaderboardButton = nullptr;
  /// The drop-down is open (kept in "Settings").
  bool isSettingsOpen = false;
  /// Tag of the last mode button pressed.
  int selectedMode = kTournament;
  /// The social login state as the menu knows it.
  bool isFBLoggedIn = false;

 private:
  void createMenuLayout();
  /// The guard of every button: state 1, no pop-up, no bubble burst.
  bool buttonsQuiet();
  /// Shows or hides the drop-down's members as isSettingsOpen says.
  void showDropDown();
  /// Whether the social button belongs in the drop-down.
  bool fbButtonShown();
  /// Enables or disables the sound toggle, when there is one.
  void enableSoundToggle(bool on);
  /// A pop-up of the menu: title, text, two buttons, added under `tag`; the menu rests.
  void openPopup(int tag, const char* title, const char* text, const char* first,
                 const char* second, void (MainMenuLayer::*answer)(engine::Node*));

  /// Updates before the rest of the screen's pictures load: 1 while the first frame of the
  /// application is being made (it draws only what the menu built), then 0; -1 once loaded.
  int m_framesBeforeLoading = -1;
};
