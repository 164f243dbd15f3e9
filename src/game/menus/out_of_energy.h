// OutOfEnergy: the full-screen offer shown over a screen when the player lacks the
// energy for a match (CustomCCLayer::createOutOfEnergyLayer). It shows the energy with
// the countdown to the next refill and offers energy for a rewarded video, for coins, and
// (for a logged-in social player, by chance) for invites; the invite's thank-you pop-up
// grants it. It closes through removeThisLayer, which posts "outOfEnergyRemoved" with its
// CallBackObject (`isCancelled` true only after BACK). With the offer wall on it carries
// the bubble and refreshes its coin label after a grant from outside.
//
// Owns: nothing beyond BaseLayer's; videoBox, coinsBox and inviteButton point into its own
// menu. The opener owns the screen (a child); the callback object it posts outlives it.
// Depends on: BaseLayer, PopupLayer, GameManager (energy, coins, host wrappers), engine
// menus, labels, actions and scheduler.
#pragma once

#include "game/menus/base_layer.h"

namespace engine {
class MenuItem;
class Sprite;
}

class OutOfEnergy : public BaseLayer {
 public:
  /// Reward kinds chosen by the path that grants energy.
  enum RewardKind : int { kRewardVideo = 0, kRewardCoins = 1, kRewardInvite = 2 };
  /// Child tags: energy label, countdown plate, next-refill label, countdown label.
  static constexpr int kEnergyLabelTag = 12345;
  static constexpr int kCountdownPlateTag = 1222;
  static constexpr int kNextRefillLabelTag = 1234;
  static constexpr int kCountdownLabelTag = 1333;
  /// The invites' thank-you pop-up.
  static constexpr int kInvitePopupTag = 95127;
  static constexpr int kInvitePopupZ = 400;

  /// Base layer, the observers, touches, tag kOutOfEnergyTag, the screen; with the offer wall on,
  /// the bubble and the per-frame coin refresh.
  bool init() override;
  /// Stops observing the video reward and the invites, then everything; touches off; then
  /// as BaseLayer.
  void onExit() override;
  /// "onIncentVideoPlayed", and "onCoinsUpdatedByBranchOrBee7" with the offer wall on;
  /// removed while the coin shop is up.
  void addObservers() override;
  void removeObservers() override;
  /// Back key: as BACK, unless an invite, the bubble's burst or the coin shop holds it, or
  /// the offer wall shows (then it closes the wall).
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
  /// Consumes a coin grant from outside: the coin label follows 2 s later.
  void update(float dt) override;

  /// Builds the screen.
  void drawLayer();
  /// The energy label and the countdown nodes from the stored energy (clamped to the
  /// maximum and written back).
  void refreshLifeTimer(int unused);
  /// Per frame while the energy is below the maximum: the countdown, and the refill when
  /// it is due (unschedules itself at the maximum).
  void timer(float dt);

  /// The video offer: plays a rewarded video when one is available.
  void watchVideo(engine::Ref* sender);
  /// The coins offer: full energy for "CoinsForFullEnergy" coins and close; too few coins
  /// open the coin shop.
  void deductCoins_AddEnergy(engine::Ref* sender);
  /// BACK: marks the callback object cancelled and closes.
  void cb_back(engine::Ref* sender);
  /// The coin counter: does nothing.
  void showInApp_None(engine::Ref*) {}
  /// The invite offer: asks the host to send game requests (network permitting).
  void fbInvite(engine::Ref* sender);

  /// The host's video reward.
  void onIncentVideoPlayed(engine::Ref* sender);
  /// The host's invite answer: a text holding the number of invites sent.
  void onFBInviteResponse(engine::Ref* sender);
  /// A Branch or offer-wall grant changed the balance.
  void onCoinsUpdatedByBranchOrBee7(engine::Ref* sender);
  /// The thank-you pop-up for `sent` invites (nothing while the coin shop is up).
  void showFBInviteResponsePopup(engine::Node* sender, int sent);
  /// The pop-up's button: OKAY (tag 0) grants the invite energy and closes; others nothing.
  void fbInviteButtonClicked(engine::Node* button);

  /// Adds the energy of the current reward kind (capped at the maximum).
  void increasePlayerEnergy();
  /// After 0.5 s: the grant, then the close.
  void increaseEnergyAndRemoveLayer();
  /// Posts "outOfEnergyRemoved" with the callback object and removes the layer (once).
  void removeThisLayer();

  /// The RewardKind increasePlayerEnergy grants.
  int rewardKind = kRewardVideo;
  /// The offers; not owned (items of the screen's menu), valid while the screen lives;
  /// inviteButton is null when the invite offer was not drawn.
  engine::MenuItem* videoBox = nullptr;
  engine::MenuItem* coinsBox = nullptr;
  engine::MenuItem* inviteButton = nullptr;
  /// The energy icon; not owned (a child of the info panel), valid while the screen lives.
  engine::Sprite* energyIcon = nullptr;

 private:
  /// Every button is quiet while invites are in flight for a logged-in social player, and
  /// once a grant or the close is on its way.
  bool buttonsBlocked();
  /// The invite offer is drawn at this opening (social player, probability rule).
  bool inviteOfferDue();
  bool m_closing = false;
  bool m_grantPending = false;
};
