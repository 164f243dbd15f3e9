// HelpLayer: the help screen (state 2). Seven pages, one per game feature, side by side in
// a PageScrollLayer that the player flips by swiping; a swipe hint under the pages; BACK
// (and the back key) returns to the main menu.
//
// Owns: nothing beyond its children (the pager and its pages, the BACK menu); the pointers
// below point into its own subtree (not owned, valid while it lives). Depends on: the
// engine's layer, scene, sprites, labels and menus; GameManager; PageScrollLayer.
#pragma once

#include <string>

#include "engine/layer.h"

namespace engine {
class Menu;
class Scene;
}  // namespace engine

class PageScrollLayer;

class HelpLayer : public engine::Layer {
 public:
  /// Number of help pages.
  static constexpr int kPageCount = 7;

  /// A new scene holding a new help layer (empty if the layer fails). Autoreleased; null
  /// only when no scene can be made.
  static engine::Scene* scene();
  /// A new screen, autoreleased; null when its initialisation fails.
  static HelpLayer* create();

  /// Back key and touches on, the backdrop, the hint, the top bar, the pages, BACK.
  bool init() override;
  /// Disables the menu and the back key, then the engine's exit.
  void onExit() override;
  /// The back key is BACK.
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
  /// BACK: to the main menu (state 2 only).
  void cb_back(engine::Ref* sender);

  /// Page `index` (0-based): its title, picture and text. Autoreleased; null for an index
  /// out of range.
  static engine::Layer* createPackItem(int index);
  /// The title and the text of page `index` (empty out of range).
  static std::string pageTitle(int index);
  static std::string pageText(int index);

  /// The layer's menu and pager; not owned (children), null until built.
  engine::Menu* menu = nullptr;
  PageScrollLayer* pager = nullptr;
};
