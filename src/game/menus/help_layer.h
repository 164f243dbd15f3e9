// HelpLayer: the help screen (state 2). This first form shows the background, the
// title and BACK (the button and the back key return to the main menu); the paged
// help content comes with the help pages' own work.
//
// Owns: nothing beyond its children. Depends on: the engine's layer, scene, sprites,
// labels and menus; GameManager.
#pragma once

#include "engine/layer.h"

namespace engine {
class Menu;
class Scene;
}  // namespace engine

class HelpLayer : public engine::Layer {
 public:
  /// A new scene holding a new help layer (empty if the layer fails). Autoreleased; null
  /// only when no scene can be made.
  static engine::Scene* scene();
  /// A new screen, autoreleased; null when its initialisation fails.
  static HelpLayer* create();

  /// Builds the screen; the back key on.
  bool init() override;
  /// Disables the menu and the back key.
  void onExit() override;
  /// The back key is BACK.
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
  /// BACK: to the main menu (state 2 only).
  void cb_back(engine::Ref* sender);

  /// The layer's menu; not owned (child), null until built.
  engine::Menu* menu = nullptr;
};
