// CustomCCLayer: the first base of every full screen. It gives a screen one
// swallowing touch listener, back-key handling that knows whether a modal child
// is up, the coin shop and the out-of-energy screen opened as child layers (with
// the screen's own observers suspended meanwhile), and the offer-wall bubble.
//
// Owns: its callback object and its touch listener (retained). The coin shop, the
// out-of-energy screen and the bubble are its children (raw pointers, not owned).
// Depends on: the engine's layer, listeners and notification centre; GameManager;
// CoinsInApp, OutOfEnergy and BubbleComponent for the child layers it opens.
#pragma once

#include <string>

#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "game/menus/call_back_object.h"

class CoinsInApp;
class OutOfEnergy;
class BubbleComponent;

/// Tags and z-orders of the modal children a screen opens over itself.
inline constexpr int kCoinShopTag = 2000;
inline constexpr int kCoinShopZ = 300;
inline constexpr int kOutOfEnergyTag = 88868;
inline constexpr int kOutOfEnergyZ = 200;
inline constexpr int kBubbleTag = 888;
inline constexpr int kBubbleZ = 250;

/// Notifications the modal children post and the bubble's own.
inline constexpr const char* kNoteCoinShopRemoved = "onCoinsInAppLayerRemoved";
inline constexpr const char* kNoteCoinShopPurchase = "onCoinsInAppLayerPurchase";
inline constexpr const char* kNoteOutOfEnergyRemoved = "outOfEnergyRemoved";
inline constexpr const char* kNoteOffersAvailable = "isBee7OffersAvailable";
inline constexpr const char* kNoteBubbleTouched = "bee7BubbleTouched";

/// Abstract base of the full screens (addObservers / removeObservers are the screen's).
class CustomCCLayer : public engine::Layer {
 public:
  /// Stops every observer of this layer and unregisters its touch listener.
  ~CustomCCLayer() override;

  /// Engine layer init, then the callback object, the touch listener, back key and touches.
  bool init() override;
  /// Drops the callback object, every observer of this layer, the touch listener, touches
  /// and the back key.
  void onExit() override;

  /// Claims every touch that reaches the layer; subclasses override.
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  /// Do nothing; subclasses override.
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
  /// Back key: sets isPopOn when the coin shop or the out-of-energy screen is up.
  /// Subclasses call this first, then act.
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
  /// Touches go through the layer's own listener (touchListener): this switches it on or
  /// off, it does not register a second one.
  void setTouchEnabled(bool enabled) override;
  /// As the engine's, and clears coinInAppLayer / outOfEnergyLayer when that child goes.
  void removeChild(engine::Node* child, bool cleanup = true) override;
  /// As the engine's, and clears coinInAppLayer / outOfEnergyLayer.
  void removeAllChildrenWithCleanup(bool cleanup) override;

  // ---- Virtual operations, in the order subclasses see them ----

  /// Builds the offer-wall bubble (only while "isBee7SDKOn") and starts its drift.
  virtual void createBubble(bool animate);
  /// The bubble was tapped: logs "BTN_BEE7_<code>" and asks the host for the offer wall.
  /// A notification carrying another screen's bubble is not this screen's (ignored).
  virtual void openbee7Wall(engine::Ref* object);
  /// The out-of-energy screen closed; `object` is its CallBackObject, kept in
  /// callBackObject (null when it carried none). outOfEnergyLayer cleared, observers back.
  virtual void onOutOfEnergyRemoved(engine::Ref* object);
  /// The coin shop closed: touches and back key on again, coinInAppLayer cleared, the
  /// screen's observers back.
  virtual void onCoinsInAppLayerRemoved(engine::Ref* object);
  /// Creates, registers and enables the layer's touch listener (if there is none).
  virtual void addTouchListener();
  /// Unregisters and drops the touch listener.
  virtual void removeTouchListener();
  /// Opens the coin shop over this screen (z 300, tag 2000), suspending its observers.
  virtual void createCoinInAppLayer();
  /// Opens the out-of-energy screen over this screen (kOutOfEnergyZ, kOutOfEnergyTag), suspending its observers.
  virtual void createOutOfEnergyLayer();
  /// The screen's own notification observers; removed while a modal child is up. Screens
  /// also call addObservers from their constructors, where a further subclass's override
  /// does not run yet.
  virtual void addObservers() = 0;
  virtual void removeObservers() = 0;

  // ---- Bubble helpers ----

  /// "isBee7OffersAvailable" arrived: offers exist unless the text is "false".
  void onBee7OffersAvailablityChange(engine::Ref* text);
  /// Shows the bubble (and lets it take touches) exactly when offers exist and the screen wants it.
  void showBubble();
  /// True when a "bee7BubbleTouched" carrying `object` comes from this screen's own bubble
  /// (or carries nothing, as a host or an older sender may post it).
  bool isOwnBubbleTouch(const engine::Ref* object) const;
  /// The same as showBubble.
  void callShowBubble() { showBubble(); }
  /// The screen wants (or no longer wants) the bubble; visibility and touches follow.
  void enableBubble(bool on);
  /// Only the bubble's touches follow `on`.
  void enableBubbleTouch(bool on);

  // ---- Fields (the names are the system's) ----

  /// Set by the back-key handler: a coin shop or out-of-energy layer is up.
  bool isPopOn = false;
  /// The open coin shop; not owned (this layer's child), null when closed. Cleared by the
  /// shop's removal notification and whenever the shop leaves this layer by any other way
  /// (the notification goes unheard once this layer has left the stage).
  CoinsInApp* coinInAppLayer = nullptr;
  /// The open out-of-energy screen; not owned (this layer's child), null when closed.
  /// Cleared as coinInAppLayer.
  OutOfEnergy* outOfEnergyLayer = nullptr;
  /// The offer-wall bubble; not owned (this layer's child, lives as long as the layer
  /// unless a second createBubble replaces it), null until createBubble.
  BubbleComponent* bubble = nullptr;
  /// The host last said offers exist (any text but "false").
  bool isBee7OffersAvailable = false;
  /// The screen wants the bubble shown.
  bool isBubbleEnabled = false;
  /// The object the last coin-shop or out-of-energy notification carried (how the child
  /// closed, what was bought). Null after the layer left the stage.
  engine::RefPtr<CallBackObject> callBackObject;
  /// The layer's own touch listener, retained; null when removed.
  engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;

 protected:
  /// The analytics code of this screen's class ("MM", "GS", "OOE", "INGAME"). Only those
  /// four classes ask; any other throws std::out_of_range.
  std::string screenCode();
  /// True while the screen's touch listener is switched on.
  bool m_touchOn = false;
};
