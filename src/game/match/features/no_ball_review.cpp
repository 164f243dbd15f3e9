/*
 * Works on plain values alone, so the caller keeps the count of reviews and stores the first-grant
 * flag that decide returns.
 */
#include "game/match/features/no_ball_review.h"

#include <cstdint>
#include <limits>

namespace nbr {

int reviewCost(int start, int multiplier, int reviewsBought) {
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  constexpr std::int64_t kMin = std::numeric_limits<int>::min();
  std::int64_t cost = start;
  for (int i = 0; i < reviewsBought; ++i) {
    cost *= multiplier;
    // Clamping after each product keeps both factors of the next one int-sized, so the 64-bit
    // multiplication cannot overflow.
    if (cost >= kMax) return static_cast<int>(kMax);
    if (cost <= kMin) return static_cast<int>(kMin);
  }
  return static_cast<int>(cost);
}

Decision decide(std::uint32_t random, int reviewsBought, bool firstGranted) {
  Decision d;
  d.notOut = random % 10 <= 3;
  if (reviewsBought <= 1 && !firstGranted) {
    d.notOut = true;
    d.firstEverGranted = true;
  }
  return d;
}

bool offersInvite(int r, int probability) { return (r / 9) * 100 <= probability; }

}  // namespace nbr
