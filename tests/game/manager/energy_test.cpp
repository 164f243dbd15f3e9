// Energy refill by the clock, the daily full refill, match costs, calendar days
// and the daily-bonus steps, all on an injected clock.
#include <string>
#include <vector>

#include "game/manager/manager_fixture.h"

using testsupport::localTime;
using testsupport::ManagerTest;

namespace {

// setEnergy writes the stored state, and energy and periodStart read it back after a call, so the
// tests see what was persisted as well as the result code. With a nonzero period, checkMyDateTime
// answers -2 when energy is full, 1 when the clock refill reaches 100, and otherwise the seconds
// already spent in the current period.
class EnergyTest : public ManagerTest {
 protected:
  // Energy state with the last daily refill earlier today (so no daily refill happens).
  void setEnergy(int energy, long periodStart, int period = 600, int perRefill = 5) {
    store().setInt("EnergyRefillSecondsV19", period);
    store().setInt("EnergyRefillAmountV19", perRefill);
    store().setInt("GDS_TR_LIVES2V19", energy);
    store().setString("GDS_START_NEW_TIMERV19", std::to_string(periodStart));
    // The refill lies 60 seconds back, so the injected clock must stand at least a minute past
    // midnight for both times to share a day number.
    store().setString("GDS_CURR_TIMESTAMP_LOCAL", std::to_string(now - 60));
  }
  int energy() { return store().getInt("GDS_TR_LIVES2V19"); }
  long periodStart() { return manager()->getTimeForKey("GDS_START_NEW_TIMERV19"); }
};

struct RefillCase {
  const char* what;
  int energy;
  // A negative offset is a start in the past; a positive one means the clock was set back after
  // the period began.
  long startOffset;  // period start relative to now
  int expectEnergy;
  // After a partial refill the start keeps the unused remainder; when energy ends at the ceiling
  // the start stays where it was.
  long expectStartOffset;
  int expectResult;
};

// With 600-second periods worth 5 each, 1250 seconds hold 2 whole periods: energy goes from 50 to
// 60, and the 50 seconds left over move the start to now - 50. Starting at 95, the same gain would
// give 105, so it is cut to 100 and the result is 1. A start 1250 seconds ahead of the clock
// counts by its distance and gives the same 60.
TEST_F(EnergyTest, RefillTurnsWholePeriodsIntoEnergyAndKeepsThePhase) {
  const RefillCase cases[] = {
      {"two periods and 50 s", 50, -1250, 60, -50, 50},
      {"two periods fill to the ceiling", 95, -1250, 100, -1250, 1},
      {"clock set back 1250 s behind the start", 50, 1250, 60, -50, 50},
      {"less than one period", 50, -599, 50, -599, 599},
      {"exactly one period", 50, -600, 55, 0, 0},
      {"already full", 100, -1250, 100, -1250, -2},
      {"above the ceiling counts as full and is put back to it", 130, -1250, 100, -1250, -2},
      {"empty energy, long away", 0, -100000, 100, -100000, 1},
  };
  for (const RefillCase& c : cases) {
    SCOPED_TRACE(c.what);
    setEnergy(c.energy, now + c.startOffset);
    EXPECT_EQ(manager()->checkMyDateTime(), c.expectResult);
    EXPECT_EQ(energy(), c.expectEnergy);
    EXPECT_EQ(periodStart(), now + c.expectStartOffset);
  }
}

// No daily refill time is stored, which marks a first call. The old energy of 7 and the saved flag
// differ from the expected values, so the checks prove that both are overwritten.
TEST_F(EnergyTest, FirstCallEverStartsFull) {
  manager()->playType = 1;
  store().setBool("GDS_IS_DATA_SAVED", true);
  store().setInt("GDS_TR_LIVES2V19", 7);
  EXPECT_EQ(manager()->checkMyDateTime(), -2);
  EXPECT_EQ(energy(), 100);
  EXPECT_EQ(periodStart(), now);
  EXPECT_EQ(manager()->getTimeForKey("GDS_CURR_TIMESTAMP_LOCAL"), now);
  EXPECT_FALSE(store().getBool("GDS_IS_DATA_SAVED"));
}

// The text replaces the number written by setEnergy. An unreadable start must not throw or block
// the refill; it ends like a very long absence, with result 1 and energy 100.
TEST_F(EnergyTest, PeriodStartThatHoldsNoNumberGivesAFullRefill) {
  for (const char* text : {"", "not a time"}) {
    SCOPED_TRACE(text);
    setEnergy(40, 0);
    store().setString("GDS_START_NEW_TIMERV19", text);
    EXPECT_EQ(manager()->checkMyDateTime(), 1);
    EXPECT_EQ(energy(), 100);
  }
}

// The 1250 elapsed seconds cannot be divided by a period of 0, so the call must return before the
// division and leave both stored values alone. Zero is also what the period accessor returns when
// its key is not set.
TEST_F(EnergyTest, ZeroRefillPeriodLeavesEnergyAlone) {
  setEnergy(50, now - 1250, /*period=*/0);
  EXPECT_EQ(manager()->checkMyDateTime(), 0);
  EXPECT_EQ(energy(), 50);
  EXPECT_EQ(periodStart(), now - 1250);
}

TEST_F(EnergyTest, HugeElapsedTimeDoesNotOverflowTheRefill) {
  // One-second periods since the epoch: billions of periods, still exactly the ceiling.
  setEnergy(10, 0, /*period=*/1, /*perRefill=*/5);
  // At 5 energy per one-second period, the gain passes the 32-bit int limit of 2147483647 after
  // about 429 million seconds. A product that wrapped could come out negative or small and miss
  // the ceiling.
  EXPECT_EQ(manager()->checkMyDateTime(), 1);
  EXPECT_EQ(energy(), 100);
}

struct DayCase {
  const char* what;
  long lastRefill;
  long now;
  bool refills;
};

// The refill happens when today's day of the month is greater than that of the last refill; month
// and year play no part. 15 January to 20 February refills because 20 > 15, while 31 January to 1
// February does not because 1 < 31.
TEST_F(EnergyTest, DailyFullRefillComparesDayNumbersOnly) {
  const DayCase cases[] = {
      {"the 5th after the 4th", localTime(2024, 3, 4), localTime(2024, 3, 5), true},
      {"the 1st after the 31st of the month before", localTime(2024, 1, 31), localTime(2024, 2, 1),
       false},
      {"the 1st of May after the 30th of April", localTime(2024, 4, 30), localTime(2024, 5, 1), false},
      {"a later day of a later month", localTime(2024, 1, 15), localTime(2024, 2, 20), true},
      {"an earlier day of a later month", localTime(2024, 1, 20), localTime(2024, 2, 15), false},
      {"later the same day", localTime(2024, 3, 4, 8), localTime(2024, 3, 4, 22), false},
      {"New Year's Day after New Year's Eve", localTime(2023, 12, 31), localTime(2024, 1, 1), false},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The clock has to move before the store is filled, because the period start below is taken
    // from it.
    now = c.now;
    store().setInt("EnergyRefillSecondsV19", 600);
    store().setInt("EnergyRefillAmountV19", 5);
    store().setInt("GDS_TR_LIVES2V19", 20);
    // A period that starts right now has earned nothing, so any gain from 20 must come from the
    // daily refill.
    store().setString("GDS_START_NEW_TIMERV19", std::to_string(now));
    store().setString("GDS_CURR_TIMESTAMP_LOCAL", std::to_string(c.lastRefill));
    const int result = manager()->checkMyDateTime();
    if (c.refills) {
      EXPECT_EQ(result, -2);
      EXPECT_EQ(energy(), 100);
      EXPECT_EQ(manager()->getTimeForKey("GDS_CURR_TIMESTAMP_LOCAL"), now);
      // The daily refill also restarts the period, so time spent before it does not count towards
      // the next energy.
      EXPECT_EQ(periodStart(), now);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(energy(), 20);
      EXPECT_EQ(manager()->getTimeForKey("GDS_CURR_TIMESTAMP_LOCAL"), c.lastRefill);
    }
  }
}

// The sum is cut at 100 and not refused: 90 + 30 gives 100, and a grant at 100 changes nothing.
TEST_F(EnergyTest, GrantsAreCappedAtTheCeiling) {
  const struct {
    int energy, delta, expect;
  } cases[] = {{20, 5, 25}, {90, 30, 100}, {100, 1, 100}, {0, 100, 100}};
  for (const auto& c : cases) {
    store().setInt("GDS_TR_LIVES2V19", c.energy);
    manager()->updateEnergy(c.delta);
    EXPECT_EQ(energy(), c.expect) << c.energy << " + " << c.delta;
  }
}

// The cost is taken down to zero at most: 20 - 30 leaves 0. The 1250 seconds already elapsed earn
// nothing, since 80 - 30 gives 50 and not 60, and the period starts again at now.
TEST_F(EnergyTest, MatchCostNeverGoesBelowZeroAndRestartsThePeriod) {
  const struct {
    int energy, cost, expect;
  } cases[] = {{20, 30, 0}, {80, 30, 50}, {30, 30, 0}, {100, 0, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.energy);
    setEnergy(c.energy, now - 1250);
    const int result = manager()->consumeTournamentEnergy(c.cost);
    EXPECT_EQ(energy(), c.expect);
    EXPECT_EQ(periodStart(), now);
    // A fresh period has 0 seconds elapsed, hence 0; a cost of 0 at full energy still reports full
    // with -2.
    EXPECT_EQ(result, c.expect >= 100 ? -2 : 0);
  }
}

// Moving the clock between two calls shows that the time is read at every call and not cached.
TEST_F(EnergyTest, ServerTimeStampIsTheInjectedClock) {
  EXPECT_EQ(GameManager::getServerTimeStamp(), now);
  now += 3600;
  EXPECT_EQ(GameManager::getServerTimeStamp(), now);
}

// The result counts date changes from a to b, not spans of 24 hours: 23:00 to 01:00 the next day
// is 1, while 01:00 to 23:00 on one day is 0.
TEST(DateDiff, CountsCalendarDaysAcrossMonthsYearsAndLeapYears) {
  const struct {
    const char* what;
    long a, b;
    // For 15 December 2015 to 10 February 2017 the sum is 16 days to the year's end, 366 for 2016,
    // then 31 + 10, which makes 423.
    int expect;
  } cases[] = {
      {"same day", localTime(2016, 6, 3, 1), localTime(2016, 6, 3, 23), 0},
      {"next day", localTime(2016, 6, 3, 23), localTime(2016, 6, 4, 1), 1},
      {"31 Dec to 1 Jan", localTime(2015, 12, 31), localTime(2016, 1, 1), 1},
      {"28 Feb to 1 Mar in a leap year", localTime(2016, 2, 28), localTime(2016, 3, 1), 2},
      {"28 Feb to 1 Mar in a common year", localTime(2015, 2, 28), localTime(2015, 3, 1), 1},
      {"28 Feb to 1 Mar, a year divisible by 400", localTime(2000, 2, 28), localTime(2000, 3, 1), 2},
      {"28 Feb to 1 Mar, a century year", localTime(2100, 2, 28), localTime(2100, 3, 1), 1},
      {"a whole leap year", localTime(2016, 1, 1), localTime(2017, 1, 1), 366},
      {"a whole common year", localTime(2017, 1, 1), localTime(2018, 1, 1), 365},
      {"over a year end and a leap February", localTime(2015, 12, 15), localTime(2017, 2, 10), 423},
      {"a week later", localTime(2024, 2, 26), localTime(2024, 3, 4), 7},
      {"earlier in the same month", localTime(2016, 3, 10), localTime(2016, 3, 3), -7},
      // An earlier month is not walked: only the day numbers count.
      {"an earlier month", localTime(2016, 3, 10), localTime(2016, 2, 20), 10},
      {"an earlier year", localTime(2016, 3, 10), localTime(2015, 3, 4), -6},
  };
  for (const auto& c : cases) EXPECT_EQ(GameManager::getDateDiff(c.a, c.b), c.expect) << c.what;
}

class DailyBonusTest : public ManagerTest {
 protected:
  // Sets up a run as an earlier check left it: the time of the last step, the day reached and
  // whether that day's bonus was shown.
  void lastAdvanced(long when, int index, bool shown) {
    store().setString("GDS_TODAY_SERVER_TIMESTAMP", std::to_string(when));
    store().setInt("GDS_DAILY_BONUS_INDEX", index);
    store().setBool("GDS_IS_DAILY_BONUS_SHOWN", shown);
  }
  int index() { return store().getInt("GDS_DAILY_BONUS_INDEX"); }
  bool shown() { return store().getBool("GDS_IS_DAILY_BONUS_SHOWN"); }
  long advancedAt() { return manager()->getTimeForKey("GDS_TODAY_SERVER_TIMESTAMP"); }
};

TEST_F(DailyBonusTest, FirstEverCheckStartsTheRunAtDayOne) {
  manager()->checkDailyBonus();
  EXPECT_EQ(index(), 1);
  EXPECT_FALSE(shown());
  EXPECT_EQ(advancedAt(), now);
}

// A later date adds one step however long the gap, so a week away still turns 3 into 4. An earlier
// date restarts at 1. Both clear the shown flag and store the current time, while a second check
// on the same date changes nothing. The case from an hour ago needs the fixture's clock to be past
// 01:00.
TEST_F(DailyBonusTest, StepsOneDayPerLaterDateAndRestartsWhenTheClockGoesBack) {
  const long day = 24 * 3600;
  const struct {
    const char* what;
    long last;
    int index;
    bool shown;
    int expectIndex;
    bool expectShown;
    bool expectAdvanced;
  } cases[] = {
      {"advanced yesterday", now - day, 3, true, 4, false, true},
      {"advanced a week ago", now - 7 * day, 3, true, 4, false, true},
      {"advanced earlier today", now - 3600, 3, true, 3, true, false},
      {"the clock moved to an earlier date", now + 2 * day, 5, true, 1, false, true},
      {"past day five keeps counting", now - day, 7, true, 8, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lastAdvanced(c.last, c.index, c.shown);
    manager()->checkDailyBonus();
    EXPECT_EQ(index(), c.expectIndex);
    EXPECT_EQ(shown(), c.expectShown);
    EXPECT_EQ(advancedAt(), c.expectAdvanced ? now : c.last);
  }
}

// The two times are one hour apart and the day number drops from 31 to 1, yet the run goes on.
// This check compares whole dates, unlike the daily energy refill.
TEST_F(DailyBonusTest, YearEndIsALaterDay) {
  now = localTime(2025, 1, 1, 0, 30);
  lastAdvanced(localTime(2024, 12, 31, 23, 30), 2, true);
  manager()->checkDailyBonus();
  EXPECT_EQ(index(), 3);
}

}  // namespace
