/*
 * Checks, through a table of bonuses against hit runs, that scoring::creditedRuns pays one and a
 * half times the runs for the add-on or POWERUP_RUNS_15X, once even when both are on.
 */
#include "game/match/run_credit.h"

#include <gtest/gtest.h>

namespace {

TEST(RunCredit, OnlyTheAddOnAndTheRunsPowerUpMultiplyAndTheHalfRunIsDropped) {
  struct Case {
    bool addOn;
    int powerup;
    int runs[5];  // credited for 0, 2, 3, 4 and 6 hit
  };
  const Case cases[] = {
      {false, POWERUP_NONE, {0, 2, 3, 4, 6}},
      {true, POWERUP_NONE, {0, 3, 4, 6, 9}},
      {false, POWERUP_RUNS_15X, {0, 3, 4, 6, 9}},
      {true, POWERUP_RUNS_15X, {0, 3, 4, 6, 9}},  // never 2.25x
      {false, POWERUP_EXTRA_RUNS, {0, 2, 3, 4, 6}},
      {false, POWERUP_COINS, {0, 2, 3, 4, 6}},
      {false, POWERUP_EASY_OVER, {0, 2, 3, 4, 6}},
      {false, POWERUP_NOT_OUT, {0, 2, 3, 4, 6}},
  };
  // Same order as the runs columns. Of these only 3 is odd: 4.5 is credited as 4.
  const int hit[5] = {0, 2, 3, 4, 6};
  for (const Case& c : cases)
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(scoring::creditedRuns(hit[i], c.addOn, c.powerup), c.runs[i])
          << "add-on " << c.addOn << ", power-up " << c.powerup << ", " << hit[i] << " hit";
}

}  // namespace
