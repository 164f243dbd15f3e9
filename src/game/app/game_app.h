// GameApp: the application object the engine drives. It sets the drawing surface
// and the view up (title, 640 x 960 design, "hd" resources, 60 frames a second),
// creates the game manager, shows the first scene, runs the analytics session and
// decides whether the social-login prompt is due; it pauses and resumes the engine,
// the sound, the session and a running match across background and foreground.
//
// Owns nothing of its own: a view it creates is handed to the director, the scenes to
// the game manager's state switch. Depends on the engine (application, director, view,
// file utilities, audio), GameManager, the match layer (its pause) and the host's
// analytics bridge.
#pragma once

#include "engine/application.h"

class GameApp : public engine::Application {
 public:
  /// Title of the view the launch creates when the engine has none.
  static constexpr const char* kViewTitle = "TavrinCricket";

  /// Does nothing until the engine runs the application.
  GameApp() = default;
  ~GameApp() override = default;

  /// Red, green, blue and alpha 8 bits each, depth 24, stencil 8.
  void initSurfaceAttributes() override;
  /// The launch sequence: a windowed view (headless without a display) unless the engine
  /// already has one, 60 frames a second, the "hd" search path, the content scale for the
  /// 640-wide design, state 0, the analytics session. Always reports success.
  bool applicationDidFinishLaunching() override;
  /// Sound, analytics session and engine paused; a running match shows its pause screen.
  void applicationDidEnterBackground() override;
  /// Session, engine and sound resumed; the mode screen re-reads its energy.
  void applicationWillEnterForeground() override;
};
