// The application object the platform drives: launch, background, foreground.
//
// Owns: nothing (the director owns the view and scenes). Depends on: director.h.
// Exactly one Application exists at a time; its constructor registers it as
// Application::shared() and its destructor unregisters it.
#pragma once

#include "engine/view.h"

namespace engine {

/// Base of the game's application object; the platform runner owns the one instance.
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// The live application, or null. Not owned (whoever created it owns it).
  static Application* shared();

  /// Called before the view exists: the application may ask for surface attributes.
  virtual void initSurfaceAttributes() {}
  /// Called once the engine has started; sets up the view and the first scene.
  /// Returning false aborts the start.
  virtual bool applicationDidFinishLaunching() = 0;
  /// The application went to the background.
  virtual void applicationDidEnterBackground() = 0;
  /// The application came back to the foreground.
  virtual void applicationWillEnterForeground() = 0;

  /// Starts the application: surface attributes, launch, then the director's main loop
  /// until it ends. Returns 0 on a normal end, 1 when the launch failed.
  int run();
  /// Launch only (no loop): for headless runners and tests that step frames themselves.
  /// Returns applicationDidFinishLaunching()'s result.
  bool launch();
};

}  // namespace engine
