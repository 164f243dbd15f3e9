// The runner: starts the game with the desktop host installed and drives its frames,
// in a window or headless.
//
// Owns: the desktop host of the run, the view it creates, the frame loop and the
// screenshots. Depends on: desktop/runner_options.h, the engine (director, view, store,
// file utils), the host (desktop host) and the game (GameApp, GameManager's clock and
// random injection).
//
// Drivers that play the game (autoplay, reports) plug in through RunnerHooks; every hook
// runs on the game thread.
//
// A headless run draws only the frames that are looked at (unless --draw-all-frames): the
// runner's own screenshots and the last frame of the run. A hook that reads the picture of
// some other frame asks for it in beforeFrame (engine::Director::requestDraw) so that frame
// is drawn; the play is the same whichever frames are drawn.
#pragma once

#include <functional>

#include "desktop/runner_options.h"
#include "engine/application.h"
#include "host/desktop_host.h"

namespace desktop {

/// What a run shows its hooks.
struct RunContext {
  const RunnerOptions& options;
  host::DesktopHost& host;
  /// The game's application object while the run lasts (hooks may send it to the
  /// background and back); null before the launch and after the end. Not owned.
  engine::Application* app = nullptr;
  /// Frames completed so far.
  long frame = 0;
  /// The game clock at frame 0 when the clock follows the frames (headless, records and
  /// replays), else 0.
  long startTime = 0;
  /// Set by a hook to end the run after the current frame (like the window closing). The last
  /// frame is drawn: exactly when set in beforeFrame, else redrawn as the scene stands after
  /// the hook.
  bool stopRequested = false;
  /// The process exit status runGame returns (a hook may set it, e.g. a failed check).
  int exitStatus = 0;
  /// SIGTERM or SIGINT asked the run to stop (the signal's number; 0: none). The run then
  /// ends after the current frame like a closed window, and a requested stop exits with 0.
  int stopSignal = 0;
};

/// Points where the autoplay bot and tests step into a run (each may be empty).
struct RunnerHooks {
  /// After the desktop host is installed, before the game launches (adjust the host or store).
  std::function<void(RunContext&)> beforeLaunch;
  /// Once, after the game has launched.
  std::function<void(RunContext&)> afterLaunch;
  /// Before each frame (queue input here; it is delivered at the start of the frame).
  std::function<void(RunContext&)> beforeFrame;
  /// After each frame has been drawn and the host's due answers delivered.
  std::function<void(RunContext&)> afterFrame;
  /// Once, when the loop has ended, before the engine is torn down.
  std::function<void(RunContext&)> atEnd;
};

/// Exit status of a run whose remote-configuration file cannot be read.
inline constexpr int kBadConfiguration = 2;

/// Runs the game with `options`; returns the process exit status (0 normal end or a stop
/// asked for by SIGTERM/SIGINT, 1 when the view or the launch failed or the store could not
/// save everything at the end, kBadConfiguration, kDataDirInUse when another game holds the
/// data directory, or what a hook set). The store is committed and closed before it returns.
int runGame(const RunnerOptions& options, const RunnerHooks& hooks = {});

/// Exit status of a run refused because another game uses its data directory.
inline constexpr int kDataDirInUse = 3;

/// Seconds of one frame of a headless run.
inline constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

}  // namespace desktop
