// Energy, the phone clock and the daily bonus. Energy has no timer of its own:
// it is recomputed from the clock whenever checkMyDateTime runs, so time spent
// with the game closed counts in full. All state lives in the store.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine/bounded.h"
#include "game/manager/game_manager.h"

namespace {

struct LocalDate {
  int year;   // e.g. 2016
  int month;  // 1 to 12
  int day;    // 1 to 31
};

// Calendar arithmetic is done on dates up to the year 9999 (and from 1900): a clock or a
// stored time beyond them counts as that edge. A 32-bit long (a browser's, a 32-bit phone's)
// reaches neither; its own range is the edge there.
constexpr long clampToLong(long long seconds) {
  return static_cast<long>(std::clamp<long long>(seconds, std::numeric_limits<long>::min(),
                                                 std::numeric_limits<long>::max()));
}
constexpr long kEarliestTime = clampToLong(-2208988800LL);  // 1900-01-01
constexpr long kLatestTime = clampToLong(253402300799LL);   // 9999-12-31 23:59:59

LocalDate localDateOf(long seconds) {
  if (seconds < kEarliestTime) seconds = kEarliestTime;
  if (seconds > kLatestTime) seconds = kLatestTime;
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return {1970, 1, 1};
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace


int GameManager::getDateDiff(long a, long b) {
  int monthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const LocalDate from = localDateOf(a);
  const LocalDate to = localDateOf(b);
  int m = from.month;
  int y = from.year;
  int d1 = from.day;
  long long sum = 0;
  // Walk month by month from a's month to b's, adding what is left of each month.
  // When b lies in an earlier month nothing is walked and the day numbers decide.
  while (m < (to.year - y) * 12 + to.month) {
    if (m > 12) {
      y += 1;
      m = 1;
    } else if (m == 2) {
      monthLength[1] = isLeapYear(y) ? 29 : 28;
    }
    sum += monthLength[m - 1] - d1;
    m += 1;
    d1 = 0;
  }
  return engine::clampInt(sum + to.day - d1, INT_MIN, INT_MAX);
}

int GameManager::checkMyDateTime() {
  const long now = getServerTimeStamp();
  const int maxLives = GET_MAX_LIVES();

  if (isTimeKeyEmpty(keys::GDS_CURR_TIMESTAMP_LOCAL.name)) {
    // The very first call ever: start full.
    setTimeForKey(keys::GDS_CURR_TIMESTAMP_LOCAL.name, now);
    setIntegerForKey(keys::GDS_TR_LIVES2V19.name, maxLives);
    setTimeForKey(keys::GDS_START_NEW_TIMERV19.name, now);
    setTournamentFlagData(false);
    return -2;
  }

  // The daily full refill: a later day number than the last refill's (day numbers only,
  // so the 1st after the 31st of the month before does not count).
  const long lastRefill = getTimeForKey(keys::GDS_CURR_TIMESTAMP_LOCAL.name);
  if (localDateOf(now).day > localDateOf(lastRefill).day) {
    setTimeForKey(keys::GDS_CURR_TIMESTAMP_LOCAL.name, now);
    setIntegerForKey(keys::GDS_TR_LIVES2V19.name, maxLives);
    setTimeForKey(keys::GDS_START_NEW_TIMERV19.name, now);
  }

  // A stored energy outside 0..max (an edited or damaged file) is put back in range.
  const int energy = getIntegerForKey(keys::GDS_TR_LIVES2V19);
  if (energy != getIntegerForKey(keys::GDS_TR_LIVES2V19.name, energy))
    setIntegerForKey(keys::GDS_TR_LIVES2V19.name, energy);
  if (energy >= maxLives) return -2;

  const long periodStart = getTimeForKey(keys::GDS_START_NEW_TIMERV19.name);
  const long period = GET_TIME_FOR_ONE_ENERGY_REFILL();
  const long perRefill = GET_ENERGY_PER_REFILL();
  if (period == 0) {
    // No refill period configured: no time refill at all (and no division by zero).
    return 0;
  }
  // Saturating: a period start of 0 (never written) or a far-off clock gives billions of
  // periods; any count that fills the ceiling is as good as that count.
  const long elapsed = engine::saturatingAddLong(now, periodStart == LONG_MIN ? LONG_MAX : -periodStart);
  const long periods = elapsed / period;
  const long long whole = periods == LONG_MIN ? LONG_MAX : std::labs(periods);
  const long long gain = perRefill == 0 ? 0 : (whole >= maxLives ? maxLives : whole * perRefill);
  const long long refilled = static_cast<long long>(energy) + gain;
  if (refilled >= maxLives) {
    // Full: the period start stays as it was.
    setIntegerForKey(keys::GDS_TR_LIVES2V19.name, maxLives);
    return 1;
  }
  // The period keeps its phase: the part of a period already elapsed carries over.
  const long remainder = std::labs(elapsed % period);
  setIntegerForKey(keys::GDS_TR_LIVES2V19.name, refilled < 0 ? 0 : static_cast<int>(refilled));
  setTimeForKey(keys::GDS_START_NEW_TIMERV19.name, now - remainder);
  return static_cast<int>(remainder);
}

void GameManager::updateEnergy(int delta) {
  // Capped at the ceiling; the floor holds too, for a grant the host made negative.
  const long long energy = static_cast<long long>(getIntegerForKey(keys::GDS_TR_LIVES2V19)) + delta;
  setIntegerForKey(keys::GDS_TR_LIVES2V19.name, engine::clampInt(energy, 0, GET_MAX_LIVES()));
}

int GameManager::consumeTournamentEnergy(int cost) {
  // A negative cost would be a grant past the ceiling: a match never adds energy.
  const int paid = engine::clampInt(cost, 0, GET_MAX_LIVES());
  const long long energy = static_cast<long long>(getIntegerForKey(keys::GDS_TR_LIVES2V19)) - paid;
  setIntegerForKey(keys::GDS_TR_LIVES2V19.name, engine::clampInt(energy, 0, GET_MAX_LIVES()));
  // The refill period restarts with the purchase of a match.
  setTimeForKey(keys::GDS_START_NEW_TIMERV19.name, getServerTimeStamp());
  return checkMyDateTime();
}

void GameManager::checkDailyBonus() {
  const long now = getServerTimeStamp();
  if (isTimeKeyEmpty(keys::GDS_TODAY_SERVER_TIMESTAMP.name)) {
    setTimeForKey(keys::GDS_TODAY_SERVER_TIMESTAMP.name, now);
    setIntegerForKey(keys::GDS_DAILY_BONUS_INDEX.name, 1);
    setBoolForKey(keys::GDS_IS_DAILY_BONUS_SHOWN.name, false);
    return;
  }
  const int diff = getDateDiff(getTimeForKey(keys::GDS_TODAY_SERVER_TIMESTAMP.name), now);
  if (diff == 0) return;
  setTimeForKey(keys::GDS_TODAY_SERVER_TIMESTAMP.name, now);
  setBoolForKey(keys::GDS_IS_DAILY_BONUS_SHOWN.name, false);
  if (diff > 0) {
    // One step per launch on a later day, however many days passed.
    const int index = getIntegerForKey(keys::GDS_DAILY_BONUS_INDEX) + 1;
    setIntegerForKey(keys::GDS_DAILY_BONUS_INDEX.name, index);
    char event[48];
    std::snprintf(event, sizeof event, "DAILY_BONUS_DAY_%d", index);
    _flurryLogEvent(event);
  } else {
    // The clock went back to an earlier date: the run starts again.
    setIntegerForKey(keys::GDS_DAILY_BONUS_INDEX.name, 1);
  }
}
