// GameLayer_Cric: the match layer (state 7). This is a stand-in until the match
// engine arrives: it shows the match's mode and target and a MENU button that
// leaves the match for the main menu, so the flow between the screens runs end to end.
//
// Depends on: BaseLayer, GameManager, the engine's scene, sprites, labels and menus.
#pragma once

#include "menus/base_layer.h"

namespace engine {
class Menu;
class Scene;
}  // namespace engine

class GameLayer_Cric : public BaseLayer {
 public:
  /// A new scene holding a new match layer. Autoreleased.
  static engine::Scene* scene();
  /// A new match layer, autoreleased; null when its initialisation fails.
  static GameLayer_Cric* create();

  bool init() override;
  void onExit() override;
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
  void addObservers() override {}
  void removeObservers() override {}

  /// Leaves the match for the main menu (state 7 only).
  void cb_menu(engine::Ref* sender);
  /// Opens the match's pause screen (this stand-in only counts the requests).
  void cb_pause(engine::Ref* sender) { ++pauseCount; }
  /// An interstitial closed (forwarded by GameManager in state 7).
  void onInterstitialDismiss(engine::Ref* object) {}

  /// Times cb_pause ran.
  int pauseCount = 0;

  /// The layer's menu; not owned (child).
  engine::Menu* menu = nullptr;
};
