// The autoplay report: what one bot-played match ended with, written as a JSON object so
// runs can be compared and checked from outside the game.
//
// Owns: the report record, its JSON form (both ways) and the file it is written to.
// Depends on: desktop/report_json.h, host/desktop_host.h (the call log the events and host
// calls are taken from).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/report_json.h"
#include "host/desktop_host.h"

namespace desktop {

/// How an autoplay run ended.
namespace results {
inline constexpr const char* kWon = "won";
inline constexpr const char* kLost = "lost";
inline constexpr const char* kTied = "tied";
/// The versus first turn ended: the score went to the opponent.
inline constexpr const char* kTurnPassed = "turn_passed";
/// A tournament innings ended with its wickets.
inline constexpr const char* kInningsOver = "innings_over";
/// The bot left before a result (after --balls, or it could not go on: see `error`).
inline constexpr const char* kStopped = "stopped";
}  // namespace results

struct AutoplayReport {
  /// "quick", "versus", "chase" or "tournament".
  std::string mode;
  std::uint64_t seed = 0;
  std::string result = results::kStopped;
  /// The innings: team runs, wickets fallen, legal balls bowled.
  int runs = 0;
  int wickets = 0;
  int balls = 0;
  /// The match settings the innings was played with (target -1: none).
  int target = 0;
  int overs = 0;
  int wicketsAvailable = 0;
  /// The balance before the match was entered and at the end of the run.
  int coinsBefore = 0;
  int coinsAfter = 0;
  int energyBefore = 0;
  int energyAfter = 0;
  int highScoreQuickPlay = 0;
  int highScoreTournament = 0;
  /// The match continued a saved tournament / a tournament save is left at the end.
  bool resumed = false;
  bool tournamentSaved = false;
  /// Frames run, swings the bot played, balls it hit, and presses that had to be made
  /// through the button's callback because the tap on it was not taken.
  long frames = 0;
  int swings = 0;
  int hits = 0;
  int forcedPresses = 0;
  /// Game states the run passed through, in order (1 main menu, 4 mode screen, 9 intro,
  /// 7 match, ...), each change once.
  std::vector<int> states;
  /// Message screens in the order they opened (their ids).
  std::vector<int> screens;
  /// Analytics events of the run: a plain event's name, or "category/key/value".
  std::vector<std::string> events;
  /// Every other host call of the run, e.g. "passTurnToFriend(42)".
  std::vector<std::string> hostCalls;
  /// The 13 match counters of the match's play type at the end.
  std::vector<int> matchRecords;
  /// Why the run stopped early; empty otherwise.
  std::string error;

  friend bool operator==(const AutoplayReport&, const AutoplayReport&) = default;
};

/// The report as a JSON object (keys in the order of the fields above, snake_case).
Json reportToJson(const AutoplayReport& report);
/// Reads a report back; nullopt (with a reason in `error`) when a required key is missing
/// or has the wrong type. Unknown keys are ignored.
std::optional<AutoplayReport> reportFromJson(const Json& json, std::string* error = nullptr);
/// Writes the report, indented, to `path` (parent directories are created). False, with a
/// reason in `error`, when the file cannot be written.
bool writeReportFile(const std::string& path, const AutoplayReport& report,
                     std::string* error = nullptr);
/// Reads a report file; nullopt with a reason when it cannot be read or parsed.
std::optional<AutoplayReport> readReportFile(const std::string& path, std::string* error = nullptr);

/// Fills `events` and `hostCalls` from a desktop host's call log: "analytics.logEvent"
/// gives the event name, "FlurryWithEventParam" its three texts; the session and switch
/// calls of the analytics bridge are neither.
void takeCallLog(const std::vector<host::HostCallRecord>& calls, AutoplayReport& report);
/// The analytics event a host call logs ("name" or "category/key/value"), or nullopt for a
/// call that logs none.
std::optional<std::string> analyticsEvent(const host::HostCallRecord& call);

/// The report in one line, e.g. "autoplay quick: won, 45/1 in 24 balls, coins 100 -> 180,
/// 5210 frames" (the error follows after "; " when there is one).
std::string summaryLine(const AutoplayReport& report);

}  // namespace desktop
