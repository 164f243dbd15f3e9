// The balance report's numbers: one bot-played run reduced to the figures a designer
// counts (RunFigures, read from the autoplay report), and the runs of one preset at one
// skill summed into a row (PresetSummary). Plain values only: no process, file or picture.
//
// Owns: the figures, the summary, the 95 % interval and the list of what stands out.
// Depends on: desktop/report.h (the autoplay report a run writes).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "desktop/report.h"

namespace balance {

/// One run as the report counts it.
struct RunFigures {
  std::string mode;    // "quick", "versus", "chase" or "tournament"
  std::string preset;  // e.g. "quick 5 overs, easy", "tournament"
  int skill = 0;       // percent of balls the bot times well
  unsigned long long seed = 0;
  std::string result;  // as the autoplay report has it
  int runs = 0, wickets = 0, balls = 0, target = 0, overs = 0, wicketsAvailable = 0;
  int coinsBefore = 0, coinsAfter = 0;
  /// Coins the run's "_ECONOMY" events account for. Each event names its amount except a
  /// quick-play win's, which names its table entry: that payout is the part of the balance's
  /// change no other event names.
  int coinsEarned = 0, coinsSpent = 0;
  /// The balance moved by exactly what the events account for (every movement has its event).
  bool economyMatches = true;
  /// Seconds of play: frames at 60 a second.
  double minutes = 0;
  bool wheel = false;
  std::vector<std::string> wheelItems;  // "WHEEL_ITEM" values, in order
  bool challengeOffered = false, challengeAccepted = false, challengeWon = false,
       challengeLost = false;
  bool reviewShown = false, reviewTaken = false, reviewNotOut = false;
  bool extraWicketShown = false, extraWicketBought = false;
  std::string error;  // the run could not be played or read
};

/// The won / lost / tied reading of a result: a passed versus turn and an ended tournament
/// innings count as neither (they have no opponent's score to beat).
enum class Outcome { Won, Lost, Tied, Other };
Outcome outcomeOf(const std::string& result);

/// The quick-play difficulty the match settings show (wickets available 2, 3, 5 give easy,
/// medium, hard).
std::string difficultyName(int wicketsAvailable);

/// The figures of one run from its autoplay report.
RunFigures figuresOf(const desktop::AutoplayReport& report, int skill);

/// The coins an "_ECONOMY" event value carries: its trailing number ("NBR_50" -> 50); 0 when
/// it has none.
int economyAmount(const std::string& value);

/// Wilson's 95 % interval of `wins` in `n` (both 0 when n is 0).
struct Interval {
  double low = 0, high = 0;
};
Interval wilson95(int wins, int n);

/// The runs of one preset at one skill, summed.
struct PresetSummary {
  std::string preset;
  int skill = 0;
  int matches = 0, wins = 0, losses = 0, ties = 0, others = 0, errors = 0;
  double winRate = 0;
  Interval winInterval;
  double meanScore = 0, meanTarget = 0;
  double ballsPerWicket = 0;  // balls over wickets fallen (all runs together)
  double runsPerOver = 0;
  double coinsPerMatch = 0, coinsPerMinute = 0;  // net coins (earned - spent)
  int coinsEarned = 0, coinsSpent = 0;
  int wheels = 0;
  std::map<std::string, int> wheelItems;
  int challengesOffered = 0, challengesWon = 0, challengesLost = 0;
  int reviews = 0, reviewsNotOut = 0;
  int extraWicketsShown = 0, extraWicketsBought = 0;
};

/// One row per (preset, skill), in the order the runs first name them.
std::vector<PresetSummary> summarise(const std::vector<RunFigures>& runs);

/// Short sentences on what a designer should look at: a preset nobody at a skill wins or
/// nobody loses, a feature that never fires, a reward out of line with the prices.
std::vector<std::string> standouts(const std::vector<PresetSummary>& rows);

}  // namespace balance
