// What a hit is worth to the score. The 1.5x add-on (switched on for the match, covering its
// first three overs) and the 1.5x power-up (the next over after a wheel spin) multiply the runs,
// truncated. The match layer passes in what it holds; nothing here reads the store or the scene.
//
// Owns nothing. Depends on match_codes.h.
#pragma once

#include "game/match/match_codes.h"

namespace scoring {

/// The runs credited for `runs` hit: x 1.5 truncated when the 1.5x add-on is on for the match
/// (`runsAddOnOn`) or the power-up in force (`powerupKind`) is the 1.5x one; `runs` otherwise.
constexpr int creditedRuns(int runs, bool runsAddOnOn, int powerupKind) {
  if (runsAddOnOn || powerupKind == POWERUP_RUNS_15X)
    return static_cast<int>(static_cast<float>(runs) * 1.5f);
  return runs;
}

}  // namespace scoring
