// BaseLayer: the second base of the full screens (main menu, mode screen,
// out-of-energy screen, match). Adds the coin label with its delayed refresh, the
// flag that keeps the screen's buttons quiet while its coin shop is up, the
// purchase notification of the coin shop, and the overlay panel slot.
//
// Owns: nothing beyond CustomCCLayer's; coinLabel and overlayLayer point into its own
// subtree. Depends on: CustomCCLayer, GameManager, the engine's label and actions.
#pragma once

#include "game/menus/custom_cc_layer.h"

namespace engine {
class Label;
}

class BaseLayer : public CustomCCLayer {
 public:
  /// As CustomCCLayer, then isCoinPurchaseOn = false.
  bool init() override;
  /// Forgets the overlay, then as CustomCCLayer.
  void onExit() override;
  /// Only the back key reaches the CustomCCLayer handler.
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

  /// Sets isCoinPurchaseOn, opens the shop, then observes its purchases.
  void createCoinInAppLayer() override;
  /// Logs "<code>_INAPP_CANCELLED", clears isCoinPurchaseOn, restores the screen and stops
  /// observing purchases.
  void onCoinsInAppLayerRemoved(engine::Ref* object) override;
  /// Only while "isBee7SDKOn" and no coin shop is up: click, then the CustomCCLayer operation.
  void openbee7Wall(engine::Ref* object) override;
  /// The shop reported a purchase or video grant: keeps the carried CallBackObject, logs
  /// "<code><eventSuffix>", and refreshes the coin label after 0.1 s.
  virtual void onCoinsInAppLayerPurchase(engine::Ref* object);

  /// True while the bubble's burst plays (the screen's buttons then do nothing).
  bool isBee7BubbleAnimationOn();
  /// Shows the balance as "%d" in coinLabel, when there is one.
  void updateCoinLabel();
  /// updateCoinLabel after `delay` seconds (an action of this layer: it goes with the layer).
  void callUpdateCoinsLabel(float delay);

  /// A panel the screen lays over itself; not owned (a child), null when none. Nothing
  /// sets it yet; leaving the stage clears it.
  engine::Layer* overlayLayer = nullptr;
  /// This screen's coin shop (or one of its pop-ups) is up: its buttons do nothing.
  bool isCoinPurchaseOn = false;
  /// The label showing the balance, made by the subclass; not owned (a descendant of this
  /// layer, on its coin plate or coin button), valid while the layer lives; null until built.
  engine::Label* coinLabel = nullptr;
};
