/*
 * Fills the bonus wheel, places its segments, and turns a draw into a rotation and a stopping
 * angle back into a prize. fillSegments sets each segment's kind and amount, spinAngle gives the
 * turn, resultSegment maps an angle to a segment index, and prizeFor words the item passed to it.
 * Separately, isSpecialOver and overEndStep apply the rules about overs. No state is kept here, so
 * the caller carries items, angle and power-up between calls.
 */
#include "game/match/features/spin_wheel.h"

#include <algorithm>

#include "game/text_format.h"

namespace spinwheel {

namespace {

const char* const kCongratulations = "Congratulations!\n";
const char* const kTapHere = "\nTap here to continue.";
const char* const kTap = "\nTap to continue.";

}  // namespace

const char* segmentImage(int kind) {
  switch (kind) {
    case POWERUP_RUNS_15X: return "wheel_item_1_5_xruns.png";
    case POWERUP_EXTRA_RUNS: return "wheel_item_extra_runs.png";
    case POWERUP_COINS: return "img_cric_coins.png";
    case POWERUP_EASY_OVER: return "wheel_item_easy_over.png";
    case POWERUP_NOT_OUT: return "wheel_item_godmode.png";
    default: return "";
  }
}

bool lastsNextOver(int kind) { return kind == POWERUP_RUNS_15X || kind == POWERUP_EASY_OVER || kind == POWERUP_NOT_OUT; }

bool showsAmount(int kind) { return kind == POWERUP_EXTRA_RUNS || kind == POWERUP_COINS; }

bool isSpecialOver(const int (&boundaries)[kSegments]) {
  int total = 0, fours = 0, sixes = 0, longestFours = 0, longestSixes = 0;
  for (int v : boundaries) {
    if (v == 4 || v == 6) ++total;
    fours = v == 4 ? fours + 1 : 0;
    sixes = v == 6 ? sixes + 1 : 0;
    longestFours = std::max(longestFours, fours);
    longestSixes = std::max(longestSixes, sixes);
  }
  // Four fours in a row, three sixes in a row or five boundaries in all are enough. A 4 breaks a
  // run of sixes and the reverse, so 4 4 6 6 4 qualifies only by its total of 5.
  return longestFours >= 4 || longestSixes >= 3 || total > 4;
}

void fillSegments(WheelItem (&items)[kSegments], const Draw& draw) {
  // Only the low bit of each draw counts: the first picks the layout, then each runs or coins
  // segment takes one more, in index order.
  const int layout = static_cast<int>(draw() & 1u);
  for (int i = 0; i < kSegments; ++i) {
    WheelItem& item = items[i];
    item.type = kLayouts[layout][i];
    item.amount = 0;
    if (item.type == POWERUP_EXTRA_RUNS) item.amount = (draw() & 1u) ? 25 : 10;
    if (item.type == POWERUP_COINS) item.amount = (draw() & 1u) ? 200 : 100;
  }
}

SegmentPlace segmentPlace(int i, float wheelWidth) {
  // Offsets are cut to whole units: a width of 400 gives c = 108 and d = 56.
  const float c = static_cast<float>(static_cast<int>(wheelWidth * 0.27f));
  const float d = static_cast<float>(static_cast<int>(wheelWidth * 0.14f));
  const SegmentPlace places[kSegments] = {{0, c, 0},    {c, d, 60},    {c, -d, 120},
                                          {0, -c, 180}, {-c, -d, 240}, {-c, d, 300}};
  return places[std::clamp(i, 0, kSegments - 1)];
}

float spinAngle(int k) { return static_cast<float>(k) * 60.0f + kFullTurns; }

float spinSeconds(float angle) { return angle / 60.0f * 0.5f; }

int resultSegment(float angle) {
  // Whole sixths of a turn count and fractions are dropped. The index falls as the angle grows: 0
  // degrees gives 1, 60 gives 0 and 120 gives 5.
  const int sixths = static_cast<int>(angle) / 60;
  // Kept non-negative for any turn (a negative remainder would index before the wheel).
  return ((7 - sixths % 6) % 6 + 6) % 6;
}

Prize prizeFor(const WheelItem& item) {
  Prize p;
  switch (item.type) {
    case POWERUP_RUNS_15X:
      p.text = formatText("%sYou will get %.2fx runs for next 6 balls.%s", kCongratulations,
                          static_cast<double>(kRunsMultiplier), kTapHere);
      p.event = "POWER_RUNX";
      p.itemValue = "POWER_RUNX";
      break;
    case POWERUP_EXTRA_RUNS:
      p.text = formatText("%sYou got %d extra runs.%s", kCongratulations, item.amount, kTap);
      p.event = "POWER_EXTRA_RUNS";
      p.itemValue = formatText("POWER_EXTRA_RUNS_%d", item.amount);
      break;
    case POWERUP_COINS:
      p.text = formatText("%sYou got %d cric coins.%s", kCongratulations, item.amount, kTap);
      p.event = "POWER_EXTRA_BUNUS";
      p.itemValue = formatText("POWER_EXTRA_BUNUS_%d", item.amount);
      break;
    case POWERUP_EASY_OVER:
      p.text = formatText("%sNext over will be easy to play.%s", kCongratulations, kTap);
      p.event = "POWER_EASY_OVER";
      p.itemValue = "POWER_EASY_OVER";
      break;
    case POWERUP_NOT_OUT:
      p.text = formatText("%sNo wicket for 6 balls.%s", kCongratulations, kTap);
      p.event = "POWER_GOD_MODE";
      p.itemValue = "POWER_GOD_MODE";
      break;
    default: break;
  }
  return p;
}

OverEnd overEndStep(bool momentSeen, const Powerup& powerup, int overs) {
  if (!momentSeen) return OverEnd::LookForMoment;
  // With no power-up held, more than four overs must separate overs from lastOver: with lastOver
  // 3, 7 gives Nothing and 8 gives LookForMoment.
  if (powerup.type == POWERUP_NONE) return overs - powerup.lastOver > 4 ? OverEnd::LookForMoment : OverEnd::Nothing;
  return OverEnd::EndPowerup;
}

}  // namespace spinwheel
