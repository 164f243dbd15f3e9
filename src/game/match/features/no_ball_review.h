// The no-ball review's rules on plain values: the coin price of the next review, the third
// umpire's decision, whether the invite button is offered, and the steps a review goes
// through on its screen. The screen itself (message screen 12) and its buttons are the match
// layer's (no_ball_review_screen.cpp).
//
// Owns nothing (constants and free functions). Depends on nothing of the engine.
#pragma once

#include <cstdint>

namespace nbr {

/// Where the review on screen 12 stands.
enum class Phase : int {
  /// Video box, coins box and SKIP are offered.
  Offered = 0,
  /// Paid for (coins, video or invite): the spinner turns and the foot replay plays.
  Deciding = 1,
  /// OUT or NOT OUT is shown with RESUME.
  Decided = 2,
};

/// Coins for the next review after `reviewsBought` coin reviews this innings: `start` times
/// `multiplier` once per review bought (50, 100, 200 ... with the defaults). Worked out in 64
/// bits and held at the largest int, so a long run of reviews can never wrap to a price below
/// the last one.
int reviewCost(int start, int multiplier, int reviewsBought);

/// The third umpire's decision.
struct Decision {
  bool notOut = false;
  /// This is the first review ever granted: the store remembers it ("IS_BBR_FIRST_TIME").
  bool firstEverGranted = false;
};
/// NOT OUT when `random` mod 10 is at most 3 (four times in ten). While at most one coin review
/// was bought in this innings (`reviewsBought`, counting the one being decided) and no review
/// was ever granted (`firstGranted` false), NOT OUT is forced and remembered.
Decision decide(std::uint32_t random, int reviewsBought, bool firstGranted);

/// The invite button is offered for a draw `r` of 0..9 when (r / 9) x 100 is at most
/// `probability` (integer division: every draw but 9 offers it while the value is below 100).
bool offersInvite(int r, int probability);

/// Tags of the video box and the coins box in the screen's menu.
inline constexpr int kVideoBoxTag = 1201;
inline constexpr int kCoinsBoxTag = 1202;

/// Seconds the spinner turns before the decision shows (6 quarter turns of 0.5 s).
inline constexpr float kSpinTurnSeconds = 0.5f;
inline constexpr int kSpinTurns = 6;
/// Seconds each frame of the foot replay shows.
inline constexpr float kFootFrameSeconds = 0.5f;

}  // namespace nbr
