// Command-line options of the desktop and headless runner `tavrin-cricket`.
//
// Owns: the option set and its parser. Depends on: engine/types.h (Size),
// host/desktop_host.h (the host's configuration the options adjust).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/types.h"
#include "host/desktop_host.h"

namespace desktop {

/// What the command line asked for.
struct RunnerOptions {
  /// No window: SDL's dummy video and audio drivers, software renderer, frames as fast as
  /// they can be made, a fixed frame time and (unless --start-time) a fixed clock. Only the
  /// frames somebody looks at (screenshots, the last frame) are drawn.
  bool headless = false;
  /// Headless: draw every frame anyway (the play is the same either way; only slower).
  bool drawAllFrames = false;
  /// Print the frame-time median, 99th percentile, worst and frames over 25 ms at the end.
  bool frameStats = false;
  /// Frame size in pixels: the drawing surface the game lays itself out for. Headless
  /// 640 x 960 unless given; a window without --frame-size takes the largest 2:3 portrait
  /// frame that fits the display (portraitFrameFitting).
  engine::Size frameSize{640, 960};
  bool frameSizeGiven = false;
  /// The window's size when it opens (--size; empty: the frame's). The frame is shown in
  /// it with bars, keeping its shape.
  engine::Size windowSize;
  /// Frames to run; nullopt: headless kHeadlessDefaultFrames, windowed until closed.
  std::optional<long> frames;
  /// Directory for PNG screenshots (empty: none), one every `screenshotEvery` frames and
  /// one of the last frame.
  std::string screenshotDir;
  int screenshotEvery = 60;
  /// --screenshot-every was given (autoplay then takes the periodic pictures too).
  bool screenshotEveryGiven = false;
  /// Directory for the store and other writable files (empty: the default writable path).
  std::string dataDir;
  /// Directory of the asset pack (empty: $TC_RESOURCE_ROOT, else the build's asset pack).
  std::string assetDir;
  /// Seed for both random sources of the game (nullopt: the game's own sources).
  std::optional<std::uint64_t> seed;
  /// The game's clock at frame 0, in seconds since the epoch; the clock then advances by
  /// the frame time. nullopt: headless kHeadlessStartTime, windowed the system clock.
  std::optional<long> startTime;
  /// Log every host call as it happens.
  bool logHostCalls = false;
  /// Autoplay mode ("quick", "versus", "chase" or "tournament"; empty: nobody plays) and
  /// report file, for the autoplay driver.
  std::string autoplay;
  std::string reportPath;
  /// Autoplay: leave the match after this many balls (a tournament's save stays).
  std::optional<long> autoplayBalls;
  /// Autoplay: continue the saved tournament (tournament mode only).
  bool autoplayResume = false;
  /// Autoplay: quick play over this many overs instead of the drawn count (quick mode only).
  std::optional<int> autoplayOvers;
  /// Autoplay: percentage of balls the bot times well (nullopt: the mode's default).
  std::optional<int> autoplaySkill;
  /// How the desktop host answers (video, network, purchases, ...).
  host::DesktopHostConfig hostConfig;
  /// The remote-configuration file read at launch (the command line sets the project's own
  /// unless --config names another); empty: hostConfig.remoteConfig as it stands.
  std::string configFile;
  /// --set KEY=VALUE values, checked against the catalogue; they win over the file's.
  host::RemoteConfig configOverrides;
  /// --record FILE: keep the run's record there; --replay FILE: play a record back.
  std::string recordFile;
  std::string replayFile;
  /// Step every windowed frame by kHeadlessFrameSeconds and take the clock from the frame
  /// count, as a headless run does (records and replays; also set by --record).
  bool fixedFrameTime = false;
  /// "--help" was given.
  bool showHelp = false;
};

/// Frames a headless run makes when --frames is not given (ten seconds of play).
inline constexpr long kHeadlessDefaultFrames = 600;
/// The clock of a headless run at frame 0 when --start-time is not given: 2026-01-01 00:00 UTC.
inline constexpr long kHeadlessStartTime = 1767225600;

/// The largest frame of the design's 2:3 portrait shape that fits a display's usable area
/// (leaving room for a window's title bar), in whole pixels; 640 x 960 when the display is
/// unknown (empty) and never below 160 x 240.
engine::Size portraitFrameFitting(engine::Size display);

/// The options read from a command line, or why they could not be read.
struct ParseResult {
  RunnerOptions options;
  /// Empty when the command line was valid; otherwise a one-line reason.
  std::string error;
  bool ok() const { return error.empty(); }
};

/// The modes --autoplay accepts.
bool isAutoplayMode(const std::string& mode);

/// Parses the arguments after the program name.
ParseResult parseRunnerOptions(const std::vector<std::string>& args);
/// The usage text printed by --help and after an error.
std::string runnerUsage();

}  // namespace desktop
