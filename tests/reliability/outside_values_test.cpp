// Values from outside the game, of the wrong type or at the extremes, for every key the host
// writes and for values a damaged or edited store file holds: each reads within its range, and
// the sums and products made of them stay in range (the sanitizer build checks the overflow).
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/bounded.h"
#include "engine/store.h"
#include "game/manager/game_manager.h"
#include "game/manager/manager_fixture.h"
#include "game/manager/store_keys.h"

namespace {

using testsupport::ManagerTest;

// The bad values one int key gets: extremes, and each other type.
struct BadValue {
  const char* name;
  // Writes through the store's typed setters, so the stored type is the setter's, not the one the
  // key is declared with.
  std::function<void(engine::Store&, const std::string&)> write;
  bool wrongType;  // reads as the key's default
};

// Built once and shared by the int and the bool test. The bool test finds the row of its own type
// by the text "bool true", so that name must stay the same in both places.
const std::vector<BadValue>& badValues() {
  static const std::vector<BadValue> values = {
      {"INT_MIN", [](engine::Store& s, const std::string& k) { s.setInt(k, INT_MIN); }, false},
      {"-1", [](engine::Store& s, const std::string& k) { s.setInt(k, -1); }, false},
      {"0", [](engine::Store& s, const std::string& k) { s.setInt(k, 0); }, false},
      {"1000000000", [](engine::Store& s, const std::string& k) { s.setInt(k, 1000000000); }, false},
      {"INT_MAX", [](engine::Store& s, const std::string& k) { s.setInt(k, INT_MAX); }, false},
      {"text \"50\"", [](engine::Store& s, const std::string& k) { s.setString(k, "50"); }, true},
      {"text of digits", [](engine::Store& s, const std::string& k) { s.setString(k, std::string(400, '9')); }, true},
      {"bool true", [](engine::Store& s, const std::string& k) { s.setBool(k, true); }, true},
      {"double 1e300", [](engine::Store& s, const std::string& k) { s.setDouble(k, 1e300); }, true},
      {"float nan", [](engine::Store& s, const std::string& k) { s.setFloat(k, NAN); }, true},
  };
  return values;
}

// One int key the host writes, how the game reads it, and the range that read stays in.
struct HostInt {
  // A reference, so a row may only name a key that outlives the table.
  const keys::IntKey& key;
  // Returns long, so the value and both bounds compare without narrowing.
  std::function<long(GameManager&)> read;
  // Both ends are inclusive.
  long lo, hi;
};

class OutsideValuesTest : public ManagerTest {};

TEST_F(OutsideValuesTest, EveryHostIntReadsWithinItsRangeWhateverTheHostWrote) {
  // The inner lambda holds the key by reference: pass a lasting key object here, never a
  // temporary, as it is read long after this call returns.
  auto plain = [](const keys::IntKey& k) { return [&k](GameManager& g) -> long { return g.getIntegerForKey(k); }; };
  const std::vector<HostInt> rows = {
      {keys::EnergyRefillAmountV19, [](GameManager& g) -> long { return g.GET_ENERGY_PER_REFILL(); }, 0, 100},
      {keys::EnergyRefillSecondsV19, [](GameManager& g) -> long { return g.GET_TIME_FOR_ONE_ENERGY_REFILL(); }, 0,
       keys::kMaxRefillSeconds},
      {keys::EnergylossperplayV19_tr, [](GameManager& g) -> long { return g.GET_ENERGY_PER_LIFE_TR(); }, 0, 100},
      {keys::EnergylossperplayV19_qp, [](GameManager& g) -> long { return g.GET_ENERGY_PER_LIFE_QP(); }, 0, 100},
      {keys::EnergylossperplayV19_ch, [](GameManager& g) -> long { return g.GET_ENERGY_PER_LIFE_CH(); }, 0, 100},
      {keys::EnergyRefillOnVideo, plain(keys::EnergyRefillOnVideo), 0, 100},
      {keys::fb_invite_energy_gain, plain(keys::fb_invite_energy_gain), 0, 100},
      {keys::CoinsForFullEnergy, plain(keys::CoinsForFullEnergy), 0, keys::kMaxCoinAmount},
      {keys::CoinsOnVideoWatch, plain(keys::CoinsOnVideoWatch), 0, keys::kMaxCoinAmount},
      {keys::CoinsForNbrStart, [](GameManager& g) -> long { return g.GET_COINS_FOR_NBR_START(); }, 0,
       keys::kMaxCoinAmount},
      {keys::CoinsForNbrMultiplier, [](GameManager& g) -> long { return g.GET_COINS_FOR_NBR_MULTIPLIER(); }, 0, 100},
      {keys::DefColorIndexBatsman, [](GameManager& g) -> long { return g.GET_DEFAULT_COLOR_BATSMAN(); }, 0, 13},
      {keys::DefColorIndexBowler, [](GameManager& g) -> long { return g.GET_DEFAULT_COLOR_BOWLER(); }, 0, 13},
      {keys::BallGapBetweenIngameAds, plain(keys::BallGapBetweenIngameAds), 0, keys::kMaxCount},
      {keys::bee7_bubble_index, plain(keys::bee7_bubble_index), 1, 1000},
      {keys::fb_login_show_probability, plain(keys::fb_login_show_probability), 0, keys::kMaxCount},
      {keys::fb_login_coins_reward, plain(keys::fb_login_coins_reward), 0, keys::kMaxCoinAmount},
      {keys::fb_invite_out_of_energy_probability, plain(keys::fb_invite_out_of_energy_probability), -1,
       keys::kMaxCount},
      // The chase target is the opponent's score + 1: never below 1, never past the first turn's.
      {keys::FRND2_CH_DATA_SCORE,
       [](GameManager& g) -> long {
         // This row checks the target worked out from the stored score, not the score itself, so
         // the preset has to run before targetRuns is read. It changes the shared manager on every
         // bad value.
         g.setVersusChasePreset(g.getIntegerForKey(keys::FRND2_CH_DATA_SCORE));
         return g.targetRuns;
       },
       1, 10000},
      {keys::FRND2_CH_DATA_WIN_REWARD, plain(keys::FRND2_CH_DATA_WIN_REWARD), INT_MIN, keys::kMaxCoinAmount},
  };
  // One manager and one store serve all rows. Nothing is reset between them, so each finished row
  // leaves its key at the last bad value and later rows run with those keys still damaged.
  GameManager& g = *manager();
  for (const HostInt& row : rows) {
    for (const BadValue& bad : badValues()) {
      SCOPED_TRACE(std::string(row.key.name) + " = " + bad.name);
      bad.write(store(), row.key.name);
      const long v = row.read(g);
      EXPECT_GE(v, row.lo);
      EXPECT_LE(v, row.hi);
      // The range alone would not catch a converted value: the text "50" read as 50 fits 0..100. A
      // wrong type must therefore give exactly the default, read from the key itself even where
      // the row above goes through a getter.
      if (bad.wrongType) {
        EXPECT_EQ(g.getIntegerForKey(row.key), row.key.def);
      }
    }
  }
}

TEST_F(OutsideValuesTest, HostTextsAreCutToTheirLengthAtACharacterBoundary) {
  const std::vector<const keys::TextKey*> texts = {
      &keys::fb_login_msg_str, &keys::fb_login_button_str, &keys::fb_invite_button_str,
      &keys::fb_invite_response_str_single, &keys::fb_invite_response_str_multiple,
      &keys::FRND_CH_DATA_NAME, &keys::FRND2_CH_DATA_NAME};
  // 3-byte characters, so a cut at the limit would fall inside one.
  std::string euros;
  // Makes 300,000 bytes, which has to be more than maxBytes of every key in the list, or nothing
  // would be cut and the lower bound below would fail.
  for (int i = 0; i < 100000; ++i) euros += "\xe2\x82\xac";
  GameManager& g = *manager();
  for (const keys::TextKey* key : texts) {
    SCOPED_TRACE(key->name);
    store().setString(key->name, euros);
    const std::string read = g.getStringForKey(*key);
    // Together the three size checks allow a single length, the largest multiple of 3 within the
    // limit. With a limit of 64 that is 63: 66 is too long, and 60 is not above 61.
    EXPECT_LE(read.size(), key->maxBytes);
    EXPECT_GT(read.size(), key->maxBytes - 3);
    EXPECT_EQ(read.size() % 3, 0u) << "cut inside a character";
    store().setInt(key->name, 5);
    EXPECT_EQ(g.getStringForKey(*key), key->def) << "a number where a text belongs reads as the default";
    // The explicit length keeps the zero byte and the "b" after it; built from the literal alone
    // the string would end at "a". The text must come back whole, not cut at the zero.
    store().setString(key->name, std::string("a\0b", 3));
    EXPECT_EQ(g.getStringForKey(*key), std::string("a\0b", 3));
  }
}

TEST_F(OutsideValuesTest, HostBoolsOfAnotherTypeReadAsTheirDefault) {
  const std::vector<const keys::BoolKey*> bools = {
      &keys::isFBEnabled, &keys::isGreedyGameOn, &keys::isBee7SDKOn, &keys::isBee7WallVisible,
      &keys::IncentOn, &keys::isHonorOn, &keys::tournament_available, &keys::isRewardOn,
      &keys::UserIsWinner, &keys::rewardPushNotification};
  GameManager& g = *manager();
  for (const keys::BoolKey* key : bools) {
    for (const BadValue& bad : badValues()) {
      // Compared as std::string, since comparing two char pointers would compare addresses. The
      // wrongType flag is not used here because it describes int keys.
      if (std::string(bad.name) == "bool true") continue;  // the right type
      SCOPED_TRACE(std::string(key->name) + " = " + bad.name);
      bad.write(store(), key->name);
      // The int rows are wrong types for a bool key, so a stored 0 must not read as false where
      // the default is true, nor a stored -1 as true where it is false.
      EXPECT_EQ(g.getBoolForKey(*key), key->def);
    }
  }
}

// --- Energy never leaves 0..100, by any path --------------------------------------------

struct EnergyCase {
  const char* name;
  // Gets the fixture's current time in seconds, so a case can place its stored times relative to
  // it.
  std::function<void(engine::Store&, long at)> setUp;
  std::function<void(GameManager&)> act;
};

TEST_F(OutsideValuesTest, EnergyStaysWithinZeroAndTheCeilingByEveryPath) {
  // Makes a set-up step for one starting energy. The energy is captured by value because the
  // returned lambda outlives this call. Both times are stored as decimal text, one minute before
  // the current time.
  auto storedEnergy = [](int e) {
    return [e](engine::Store& s, long at) {
      s.setInt("GDS_TR_LIVES2V19", e);
      s.setString("GDS_CURR_TIMESTAMP_LOCAL", std::to_string(at - 60));
      s.setString("GDS_START_NEW_TIMERV19", std::to_string(at - 60));
    };
  };
  const std::vector<EnergyCase> cases = {
      {"negative match cost", storedEnergy(100),
       [](GameManager& g) {
         // A lambda without captures cannot call the fixture's store(), so it goes through the
         // shared one. The cost getter is expected to bring -1000 into 0..100 before it is
         // consumed.
         engine::Store::shared().setInt("EnergylossperplayV19_qp", -1000);
         g.consumeTournamentEnergy(g.GET_ENERGY_PER_LIFE_QP());
       }},
      {"INT_MIN as a cost", storedEnergy(50), [](GameManager& g) { g.consumeTournamentEnergy(INT_MIN); }},
      {"INT_MAX as a cost", storedEnergy(50), [](GameManager& g) { g.consumeTournamentEnergy(INT_MAX); }},
      {"stored energy 1000", storedEnergy(1000), [](GameManager& g) { g.checkMyDateTime(); }},
      {"stored energy INT_MIN", storedEnergy(INT_MIN), [](GameManager& g) { g.checkMyDateTime(); }},
      {"negative grant", storedEnergy(10),
       [](GameManager& g) {
         engine::Store::shared().setInt("EnergyRefillOnVideo", -500);
         // The first grant passes through the key's bounded read; the second hands INT_MIN
         // straight to updateEnergy, which must hold the range without that help.
         g.updateEnergy(g.getIntegerForKey(keys::EnergyRefillOnVideo));
         g.updateEnergy(INT_MIN);
       }},
      {"huge grant", storedEnergy(10), [](GameManager& g) { g.updateEnergy(INT_MAX); }},
      {"refill of INT_MAX per second",
       [](engine::Store& s, long at) {
         // The period began 30 seconds ago and a refill takes one second, so 30 refills are due.
         // Unbounded, 30 times INT_MAX is 64,424,509,410, far past an int.
         s.setInt("GDS_TR_LIVES2V19", 3);
         s.setInt("EnergyRefillAmountV19", INT_MAX);
         s.setInt("EnergyRefillSecondsV19", 1);
         s.setString("GDS_CURR_TIMESTAMP_LOCAL", std::to_string(at - 60));
         s.setString("GDS_START_NEW_TIMERV19", std::to_string(at - 30));
       },
       [](GameManager& g) { g.checkMyDateTime(); }},
      {"period start at the far past",
       [](engine::Store& s, long at) {
         s.setInt("GDS_TR_LIVES2V19", 3);
         s.setInt("EnergyRefillAmountV19", 5);
         s.setInt("EnergyRefillSecondsV19", 1);
         s.setString("GDS_CURR_TIMESTAMP_LOCAL", std::to_string(at - 60));
         // Sixty nines fit no long, so the time has to be capped while it is read, before the
         // elapsed time is worked out from it.
         s.setString("GDS_START_NEW_TIMERV19", "-" + std::string(60, '9'));
       },
       [](GameManager& g) { g.checkMyDateTime(); }},
      {"period start at the far future, negative refill period",
       [](engine::Store& s, long at) {
         // A start in the future makes the elapsed time negative, and the refill period is
         // negative too. Unbounded, dividing one by the other would give a positive number of
         // refills.
         s.setInt("GDS_TR_LIVES2V19", 3);
         s.setInt("EnergyRefillAmountV19", 5);
         s.setInt("EnergyRefillSecondsV19", -7);
         s.setString("GDS_CURR_TIMESTAMP_LOCAL", std::to_string(at - 60));
         s.setString("GDS_START_NEW_TIMERV19", std::string(60, '9'));
       },
       [](GameManager& g) { g.checkMyDateTime(); }},
      {"last refill in the year 10^40",
       [](engine::Store& s, long) {
         // Sets only the energy and this one time. The refill amount, period and period start are
         // whatever the cases before left in the store, so the order of the table matters here.
         s.setInt("GDS_TR_LIVES2V19", 3);
         s.setString("GDS_CURR_TIMESTAMP_LOCAL", std::string(40, '9'));
       },
       [](GameManager& g) { g.checkMyDateTime(); }},
  };
  for (const EnergyCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager& g = *manager();
    c.setUp(store(), now);
    c.act(g);
    // Energy is checked twice, because the bounded read through the manager could hide a bad
    // number that was written to the store; the raw read shows it.
    const int energy = g.getIntegerForKey(keys::GDS_TR_LIVES2V19);
    EXPECT_GE(energy, 0);
    EXPECT_LE(energy, g.GET_MAX_LIVES());
    const int raw = store().getInt("GDS_TR_LIVES2V19");
    EXPECT_GE(raw, 0) << "what the game itself writes is in range too";
    EXPECT_LE(raw, g.GET_MAX_LIVES());
    // These two overrides are written by the act steps, so they are dropped here to keep them out
    // of the next case. The refill keys stay.
    store().removeKey("EnergylossperplayV19_qp");
    store().removeKey("EnergyRefillOnVideo");
  }
  // A match never adds energy: 40 less a negative cost stays 40.
  store().setInt("GDS_TR_LIVES2V19", 40);
  // Checked for the exact value, since 40 - (-60) is 100, which would still pass a range check.
  store().setInt("EnergylossperplayV19_ch", -60);
  manager()->consumeTournamentEnergy(manager()->GET_ENERGY_PER_LIFE_CH());
  EXPECT_EQ(store().getInt("GDS_TR_LIVES2V19"), 40);
}

// --- Counters at the edge of the int range -------------------------------------------------

TEST_F(OutsideValuesTest, CountersReadFromTheStoreNeverWrapWhenTheGameAddsToThem) {
  // The lambdas below capture this manager, the fixture and its time by reference, and the cases
  // run in table order on the same store.
  GameManager& g = *manager();
  struct Case {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"daily-bonus index at INT_MAX, a day later",
       [&] {
         store().setInt("GDS_DAILY_BONUS_INDEX", INT_MAX);
         // Puts the last recorded day 86,400 seconds back, one full day, so that the bonus check
         // meets a new day with the index already at its limit.
         g.setTimeForKey("GDS_TODAY_SERVER_TIMESTAMP", now - 86400);
         g.checkDailyBonus();
       },
       [&] { EXPECT_GT(store().getInt("GDS_DAILY_BONUS_INDEX"), 0); }},
      {"launch counter at INT_MAX",
       [&] {
         store().setInt("FB_LOGIN_SHOW_PROBABILITY_COUNTER", INT_MAX);
         // Zero passes the check below, so the counter may start again as well as stay high; only
         // a negative value, the sign of a wrap, fails.
         store().setInt("fb_login_show_probability", 3);
         g.countLaunchForFBLoginPrompt();
       },
       [&] { EXPECT_GE(store().getInt("FB_LOGIN_SHOW_PROBABILITY_COUNTER"), 0); }},
      {"match records at INT_MAX",
       [&] {
         // The play type has to match the first argument of GDS_mr, and the load has to follow the
         // writes, or the updates would not start from INT_MAX.
         g.playType = 1;
         for (int i = 0; i < kMatchRecordCount; ++i) store().setInt(keys::GDS_mr(1, i), INT_MAX);
         g.loadAllMatchRecords();
         g.updateMatchRecords(2, 6);
         g.updateMatchRecords(1, 1);
         g.updateMatchRecords(0, 1);
       },
       [&] {
         for (int i = 0; i < kMatchRecordCount; ++i) EXPECT_GT(g.getMatchRecords(i), 0) << i;
       }},
      {"match records at INT_MIN",
       [&] {
         g.playType = 0;
         for (int i = 0; i < kMatchRecordCount; ++i) store().setInt(keys::GDS_mr(0, i), INT_MIN);
         g.loadAllMatchRecords();
         g.updateMatchRecords(2, -6);
       },
       [&] {
         // The bound is -kMaxCount rather than INT_MIN, so records the update does not touch must
         // have been brought into range as well.
         for (int i = 0; i < kMatchRecordCount; ++i) EXPECT_GE(g.getMatchRecords(i), -keys::kMaxCount) << i;
       }},
      {"coins at INT_MAX and the social reward",
       [&] {
         // Coins and the add-on counter both start full. Each must stay exactly at INT_MAX: a
         // reward added on top may neither wrap the sum nor lower it.
         store().setInt("GDS_MyVuduDarav", INT_MAX);
         store().setInt("FB_LOGIN_POWERUP", 1);
         store().setInt(keys::GDS_iSpend(1), INT_MAX);
         g.updateCoinsAndPowerUp(nullptr);
       },
       [&] {
         EXPECT_EQ(g.getMyVuduDarav(), INT_MAX);
         EXPECT_EQ(store().getInt(keys::GDS_iSpend(1)), INT_MAX);
       }},
      {"social reward of an add-on kind out of range",
       [&] {
         // The kind becomes part of a key name, so an unchecked one would leave a stray counter in
         // the store.
         store().setInt("FB_LOGIN_POWERUP", INT_MIN);
         g.updateCoinsAndPowerUp(nullptr);
       },
       [&] { EXPECT_FALSE(store().hasKey(keys::GDS_iSpend(INT_MIN))); }},
      {"calendar days to the far future and back",
       [&] {
         // Only the first difference has a result to check. The other two span more than a long
         // can hold, so they are run just for the arithmetic, and the check step is empty.
         EXPECT_GT(GameManager::getDateDiff(0, LONG_MAX), 0);
         GameManager::getDateDiff(LONG_MAX, LONG_MIN);
         GameManager::getDateDiff(LONG_MIN, LONG_MAX);
       },
       [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    c.check();
  }
}

TEST_F(OutsideValuesTest, StoredTimesOfAnyLengthReadWithoutOverflow) {
  const std::vector<std::pair<std::string, long>> rows = {
      {"", 0}, {"-", 0}, {"+", 0}, {"abc", 0}, {"12abc", 12}, {"-12", -12},
      {std::string(100, '9'), LONG_MAX / 4}, {"-" + std::string(100, '9'), -(LONG_MAX / 4)},
      {"9223372036854775807", LONG_MAX / 4}, {"-9223372036854775808", -(LONG_MAX / 4)},
  };
  // Reading stops at the first character that is not a digit, and a lone sign gives 0. Values are
  // capped at a quarter of LONG_MAX, even those a long could hold, so the difference of two capped
  // times is at most half of LONG_MAX and cannot overflow.
  for (const auto& [text, value] : rows) {
    SCOPED_TRACE(text);
    store().setString("t", text);
    EXPECT_EQ(manager()->getTimeForKey("t"), value);
  }
}

}  // namespace
