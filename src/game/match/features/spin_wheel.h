// The surprise spin wheel and its power-ups, as rules on plain values: which over earns a
// spin, what the six segments hold (two layouts, the amounts of the runs and coin prizes),
// where each segment sits on the wheel, how far a spin turns and which segment it stops on,
// what each prize says and logs, and what the end of an over does to a power-up in force.
// The match layer builds the screen from these and applies the prize to the innings; here
// nothing touches a node, the store or the host, so every rule is tested without a scene.
//
// Owns nothing: constants, value types and free functions. Depends on the match's codes
// (power-up kinds, game/match/match_codes.h) and its WheelItem and Powerup records
// (game/match/match_core.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/match/match_codes.h"
#include "game/match/match_core.h"

namespace spinwheel {

inline constexpr int kSegments = 6;
/// Segment kinds of the two layouts (layout = a random draw AND 1).
inline constexpr int kLayouts[2][kSegments] = {
    {POWERUP_RUNS_15X, POWERUP_EXTRA_RUNS, POWERUP_COINS, POWERUP_EASY_OVER, POWERUP_NOT_OUT, POWERUP_COINS},
    {POWERUP_RUNS_15X, POWERUP_EXTRA_RUNS, POWERUP_COINS, POWERUP_EASY_OVER, POWERUP_EXTRA_RUNS, POWERUP_NOT_OUT}};

/// Degrees a spin turns before the drawn segment: two full turns.
inline constexpr float kFullTurns = 720.0f;
/// The multiplier of kind 1 as the prize text shows it.
inline constexpr float kRunsMultiplier = 1.5f;

/// Picture of a kind's segment, also its HUD icon; empty for a kind that is none of the five.
const char* segmentImage(int kind);
/// Kinds 1, 5 and 6 stay in force for the next over (with a HUD icon); 2 and 3 pay at once.
bool lastsNextOver(int kind);
/// Kinds 2 and 3 show their amount on the segment.
bool showsAmount(int kind);

/// The over's boundary entries (4 or 6 a boundary, 0 none, -1 not bowled) hold a special
/// moment: four fours on consecutive balls, three sixes on consecutive balls, or more than
/// four boundaries.
bool isSpecialOver(const int (&boundaries)[kSegments]);

/// A source of unsigned 32-bit draws (the game's getRandomNo in play, a script in tests).
using Draw = std::function<uint32_t()>;

/// Fills the six segments: the layout by one draw, then one draw per runs or coin segment,
/// in segment order, for its amount (25 or 10 runs, 200 or 100 coins; odd gives the larger).
/// Other kinds get amount 0.
void fillSegments(WheelItem (&items)[kSegments], const Draw& draw);

/// Where segment i (0..5) sits on a wheel `wheelWidth` wide: its offset from the wheel's
/// centre (y up) and its rotation in degrees (clockwise).
struct SegmentPlace {
  float x = 0;
  float y = 0;
  float rotation = 0;
};
SegmentPlace segmentPlace(int i, float wheelWidth);

/// The turn of a spin whose draw gave k (0..5): two full turns and k sixths.
float spinAngle(int k);
/// The spin's length in seconds: half a second per sixth of a turn (6 s to 8.5 s).
float spinSeconds(float angle);
/// The segment a turn of `angle` degrees stops on: (7 - k) mod 6, so k = 0 pays segment 1.
int resultSegment(float angle);

/// What a won segment says and logs.
struct Prize {
  /// The footer's text.
  std::string text;
  /// The plain analytics event.
  std::string event;
  /// The value of the ("INGAME", "WHEEL_ITEM", value) event.
  std::string itemValue;
};
/// The prize of `item`; an unknown kind gives empty texts.
Prize prizeFor(const WheelItem& item);

/// What the end of an over does about the wheel, given whether a special moment was ever
/// seen in the innings, the power-up in force and the overs completed.
enum class OverEnd {
  /// Look at this over for a special moment.
  LookForMoment,
  /// The power-up granted at the end of the last over has run its over: it ends now.
  EndPowerup,
  /// Nothing (too soon after the last power-up).
  Nothing,
};
OverEnd overEndStep(bool momentSeen, const Powerup& powerup, int overs);

}  // namespace spinwheel
