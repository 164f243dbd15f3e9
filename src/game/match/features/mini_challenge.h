// Mini challenges of a tournament innings, as rules on plain values: when an offer is due,
// how a challenge is drawn from its tables (runs, sixes, or fours and sixes within so many
// balls, for a VuduDarav reward), how the runs and balls of the innings count towards it,
// when it is won or lost, and every text and analytics value it shows or logs. The match
// layer keeps the record (`m_challenges[m_challengeIndex]`), lays out the HUD panel and the
// cards from these and pays the reward; nothing here touches a node, the store or the host.
//
// Owns nothing: constants, value types and free functions. Depends on the match's
// MiniChallenge record (game/match/match_core.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/match/match_core.h"

namespace minichallenge {

/// `MiniChallenge::type`.
enum Type : int { kRuns = 0, kSixes = 1, kBoundaries = 2 };

/// One row of a challenge table: what to score or hit, within how many balls.
struct Level {
  int target;
  int balls;
};
inline constexpr Level kRunsLevels[10] = {{20, 10},   {50, 20},   {100, 30},  {150, 45},  {200, 60},
                                          {250, 70},  {300, 80},  {350, 90},  {400, 100}, {500, 125}};
inline constexpr Level kSixesLevels[5] = {{2, 10}, {5, 20}, {10, 50}, {12, 60}, {20, 80}};
inline constexpr Level kBoundaryLevels[10] = {{3, 10},  {6, 20},  {12, 30}, {20, 45},  {28, 60},
                                              {35, 70}, {45, 80}, {60, 90}, {80, 105}, {95, 120}};
/// VuduDarav paid per level: (level + 1) x 25.
inline constexpr int kRewardPerLevel = 25;

/// A source of unsigned 32-bit draws (the game's getRandomNo in play, a script in tests).
using Draw = std::function<uint32_t()>;

/// Balls to wait before the next offer: 6 to 35, one draw.
int drawGap(const Draw& draw);

/// A new challenge as offered (progress 0): the type by one draw, then the level by one draw
/// (runs and boundaries: mod 10; sixes: that draw is discarded and a second one, mod 5, taken).
MiniChallenge drawChallenge(const Draw& draw);

/// What decides whether the alert comes up after a score update.
struct OfferCheck {
  bool versus = false;
  int playType = 0;
  bool challengeActive = false;
  bool alertShown = false;
  /// The 1.5X add-on is switched on.
  bool runsAddOnOn = false;
  int numBalls = 0;
  int baseBalls = 0;
  int gap = 0;
};
/// The alert is due: a tournament that is not versus, no challenge running and the alert not
/// already up, the 1.5X add-on off, and the gap of balls has gone by.
bool offerDue(const OfferCheck& c);

/// What one counted event did to a running challenge.
enum class Count {
  /// The first event after the offer: nothing yet.
  Waiting,
  /// The second event: the panel turns white, still nothing counted.
  StartsCounting,
  /// Counted (the remainders may have changed): the result is to be looked at.
  Counted,
};
/// A scoring ball: `runs` as hit, `credited` as scored (after a multiplier). A runs challenge
/// counts the credited runs; sixes and boundaries are judged on the runs as hit.
Count countRuns(MiniChallenge& c, int runs, int credited);
/// A ball that counts (not a wide).
Count countBall(MiniChallenge& c);

/// Where a challenge stands: what is still to score and the balls left (both at least 0).
enum class Outcome { Running, Won, Lost };
struct Standing {
  int targetLeft = 0;
  int ballsLeft = 0;
  Outcome outcome = Outcome::Running;
};
/// Won when nothing is left to score (also when the balls ran out on the same event); lost
/// when the balls ran out first.
Standing standing(const MiniChallenge& c);

/// The HUD panel's caption: "Runs", "6s" or "4|6 s".
const char* panelCaption(int type);
/// The offer card's target row: "Target runs", "Target sixes" or "Target fours/sixes".
const char* targetCaption(int type);
/// The challenge as offered, for analytics: "20_RUNS_IN_10_BALLS", "2_6s_IN_10_BALLS",
/// "3_46s_IN_10_BALLS".
std::string description(const MiniChallenge& c);
/// The won card's text with the cheer picked by `draw` mod 5.
std::string passedText(uint32_t draw);
/// The lost card's text: "Oops" for an even `draw`, "Sorry" for an odd one.
std::string failedText(uint32_t draw);

}  // namespace minichallenge
