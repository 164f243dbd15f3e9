// GameSettingsLayer: the mode screen (state 4). The main menu picks the mode in
// GameManager; this screen shows it with its energy cost and the player's energy,
// and starts the match: START (and RESUME for a saved tournament) in tournament and
// quick play, FRIENDS and RANDOM in versus (the host answers with the opponent).
// Starting writes the match settings and goes to the intro (state 9); RESUME goes
// straight to the match (state 7). This first form leaves out the refill countdown
// and the tournament extras (leaderboard, terms, winners).
//
// Depends on: BaseLayer, GameManager (presets, energy, host wrappers), engine menus.
#pragma once

#include "menus/base_layer.h"

namespace engine {
class Menu;
class MenuItem;
class Scene;
}  // namespace engine

class GameSettingsLayer : public BaseLayer {
 public:
  /// Child tag of the energy label.
  static constexpr int kEnergyLabelTag = 12345;
  /// Tag of RESUME.
  static constexpr int kResumeTag = 1;

  /// A new scene holding one mode screen. Autoreleased.
  static engine::Scene* scene();
  /// A new screen, autoreleased; null when its initialisation fails.
  static GameSettingsLayer* create();

  /// Observes the host's two friend-list answers.
  GameSettingsLayer();
  ~GameSettingsLayer() override;
  bool init() override;
  /// Disables the menu, then as BaseLayer.
  void onExit() override;
  void update(float dt) override;
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
  /// Passes touches to the base layer while in state 4; always claims them.
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void addObservers() override;
  void removeObservers() override;

  /// Shows the stored energy (clamped to the maximum) and START only with energy.
  void refreshLifeTimer(int unused);

  void cb_back(engine::Ref* sender);
  void cb_start(engine::Ref* sender);
  void cb_resume_tournament(engine::Ref* sender);
  void cb_friends(engine::Ref* sender);
  void cb_random(engine::Ref* sender);
  void showInApp(engine::Ref* sender);
  /// The host found an opponent for a new challenge.
  void cppAfterFrndList(engine::Ref* object);
  /// The host accepted a friend's challenge ("FRND2_CH_DATA_SCORE" is the score to chase).
  void cppAfterFrndList2(engine::Ref* object);
  void onCoinsUpdatedByBranchOrBee7(engine::Ref* object);
  /// Stops observing the friend-list answers, then switches to `state`.
  void SwitchToOther(int state);
  void disableVersusButtons();
  void enableVersusButtons();

  /// Buttons of the current mode; not owned (menu items), null when the mode has none.
  engine::MenuItem* randomButton = nullptr;
  engine::MenuItem* friendsButton = nullptr;
  engine::MenuItem* startButton = nullptr;
  engine::MenuItem* resumeButton = nullptr;
  engine::Menu* menu = nullptr;

 private:
  void buildScreen();
};
