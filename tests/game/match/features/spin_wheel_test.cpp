// The spin wheel's rules on plain values: which overs earn a spin, the two layouts and their
// amounts, where a spin stops, the prize texts and events, and the end of a power-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/match/features/spin_wheel.h"
#include "game/match/features/scripted_draws.h"

namespace {

using Script = testsupport::ScriptedDraws;

/// The boundary entries of an over whose balls scored `runs` (4 and 6 are boundaries).
void boundariesOf(const std::vector<int>& runs, int (&out)[6]) {
  // Writes all six entries whatever the length of `runs`: a short list is padded and balls past
  // the sixth are ignored.
  for (int i = 0; i < 6; ++i) {
    // The size test has to come before `runs[i]`, or a short over would be read past its end. A
    // missing ball becomes -1, which keeps it apart from a ball that scored 0.
    const int r = i < static_cast<int>(runs.size()) ? runs[i] : -1;
    // A list {4, 1} becomes {4, 0, -1, -1, -1, -1}: the 1 was bowled but is no boundary, the last
    // four were not bowled.
    out[i] = (r == 4 || r == 6) ? r : (r < 0 ? -1 : 0);
  }
}

// The table pins three ways to earn a spin: four fours in a row, three sixes in a row, or five
// boundaries of either kind. The false rows sit just short of these, such as {4, 4, 4, 6, 0, 0}
// with four boundaries but only three fours running.
TEST(SpinWheelRules, SpecialOvers) {
  const struct {
    std::vector<int> over;
    bool special;
    const char* why;
  } cases[] = {
      {{4, 4, 4, 4, 1, 0}, true, "four fours running"},
      {{4, 4, 1, 4, 4, 0}, false, "four boundaries, no run of four fours"},
      {{6, 1, 6, 6, 6, 0}, true, "three sixes running"},
      {{4, 6, 1, 4, 6, 4}, true, "five boundaries"},
      {{0, 0, 4, 4, 4, 4}, true, "four fours on balls 3-6"},
      {{0, 4, 4, 4, 4, 0}, true, "four fours on balls 2-5"},
      {{6, 6, 0, 6, 6, 0}, false, "four sixes, never three running"},
      {{0, 0, 0, 6, 6, 6}, true, "three sixes on balls 4-6"},
      {{4, 4, 4, 6, 0, 0}, false, "three fours and a six"},
      {{4, 6, 4, 6, 0, 4}, true, "five boundaries mixed"},
      {{4, 6, 4, 6, 0, 0}, false, "four boundaries mixed"},
      {{6, 6, 6, 6, 6, 6}, true, "all sixes"},
      {{0, 0, 0, 0, 0, 0}, false, "a maiden"},
      {{}, false, "nothing bowled"},
  };
  for (const auto& c : cases) {
    int b[6];
    boundariesOf(c.over, b);
    EXPECT_EQ(spinwheel::isSpecialOver(b), c.special) << c.why;
  }
}

TEST(SpinWheelRules, LayoutsAndAmounts) {
  const struct {
    // The first draw picks the layout by being even or odd. The other three set the amounts in
    // segment order: even gives 10 runs or 100 coins, odd gives 25 or 200. So {4, 1, 0, 3} is the
    // even layout with 25 runs, 100 coins and 200 coins.
    std::vector<uint32_t> draws;
    int kinds[6];
    int amounts[6];
  } cases[] = {
      // even layout: runs on 1, coins on 2 and 5
      {{0, 0, 0, 0}, {1, 2, 3, 5, 6, 3}, {0, 10, 100, 0, 0, 100}},
      {{2, 1, 1, 1}, {1, 2, 3, 5, 6, 3}, {0, 25, 200, 0, 0, 200}},
      {{4, 1, 0, 3}, {1, 2, 3, 5, 6, 3}, {0, 25, 100, 0, 0, 200}},
      // odd layout: runs on 1 and 4, coins on 2
      {{1, 0, 1, 1}, {1, 2, 3, 5, 2, 6}, {0, 10, 200, 0, 25, 0}},
      {{7, 3, 2, 0}, {1, 2, 3, 5, 2, 6}, {0, 25, 100, 0, 10, 0}},
  };
  for (const auto& c : cases) {
    // A fresh script for each case, so `taken` starts at 0 again.
    Script s{{c.draws.begin(), c.draws.end()}};
    WheelItem items[6];
    // The draw function points back into `s`, so its count can be read from `s` afterwards.
    spinwheel::fillSegments(items, s.draw());
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(items[i].type, c.kinds[i]) << "segment " << i << " layout draw " << c.draws[0];
      EXPECT_EQ(items[i].amount, c.amounts[i]) << "segment " << i << " layout draw " << c.draws[0];
    }
    // One draw for the layout, one for each amount shown.
    EXPECT_EQ(s.taken, 4);
  }
}

// Each step of `k` adds 60 degrees to two full turns, the time is the angle / 120, and the segment
// is (7 - k) % 6. For k = 2 that is 840 degrees, 7 seconds and segment 5.
TEST(SpinWheelRules, WhereASpinStops) {
  const struct {
    int k;
    float angle;
    float seconds;
    int segment;
  } cases[] = {
      {0, 720, 6.0f, 1},  // exactly two full turns pays segment 1
      {1, 780, 6.5f, 0}, {2, 840, 7.0f, 5}, {3, 900, 7.5f, 4}, {4, 960, 8.0f, 3}, {5, 1020, 8.5f, 2},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(spinwheel::spinAngle(c.k), c.angle) << "k " << c.k;
    EXPECT_FLOAT_EQ(spinwheel::spinSeconds(c.angle), c.seconds) << "k " << c.k;
    EXPECT_EQ(spinwheel::resultSegment(c.angle), c.segment) << "k " << c.k;
  }
  // Whatever the turn, the index stays on the wheel.
  for (float a : {-60.0f, -1000.0f, 0.0f, 59.0f, 100000.0f}) {
    // In C++ the remainder of a negative number is negative or zero, so angles below 0 check that
    // the index is brought back into 0 to 5.
    const int seg = spinwheel::resultSegment(a);
    EXPECT_GE(seg, 0) << a;
    EXPECT_LT(seg, 6) << a;
  }
}

// Each index turns the segment 60 degrees further, and segments three apart lie opposite each
// other, as 1 at (81, 42) and 4 at (-81, -42).
TEST(SpinWheelRules, SegmentPlaces) {
  // A 300-wide wheel: c = 81, d = 42 (whole parts).
  const struct {
    int i;
    float x, y, rotation;
  } cases[] = {{0, 0, 81, 0},    {1, 81, 42, 60},    {2, 81, -42, 120},
               {3, 0, -81, 180}, {4, -81, -42, 240}, {5, -81, 42, 300}};
  for (const auto& c : cases) {
    const spinwheel::SegmentPlace p = spinwheel::segmentPlace(c.i, 300);
    EXPECT_FLOAT_EQ(p.x, c.x) << c.i;
    EXPECT_FLOAT_EQ(p.y, c.y) << c.i;
    EXPECT_FLOAT_EQ(p.rotation, c.rotation) << c.i;
  }
}

TEST(SpinWheelRules, Prizes) {
  const struct {
    WheelItem item;
    const char* text;
    const char* event;
    // Where a prize has an amount, the value is the event name with that amount added; otherwise
    // the two are the same.
    const char* value;
    const char* image;
    bool lasting;
  } cases[] = {
      {{1, 0}, "Congratulations!\nYou will get 1.50x runs for next 6 balls.\nTap here to continue.",
       "POWER_RUNX", "POWER_RUNX", "wheel_item_1_5_xruns.png", true},
      {{2, 25}, "Congratulations!\nYou got 25 extra runs.\nTap to continue.", "POWER_EXTRA_RUNS",
       "POWER_EXTRA_RUNS_25", "wheel_item_extra_runs.png", false},
      {{2, 10}, "Congratulations!\nYou got 10 extra runs.\nTap to continue.", "POWER_EXTRA_RUNS",
       "POWER_EXTRA_RUNS_10", "wheel_item_extra_runs.png", false},
      {{3, 200}, "Congratulations!\nYou got 200 cric coins.\nTap to continue.", "POWER_EXTRA_BUNUS",
       "POWER_EXTRA_BUNUS_200", "img_cric_coins.png", false},
      {{5, 0}, "Congratulations!\nNext over will be easy to play.\nTap to continue.", "POWER_EASY_OVER",
       "POWER_EASY_OVER", "wheel_item_easy_over.png", true},
      {{6, 0}, "Congratulations!\nNo wicket for 6 balls.\nTap to continue.", "POWER_GOD_MODE",
       "POWER_GOD_MODE", "wheel_item_godmode.png", true},
      {{4, 0}, "", "", "", "", false},
  };
  for (const auto& c : cases) {
    const spinwheel::Prize p = spinwheel::prizeFor(c.item);
    EXPECT_EQ(p.text, c.text) << c.item.type;
    EXPECT_EQ(p.event, c.event) << c.item.type;
    EXPECT_EQ(p.itemValue, c.value) << c.item.type;
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(spinwheel::segmentImage(c.item.type), c.image) << c.item.type;
    EXPECT_EQ(spinwheel::lastsNextOver(c.item.type), c.lasting) << c.item.type;
  }
}

// A power-up in force is ended before the wait is considered: {6, 0, 0} at over 9 ends although
// nine overs have passed. With none in force, the wait is `overs` minus the last field: 8 - 4 = 4
// is too soon, 9 - 4 = 5 is enough. Before the first moment there is no wait.
TEST(SpinWheelRules, OverEnds) {
  using spinwheel::OverEnd;
  const struct {
    bool seen;
    Powerup powerup;
    int overs;
    OverEnd step;
    const char* why;
  } cases[] = {
      {false, {0, 0, 0}, 1, OverEnd::LookForMoment, "no moment yet: every over is looked at"},
      {false, {0, 0, 0}, 40, OverEnd::LookForMoment, "no moment yet, late in the innings"},
      {true, {1, 0, 3}, 4, OverEnd::EndPowerup, "the power-up's over is done"},
      {true, {6, 0, 0}, 9, OverEnd::EndPowerup, "any kind in force ends"},
      {true, {0, 0, 4}, 8, OverEnd::Nothing, "four overs after the last: too soon"},
      {true, {0, 0, 4}, 9, OverEnd::LookForMoment, "five overs after the last"},
      {true, {0, 25, 2}, 7, OverEnd::LookForMoment, "an instant prize at over 2: over 7 may"},
      {true, {0, 25, 2}, 6, OverEnd::Nothing, "an instant prize at over 2: over 6 may not"},
  };
  for (const auto& c : cases) EXPECT_EQ(spinwheel::overEndStep(c.seen, c.powerup, c.overs), c.step) << c.why;
}

}  // namespace
