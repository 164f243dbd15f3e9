// CoinsInApp: the modal coin shop a screen opens over itself (BaseLayer::
// createCoinInAppLayer). Six coin packs bought through the host, a coin grant for a
// rewarded video, a link to the maker's shop, and the balance. The host carries out
// purchases; the shop starts them, waits for "onResultInApp" and refreshes.
//
// Posts "onCoinsInAppLayerPurchase" (object: the shop's CallBackObject, whose
// eventSuffix names the last item pressed) after a purchase result or a video grant,
// and "onCoinsInAppLayerRemoved" (no object) when it closes.
//
// Owns: its callback object and its balance label (both retained; the label is also a
// child of the panel), and the panel it builds (children). Depends on: the engine's layer,
// sprites, labels, menus and notification centre; GameManager (sound, coins, host
// wrappers, scale helpers).
#pragma once

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/ref.h"
#include "game/menus/call_back_object.h"

/// One row of the pack table: the icon, the coins and price shown (display texts only:
/// what a pack credits is the host's business, and the video grant is "CoinsOnVideoWatch").
/// The texts are string literals (static storage).
struct CoinPack {
  int tag;
  const char* icon;
  const char* upperText;
  const char* lowerText;
};

/// The shop layer. Made and added by CustomCCLayer::createCoinInAppLayer (its parent owns
/// it); it removes itself on close.
class CoinsInApp : public engine::Layer {
 public:
  /// Item tags of the video grant and the maker's shop; 0..5 are the packs.
  static constexpr int kVideoTag = 6;
  static constexpr int kShopTag = 7;
  static constexpr int kRootZ = 100;
  /// The eight items of the shop, by tag.
  static const CoinPack kPacks[8];

  /// Stops every observer of the shop.
  ~CoinsInApp() override;
  /// Observes the host's results, enables the back key, builds the shop.
  bool init() override;
  /// Stops observing the host's results; the back key off.
  void onExit() override;

  /// Builds the dimmer, the panel and the menu (after a click sound).
  void createCoinsInAppLayer();
  /// A pack, the video or the shop item was pressed.
  void callback_inapp(engine::Ref* item);
  /// The close button.
  void callback_inapp_close(engine::Ref* sender);
  /// The host's purchase result (payload not read).
  void onResultInApp(engine::Ref* sender);
  /// The host's video reward: credits "CoinsOnVideoWatch".
  void onIncentVideoPlayed(engine::Ref* sender);
  /// The delayed refresh: posts the purchase notification and shows the balance.
  void onResultInApp2(float dt);
  /// Closes the shop (close button and back key): takes the panel down, posts
  /// "onCoinsInAppLayerRemoved", leaves its parent. Only the first call acts.
  void removeThisLayer();
  /// The back key closes the shop.
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
  /// The shop is modal: it claims the touches its items do not take.
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override { return true; }

  /// This shop's callback object, owned by the shop (valid while the shop lives); a holder
  /// that must outlive the shop retains it (RefPtr).
  CallBackObject* getCallBackObject() const { return m_callBackObject.get(); }
  /// The balance label, retained by the shop (and a child of the panel while it is up):
  /// valid while the shop lives, also after the panel is taken down.
  engine::Label* getCoinLabel() const { return m_coinLabel.get(); }
  /// The menu of the items; not owned (child of the panel), null before the panel is built
  /// and once the shop closes.
  engine::Menu* getMenu() const { return m_menu; }

 private:
  engine::Layer* m_root = nullptr;  // not owned (child); null once closing
  engine::Menu* m_menu = nullptr;   // not owned (child of the panel in m_root); null once closing
  engine::RefPtr<engine::Label> m_coinLabel;
  engine::RefPtr<CallBackObject> m_callBackObject;
  bool m_closing = false;
};
