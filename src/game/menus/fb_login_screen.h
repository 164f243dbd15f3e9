// FBLoginScreen: the dimmed prompt laid over a result screen that invites the player to
// log in with the social service and shows the login reward: "fb_login_coins_reward"
// VuduDarav plus one add-on drawn at random when the prompt opens (stored at once in
// "FB_LOGIN_POWERUP", whatever the player then does). The login itself is the host's; the
// reward is paid later by GameManager::updateCoinsAndPowerUp when the host reports it.
// Every way out (close, login, back key) goes through removeThisLayer, which clears
// GameManager::showFBLoginPromptDue and posts "FBLoginScreenRemoved".
//
// Owns: its children only (shade, panel, pictures, labels, menu). The opener (the match
// layer) owns the prompt as a child and keeps a raw pointer it clears on the removal
// notification. Depends on: the engine's colour layer, sprites, labels, menus, actions;
// GameManager (store, host wrappers, analytics, sound, random source).
#pragma once

#include "engine/layer.h"

namespace engine {
class MenuItem;
}

class FBLoginScreen : public engine::LayerColor {
 public:
  /// Pictures of the add-ons the prompt may offer, by add-on number (0..2).
  static const char* powerUpPicture(int powerUp);

  /// Dim layer of the frame's size, the layout, the drawn add-on stored, the event
  /// ("FB_LOGIN", "EVENT", "POPUP"); touches and the back key on.
  bool init() override;
  /// Touches off, then the engine's exit.
  void onExit() override;

  /// Builds the prompt.
  void drawLayer();
  /// The login button: with a network, asks the host to log in and closes 0.1 s later;
  /// without one the host's message is all that happens and the prompt stays.
  void fbLogin(engine::Ref* sender);
  /// Closes the prompt (once). A sender (close button, the login) logs the close event.
  void removeThisLayer(engine::Ref* sender);
  /// Back key: logs the close, clicks, then removeThisLayer without a sender.
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
  /// The prompt is modal: it claims every touch its buttons do not take.
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override { return true; }

  /// Not owned (items of the prompt's menu), valid while the prompt lives.
  engine::MenuItem* closeButton = nullptr;
  engine::MenuItem* loginButton = nullptr;

 private:
  bool m_loginRequested = false;
  bool m_closing = false;
};
