// Records of a run and their playback: --record FILE keeps everything a run depends on (the
// seed, the start time, the frame size, the remote configuration and the host's answers) and
// every input event with the frame it was delivered in; --replay FILE plays the inputs back
// on a fresh data directory, headless or in a window, and checks after every ball that the
// match is where the record says, so a bug report is one file.
//
// Owns: the record (its header, events and checkpoints), its file form (JSON lines) and the
// hooks that write or play it. Depends on: desktop/runner.h (hooks, options), the engine's
// view (the input queue and its observer) and director, GameManager's settings and coins,
// desktop/autoplay_match.h (the match state read for the checkpoints).
//
// Determinism: both runs step every frame by kHeadlessFrameSeconds and take the clock from
// the frame count (start time + frames / 60), so time passes the same in a window as
// headless. Changes a driver makes to the match settings outside input (the bot's --overs)
// are recorded as such and made again on playback.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/runner.h"
#include "engine/view.h"

namespace desktop {

/// The match settings a driver may write directly (the rest comes through input).
struct MatchSettingsRecord {
  int totalOvers = 0, targetRuns = 0, totalWickets = 0, difficulty = 0, oversChoice = 0;
  friend bool operator==(const MatchSettingsRecord&, const MatchSettingsRecord&) = default;
};

/// The match as the record checks it after a ball (when the next delivery begins), and once
/// more as the run ends.
struct BallCheckpoint {
  long frame = 0;
  int ball = 0;  // deliveries so far in the run, from 1
  int score = 0, wickets = 0, balls = 0, coins = 0;
  std::uint64_t hash = 0;
  friend bool operator==(const BallCheckpoint&, const BallCheckpoint&) = default;
};

/// One thing that happened at a frame: an input event, or settings written by the driver.
struct RecordedEvent {
  long frame = 0;
  /// "input" with `input`, "settings" with `settings`, or "quit".
  std::string kind;
  engine::InputEvent input;
  MatchSettingsRecord settings;
};

struct RunRecord {
  std::uint64_t seed = 1;
  long startTime = 0;
  int frameWidth = 640, frameHeight = 960;
  host::RemoteConfig remoteConfig;
  host::DesktopHostConfig host;
  std::vector<RecordedEvent> events;
  std::vector<BallCheckpoint> checkpoints;
  /// Frames the recorded run made.
  long frames = 0;
};

/// The hash of the match state that a checkpoint carries (frame, score, wickets, balls,
/// coins, the level state and the target).
std::uint64_t matchStateHash(long frame, int score, int wickets, int balls, int coins, int levelState,
                             int target);

/// The record as JSON lines; and back (nullopt with a reason, naming the line, when a line
/// is not a record line).
std::string recordToText(const RunRecord& record);
std::optional<RunRecord> recordFromText(const std::string& text, std::string* error = nullptr);
bool writeRecordFile(const std::string& path, const RunRecord& record, std::string* error = nullptr);
std::optional<RunRecord> readRecordFile(const std::string& path, std::string* error = nullptr);

/// Exit status of a replay that left the record's path.
inline constexpr int kReplayDiverged = 4;

/// Watches a run and keeps its record (written at the end of the run to `path`).
class RunRecorder {
 public:
  explicit RunRecorder(std::string path) : m_path(std::move(path)) {}
  /// `inner` (the driver's hooks, may be empty) wrapped so the run is recorded.
  RunnerHooks wrap(RunnerHooks inner);
  const RunRecord& record() const { return m_record; }

 private:
  std::string m_path;
  RunRecord m_record;
  int m_lastLevelState = -1;
  int m_deliveries = 0;
};

/// Plays a record back and compares its checkpoints.
class RunReplayer {
 public:
  explicit RunReplayer(RunRecord record) : m_record(std::move(record)) {}
  /// The options the replay runs with: the record's seed, start time, frame size,
  /// configuration and host, on `base`'s data directory, window or headless choice and
  /// screenshots.
  RunnerOptions options(RunnerOptions base) const;
  RunnerHooks hooks();
  /// Empty while the replay follows the record; else what differed first.
  const std::string& divergence() const { return m_divergence; }
  /// Checkpoints compared so far.
  int ballsMatched() const { return m_matched; }

 private:
  void checkpoint(RunContext& c, const BallCheckpoint& seen);
  RunRecord m_record;
  std::size_t m_next = 0;     // next event to play
  std::size_t m_nextBall = 0;  // next checkpoint to compare
  int m_lastLevelState = -1;
  int m_deliveries = 0;
  int m_matched = 0;
  std::string m_divergence;
};

}  // namespace desktop
