// GameSettingsLayer: the mode screen (state 4). The main menu picks the mode in
// GameManager; this screen shows it with its energy cost and the player's energy,
// and starts the match: START (and RESUME for a saved tournament) in tournament and
// quick play, FRIENDS and RANDOM in versus (the host answers with the opponent).
// Starting writes the match settings and goes to the intro (state 9); RESUME goes
// straight to the match (state 7). Below full energy a countdown to the next refill
// runs; the tournament's leaderboard, terms and winners buttons ask the host.
//
// Owns: nothing beyond BaseLayer's; its button and menu pointers point into its own
// subtree. Depends on: BaseLayer, GameManager (presets, energy, host wrappers), engine menus.
#pragma once

#include "game/menus/base_layer.h"

namespace engine {
class Menu;
class MenuItem;
class Scene;
}  // namespace engine

class GameSettingsLayer : public BaseLayer {
 public:
  /// Child tags of the energy label and the countdown nodes.
  static constexpr int kEnergyLabelTag = 12345;
  static constexpr int kTimerPlateTag = 1222;
  static constexpr int kNextRefillLabelTag = 1234;
  static constexpr int kCountdownLabelTag = 1333;
  /// Tag of RESUME.
  static constexpr int kResumeTag = 1;

  /// A new scene holding one mode screen. Autoreleased.
  static engine::Scene* scene();
  /// A new screen, autoreleased; null when its initialisation fails.
  static GameSettingsLayer* create();

  /// Observes the host's two friend-list answers (and the coin refresh, addObservers).
  GameSettingsLayer();
  /// Stops observing the friend-list answers.
  ~GameSettingsLayer() override;
  /// Base layer, the energy brought up to date, the screen built.
  bool init() override;
  /// Disables the menu, then as BaseLayer.
  void onExit() override;
  /// Refreshes the coin label after a host coin grant (not scheduled in versus).
  void update(float dt) override;
  /// Back key: closes the offer wall when it shows, else BACK (unless a modal child is up).
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
  /// Passes touches to the base layer while in state 4; always claims them.
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  /// "onCoinsUpdatedByBranchOrBee7" (only while "isBee7SDKOn"); removed while a modal
  /// child is up.
  void addObservers() override;
  void removeObservers() override;

  /// Shows the stored energy (clamped to the maximum and written back), the countdown
  /// nodes below the maximum, and START only with energy.
  void refreshLifeTimer(int unused);
  /// The refill countdown, every frame while the energy is below the maximum: a refill
  /// when the period is over, else the time left as "mm:ss".
  void timer(float dt);

  // The buttons act only in state 4 (all but FRIENDS, RANDOM and the coin counter also not
  // during the bubble's burst).
  /// BACK: to the main menu.
  void cb_back(engine::Ref* sender);
  /// START: writes the preset of the mode (a new tournament drops its save and needs
  /// energy), counts a match start and goes to the intro.
  void cb_start(engine::Ref* sender);
  /// RESUME: the tournament preset, straight to the match.
  void cb_resume_tournament(engine::Ref* sender);
  /// FRIENDS / RANDOM: ask the host for an opponent (both buttons rest for 2 s).
  void cb_friends(engine::Ref* sender);
  void cb_random(engine::Ref* sender);
  /// The coin counter: opens the coin shop.
  void showInApp(engine::Ref* sender);
  /// The tournament's extras: the host's leaderboard, terms and winners.
  void cb_t_leaderboard(engine::Ref* sender);
  void cb_t_tnc(engine::Ref* sender);
  void cb_t_winners(engine::Ref* sender);
  /// The host found an opponent for a new challenge.
  void cppAfterFrndList(engine::Ref* object);
  /// The host accepted a friend's challenge ("FRND2_CH_DATA_SCORE" is the score to chase).
  void cppAfterFrndList2(engine::Ref* object);
  /// Sets GameManager::isCoinsUpdated for the next update.
  void onCoinsUpdatedByBranchOrBee7(engine::Ref* object);
  /// Stops observing the friend-list answers, then switches to `state`.
  void SwitchToOther(int state);
  /// FRIENDS and RANDOM off, and on again after 2 s (an action of this layer).
  void disableVersusButtons();
  void enableVersusButtons();

  /// Buttons of the current mode; not owned (items of `menu`), valid while the layer
  /// lives, null when the mode has none.
  engine::MenuItem* randomButton = nullptr;
  engine::MenuItem* friendsButton = nullptr;
  engine::MenuItem* startButton = nullptr;
  engine::MenuItem* resumeButton = nullptr;
  engine::MenuItem* leaderboardButton = nullptr;
  engine::MenuItem* tncButton = nullptr;
  engine::MenuItem* winnersButton = nullptr;
  /// The screen's one menu; not owned (child), null until built.
  engine::Menu* menu = nullptr;

 private:
  void buildScreen();
  /// The countdown nodes shown or hidden together.
  void showCountdown(bool shown);
  /// Whether the tournament's extras may act (state 4, no bubble burst).
  bool extrasQuiet();
};
