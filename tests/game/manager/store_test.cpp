// Store access, first-run defaults that survive a restart, stored times, the match
// records, the tournament flag and the social-login launch counter.
#include <string>
#include <utility>
#include <vector>

#include "game/manager/manager_fixture.h"
#include "game/match/match_codes.h"

using testsupport::ManagerTest;

namespace {

using StoreTest = ManagerTest;

// The fixture makes no manager, so the first manager() call is what fills the empty store. The
// test then reads the store directly to see which keys that call wrote.
TEST_F(StoreTest, FreshInstallWritesTheFirstRunKeysAndNoMatchRecords) {
  GameManager* gm = manager();
  const std::vector<std::pair<const char*, int>> ints = {
      {"LEVEL", 11}, {"GDS_HIGHSCORE_QUICK_PLAY", 0}, {"GDS_HIGHSCORE_TOURNAMENT", 0}};
  const std::vector<std::pair<const char*, bool>> bools = {
      {"bMusic", true},           {"bEffect", true},
      {"IS_FIRST_TIME", true},    {"GDS_IS_HINT_SHOWN", false},
      {"GDS_IS_HINT_SHOWN2", false}, {"GDS_babyTutorialPlayed", false},
      {"IS_FIRST_TIME_ALL_REC", true}};
  for (const auto& [key, value] : ints) {
    EXPECT_TRUE(store().hasKey(key)) << key;
    // The fallback -99 differs from each expected value, so an absent key cannot pass for one that
    // holds its default.
    EXPECT_EQ(store().getInt(key, -99), value) << key;
  }
  for (const auto& [key, value] : bools) {
    EXPECT_TRUE(store().hasKey(key)) << key;
    EXPECT_EQ(store().getBool(key, !value), value) << key;
  }
  // Two play types by thirteen counters. An unplayed record has no key at all, which lets later
  // tests use hasKey() to tell whether a record was written.
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < 13; ++i) EXPECT_FALSE(store().hasKey(keys::GDS_mr(p, i))) << p << "," << i;
  EXPECT_TRUE(gm->isSoundOn);
  EXPECT_EQ(gm->difficulty, 0);
  EXPECT_EQ(gm->totalOvers, 0);
  EXPECT_EQ(gm->oversChoice, 0);
  EXPECT_EQ(gm->targetRuns, 10);
  EXPECT_EQ(gm->totalWickets, 3);
  EXPECT_EQ(gm->playType, 0);
  EXPECT_FALSE(gm->isChallengeWithFriend);
  EXPECT_EQ(gm->challengeTurn, 0);
}

// First-run values may be written only where a key is missing. The three values are moved away
// from them (LEVEL 11 to 5, bEffect true to false, high score 0 to 321), so a second start that
// wrote them again would fail here.
TEST_F(StoreTest, LaterLaunchesKeepWhatThePlayerChangedAcrossAReopenedStore) {
  manager();
  store().setInt("LEVEL", 5);
  store().setBool("bEffect", false);
  store().setInt("GDS_HIGHSCORE_QUICK_PLAY", 321);
  // A new process: the manager goes, the store is closed and opened again at the same place.
  GameManager::purgeSharedGameManager();
  store().close();
  // The same directory as in SetUp(), so the second manager meets the first one's data. A new
  // directory would bring the first-run values back.
  store().setLocation(storeDir);
  GameManager* gm = manager();
  EXPECT_EQ(store().getInt("LEVEL"), 5);
  EXPECT_FALSE(store().getBool("bEffect", true));
  EXPECT_EQ(store().getInt("GDS_HIGHSCORE_QUICK_PLAY"), 321);
  // The field belongs to the new manager, so false must have been loaded from bEffect and not
  // carried over in memory.
  EXPECT_FALSE(gm->isSoundOn);
}

TEST_F(StoreTest, SoundSwitchIsSavedUnderEffectKey) {
  GameManager* gm = manager();
  gm->isSoundOn = false;
  // bEffect was stored as true on the first run and the fallback below is true as well, so reading
  // false proves that this call wrote the field.
  gm->saveGameData();
  EXPECT_FALSE(store().getBool("bEffect", true));
}

// Without a fallback a missing key reads as 0, false or empty text; a fallback given by the caller
// takes the place of these.
TEST_F(StoreTest, ReadsOfMissingKeysGiveTheirDefaults) {
  GameManager* gm = manager();
  EXPECT_EQ(gm->getIntegerForKey("never-written"), 0);
  EXPECT_EQ(gm->getIntegerForKey("never-written", 42), 42);
  EXPECT_FALSE(gm->getBoolForKey("never-written"));
  EXPECT_TRUE(gm->getBoolForKey("never-written", true));
  EXPECT_EQ(gm->getStringForKey("never-written"), "");
  EXPECT_EQ(gm->getStringForKey("never-written", "x"), "x");
  EXPECT_FLOAT_EQ(gm->getFloatForKey("never-written", 1.5f), 1.5f);
  EXPECT_DOUBLE_EQ(gm->getDoubleForKey("never-written", 2.5), 2.5);
  // Catalogue keys bring their own defaults.
  EXPECT_EQ(gm->getIntegerForKey(keys::CoinsForNbrStart), 50);
  // With a keys:: entry and no fallback the read gives 1, not the 0 that a bare missing name gives
  // above.
  EXPECT_EQ(gm->getIntegerForKey(keys::bee7_bubble_index), 1);
  EXPECT_EQ(gm->getStringForKey(keys::fb_invite_button_str), "INVITE FRIENDS");
}

TEST_F(StoreTest, TypedWritesReadBack) {
  GameManager* gm = manager();
  gm->setIntegerForKey("i", -7);
  gm->setBoolForKey("b", true);
  gm->setStringForKey("s", "text");
  // 0.25 and 0.125 are exact in binary, so any difference after reading back comes from the
  // storage and not from rounding.
  gm->setFloatForKey("f", 0.25f);
  gm->setDoubleForKey("d", 0.125);
  EXPECT_EQ(gm->getIntegerForKey("i"), -7);
  EXPECT_TRUE(gm->getBoolForKey("b"));
  EXPECT_EQ(gm->getStringForKey("s"), "text");
  EXPECT_FLOAT_EQ(gm->getFloatForKey("f"), 0.25f);
  EXPECT_DOUBLE_EQ(gm->getDoubleForKey("d"), 0.125);
}

// One optional sign is accepted, then digits up to the first other character; with no digits the
// value is 0. So "123abc" reads as 123, while " 12" reads as 0 because the leading blank already
// ends the number.
TEST_F(StoreTest, StoredTimesAreDecimalTextReadUpToTheFirstNonDigit) {
  GameManager* gm = manager();
  const struct {
    const char* text;
    long value;
    bool empty;
  } cases[] = {
      {"", 0, true},          {"1700000000", 1700000000L, false}, {"-45", -45, false},
      {"+7", 7, false},       {"123abc", 123, false},             {"abc", 0, false},
      {" 12", 0, false},      {"-", 0, false},
  };
  for (const auto& c : cases) {
    store().setString("t", c.text);
    // Emptiness is judged by the text, not by the number: "abc" and "-" read as 0 yet are not
    // empty. A caller that must tell an unset time from zero has to ask isTimeKeyEmpty().
    EXPECT_EQ(gm->isTimeKeyEmpty("t"), c.empty) << '"' << c.text << '"';
    EXPECT_EQ(gm->getTimeForKey("t"), c.value) << '"' << c.text << '"';
  }
  // Too many digits saturate instead of overflowing.
  store().setString("t", "99999999999999999999999");
  // Only a lower bound is checked, which leaves the exact ceiling open, but a value that wrapped
  // to a negative or fell back to 0 would fail.
  EXPECT_GT(gm->getTimeForKey("t"), 100000000000000000L);
  EXPECT_TRUE(gm->isTimeKeyEmpty("absent"));
  EXPECT_EQ(gm->getTimeForKey("absent"), 0);
  // This number does not fit in 32 bits, so narrowing it on the way to text would show.
  gm->setTimeForKey("t", 1234567890123L);
  EXPECT_EQ(store().getString("t"), "1234567890123");
  gm->setTimeForKey("t", -5);
  EXPECT_EQ(store().getString("t"), "-5");
}

TEST_F(StoreTest, MatchRecordsKeepTheirBestsAndWriteStartsWinsAndLossesAtOnce) {
  GameManager* gm = manager();
  gm->playType = 0;
  gm->updateMatchRecords(MR_OVERS, 1);
  gm->updateMatchRecords(MR_OVERS, 1);
  EXPECT_EQ(gm->getMatchRecords(MR_OVERS), 2);
  EXPECT_EQ(gm->getMatchRecords(MR_BEST_OVERS), 2);

  // Updates add to the counter, and the best follows the running total: +10 gives 10 with best 10,
  // -3 gives 7 with best 10, +5 gives 12, which passes 10 and becomes the new best.
  gm->updateMatchRecords(MR_RUNS, 10);
  gm->updateMatchRecords(MR_RUNS, -3);
  EXPECT_EQ(gm->getMatchRecords(MR_RUNS), 7);
  EXPECT_EQ(gm->getMatchRecords(MR_BEST_RUNS), 10);  // the best is never lowered
  gm->updateMatchRecords(MR_RUNS, 5);
  EXPECT_EQ(gm->getMatchRecords(MR_BEST_RUNS), 12);

  // Only the starts, wins and losses reach the store at once.
  const struct {
    int counter;
    bool writtenAtOnce;
  } kinds[] = {{MR_MATCHES_STARTED, true}, {MR_OVERS, false},       {MR_RUNS, false},
               {MR_MATCHES_WON, true},     {MR_MATCHES_NOT_WON, true}, {MR_BEST_INNINGS, false},
               {MR_BAND_100, false}};
  // The probe works because no record key exists on a fresh store and the overs and runs updates
  // above wrote none.
  for (const auto& k : kinds) {
    gm->updateMatchRecords(k.counter, 1);
    EXPECT_EQ(store().hasKey(keys::GDS_mr(0, k.counter)), k.writtenAtOnce) << k.counter;
  }
  EXPECT_EQ(store().getInt(keys::GDS_mr(0, MR_MATCHES_STARTED)), 1);
  // Both bests were raised in memory above, yet raising them wrote nothing.
  EXPECT_FALSE(store().hasKey(keys::GDS_mr(0, MR_BEST_RUNS)));
  EXPECT_FALSE(store().hasKey(keys::GDS_mr(0, MR_BEST_OVERS)));
}

// playType selects the row in memory and also the first index of the store key, so the counts of
// the two kinds of play stay apart.
TEST_F(StoreTest, MatchRecordRowFollowsThePlayType) {
  GameManager* gm = manager();
  gm->playType = 1;
  gm->updateMatchRecords(MR_MATCHES_STARTED, 1);
  gm->updateMatchRecords(MR_MATCHES_WON, 2);
  EXPECT_EQ(gm->matchRecords[1][MR_MATCHES_STARTED], 1);
  EXPECT_EQ(gm->matchRecords[0][MR_MATCHES_STARTED], 0);
  EXPECT_EQ(store().getInt(keys::GDS_mr(1, MR_MATCHES_WON)), 2);
  EXPECT_FALSE(store().hasKey(keys::GDS_mr(0, MR_MATCHES_WON)));
  gm->playType = 0;
  // The getter uses playType as it is at the call, so playType must be set before records are read
  // or changed.
  EXPECT_EQ(gm->getMatchRecords(MR_MATCHES_STARTED), 0);
}

TEST_F(StoreTest, SaveAllAndLoadAllRoundTripTheCurrentRow) {
  GameManager* gm = manager();
  gm->playType = 1;
  // Each slot gets its own value, so a shifted or swapped index would show. Writing the array
  // directly also avoids the store writes and best values of updateMatchRecords().
  for (int i = 0; i < 13; ++i) gm->matchRecords[1][i] = 100 + i;
  gm->matchRecords[0][4] = 55;
  gm->saveAllMatchRecords();
  for (int i = 0; i < 13; ++i) EXPECT_EQ(store().getInt(keys::GDS_mr(1, i)), 100 + i);
  EXPECT_FALSE(store().hasKey(keys::GDS_mr(0, 4)));  // the other row is not written
  // The reset must leave the stored keys alone, or the load below would have nothing to bring
  // back.
  gm->resetAllMatchRecords();
  EXPECT_EQ(gm->matchRecords[1][12], 0);
  gm->loadAllMatchRecords();
  for (int i = 0; i < 13; ++i) EXPECT_EQ(gm->getMatchRecords(i), 100 + i);
  EXPECT_EQ(gm->getSavedMatchRecords(6), 106);
  // The 55 was never saved, so after the reset no load can return it.
  EXPECT_EQ(gm->matchRecords[0][4], 0);
}

TEST_F(StoreTest, MatchRecordIndexOutsideTheRowIsIgnored) {
  GameManager* gm = manager();
  // Valid indexes run from 0 to 12; -1 and 13 are the nearest misses on either side. Reads answer
  // 0, so a caller cannot tell a bad index from an empty counter.
  for (int i : {-1, 13, 1000}) {
    gm->updateMatchRecords(i, 5);
    gm->saveMatchRecords(i);
    EXPECT_EQ(gm->getMatchRecords(i), 0) << i;
    EXPECT_EQ(gm->getSavedMatchRecords(i), 0) << i;
  }
}

TEST_F(StoreTest, TournamentFlagIsWrittenOnlyInTournamentPlay) {
  GameManager* gm = manager();
  gm->playType = 0;
  gm->setTournamentFlagData(true);
  EXPECT_FALSE(store().hasKey("GDS_IS_DATA_SAVED"));
  EXPECT_FALSE(GameManager::IsTournamentSaved());
  gm->playType = 1;
  gm->setTournamentFlagData(true);
  EXPECT_TRUE(GameManager::IsTournamentSaved());
  gm->playType = 0;
  // Clearing is ignored in quick play just as setting is, so a saved tournament outlives quick
  // matches played in between.
  gm->setTournamentFlagData(false);
  EXPECT_TRUE(GameManager::IsTournamentSaved());
}

// Each launch adds one to the counter; on reaching the period the prompt is due and the counter
// restarts at 0. With period 3, seven launches count 1, 2, due, 1, 2, due, 1, which leaves 1. With
// period 0 or none it just keeps growing.
TEST_F(StoreTest, SocialLoginPromptIsDueOnEveryPthLaunch) {
  const struct {
    const char* what;
    bool writeProbability;
    int probability;
    std::vector<bool> dueOnLaunch;
    int counterAfter;
  } cases[] = {
      {"every launch", true, 1, {true, true, true}, 0},
      {"every third launch", true, 3, {false, false, true, false, false, true, false}, 1},
      {"period 0: never due", true, 0, {false, false, false, false}, 4},
      {"period missing: never due", false, 0, {false, false, false}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one store, so without this the 1 left by the second case would make the
    // third end at 5 instead of 4.
    store().setInt("FB_LOGIN_SHOW_PROBABILITY_COUNTER", 0);
    if (c.writeProbability)
      store().setInt("fb_login_show_probability", c.probability);
    else
      store().removeKey("fb_login_show_probability");
    for (std::size_t launch = 0; launch < c.dueOnLaunch.size(); ++launch) {
      manager()->countLaunchForFBLoginPrompt();
      // The flag is decided anew on each launch: with period 3 it is true on the third and false
      // again on the fourth.
      EXPECT_EQ(manager()->showFBLoginPromptDue, c.dueOnLaunch[launch]) << "launch " << launch + 1;
    }
    EXPECT_EQ(store().getInt("FB_LOGIN_SHOW_PROBABILITY_COUNTER"), c.counterAfter);
  }
}

}  // namespace
