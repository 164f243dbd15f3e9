// OutOfEnergy: the full-screen offer shown over a screen when the player lacks the
// energy for a match (CustomCCLayer::createOutOfEnergyLayer). This first form offers
// energy for a rewarded video or for coins and has BACK; it closes through
// removeThisLayer, which posts "outOfEnergyRemoved" with its CallBackObject
// (`isCancelled` true only after BACK). The refill countdown and the social invite
// offer come with the screen's own work.
//
// Owns: nothing beyond BaseLayer's; videoBox and coinsBox point into its own menu. The
// opener owns the screen (a child); the callback object it posts outlives it.
// Depends on: BaseLayer, GameManager (energy, coins, host wrappers), engine menus and labels.
#pragma once

#include "game/menus/base_layer.h"

namespace engine {
class MenuItem;
}

class OutOfEnergy : public BaseLayer {
 public:
  /// Reward kinds chosen by the path that grants energy.
  enum RewardKind : int { kRewardVideo = 0, kRewardCoins = 1, kRewardInvite = 2 };
  /// Child tag of the energy label.
  static constexpr int kEnergyLabelTag = 12345;

  /// Base layer, the video observer, touches, tag 88868, the screen.
  bool init() override;
  /// Stops observing the video reward, then as BaseLayer.
  void onExit() override;
  /// "onIncentVideoPlayed"; removed while the coin shop is up.
  void addObservers() override;
  void removeObservers() override;
  /// Back key: as BACK, unless an invite, the bubble's burst or the coin shop holds it, or
  /// the offer wall shows (then it closes the wall).
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

  /// Builds the screen.
  void drawLayer();
  /// Shows the stored energy in the energy label.
  void refreshLifeTimer(int unused);

  /// The video offer: plays a rewarded video when one is available.
  void watchVideo(engine::Ref* sender);
  /// The coins offer: full energy for "CoinsForFullEnergy" coins and close; too few coins
  /// open the coin shop.
  void deductCoins_AddEnergy(engine::Ref* sender);
  /// BACK: marks the callback object cancelled and closes.
  void cb_back(engine::Ref* sender);
  /// The coin counter: does nothing.
  void showInApp_None(engine::Ref* sender) {}
  /// The host's video reward.
  void onIncentVideoPlayed(engine::Ref* sender);

  /// Adds the energy of the current reward kind (capped at the maximum).
  void increasePlayerEnergy();
  /// After 0.5 s: the grant, then the close.
  void increaseEnergyAndRemoveLayer();
  /// Posts "outOfEnergyRemoved" with the callback object and removes the layer.
  void removeThisLayer();

  /// The RewardKind increasePlayerEnergy grants.
  int rewardKind = kRewardVideo;
  /// The two offers; not owned (items of the screen's menu), valid while the screen lives.
  engine::MenuItem* videoBox = nullptr;
  engine::MenuItem* coinsBox = nullptr;

 private:
  /// Invites in flight for a logged-in social player keep every button quiet.
  bool inviteBlocks();
  bool m_closing = false;
};
