// Saving and resuming a tournament innings: every key of the save, leaving the match for the
// main menu and coming back, a process killed between saves and right after one, and quick
// play and versus leaving the tournament's save alone.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/fork_child.h"
#include "engine/audio.h"
#include "engine/notification_center.h"
#include "flow_fixture.h"

using flowtest::Ball;
using flowtest::FlowTest;
using flowtest::InningsSnapshot;
using flowtest::snapshotOf;
using flowtest::toText;

namespace {

// Adds to the flow fixture the steps the save tests share: starting, leaving and resuming a
// tournament, and reading the store back as text that shows both type and value.
class SaveTest : public FlowTest {
 protected:
  /// Every state key of the save (names as the store holds them).
  static std::vector<std::string> stateKeys() {
    // 35 keys for the five batsmen, 30 single ones and 18 for the six ball slots.
    // GDS_IS_DATA_SAVED is not among them. The expected rows of the first test are written out
    // separately, so a new key belongs in both places.
    std::vector<std::string> out;
    for (int b = 0; b < 5; ++b)
      for (const char* f : {"total_runs", "total6s", "total4s", "total_balls", "bonusTarget", "bonusRuns", "bonusRuns_c"})
        out.push_back("GDS_myPlayScoreData_" + std::to_string(b) + "_" + f);
    for (const char* k :
         {"GDS_m_sixCount", "GDS_m_fourCount", "GDS_m_sixCountInOver", "GDS_m_fourCountInOver", "GDS_m_batsmanType",
          "GDS_runs_in_over", "GDS_m_curScore", "GDS_m_wicket", "GDS_m_numBalls", "GDS_m_bowlerType", "GDS_m_extraRuns",
          "GDS_m_wideRuns", "GDS_m_minutsTaken", "GDS_m_spinBowling", "GDS_isExWDone", "GDS_m_isRoundtheWicket",
          "GDS_myPowerup.type", "GDS_myPowerup.lastOver", "GDS_isPWShownFirstTime", "GDS_is100Done", "GDS_is500Done",
          "GDS_is1000Done", "GDS_is2000Done", "GDS_is5000Done", "GDS_errorCount", "GDS_index_nbr",
          "GDS_m_bolwer_index_fast", "GDS_m_bolwer_index_slow", "GDS_cindex_batsman", "GDS_cindex_bowler"})
      out.push_back(k);
    for (int i = 0; i < 6; ++i) {
      out.push_back("GDS_runs_for_ball_" + std::to_string(i));
      out.push_back("GDS_boundries_on_ball_" + std::to_string(i));
      out.push_back("GDS_lbl_ball_score_" + std::to_string(i));
    }
    return out;
  }

  /// The stored value of `key` as text, whatever its type ("-" when absent).
  std::string storedText(const std::string& key) {
    engine::Store& s = store();
    if (!s.hasKey(key)) return "-";
    // The type is found by probing: a getter that hands back its default is taken to mean another
    // type. An integer equal to the default used here would be misread, so tests must not store
    // that number.
    const int i = s.getInt(key, -777777);
    if (i != -777777) return "i" + std::to_string(i);
    // Asked with both defaults. A stored bool gives the same answer twice, while any other type
    // echoes false and then true and falls through to the string case.
    if (s.getBool(key, false) || !s.getBool(key, true)) return s.getBool(key) ? "true" : "false";
    return "s'" + s.getString(key) + "'";
  }

  /// A tournament whose sides were picked on the set-up screen.
  GameLayer_Cric* startTournament(int battingSide, int bowlingSide) {
    gm()->setTournamentPreset();
    GameLayer_Cric* l = enterMatch();
    if (!l) return nullptr;
    EXPECT_EQ(gm()->ingame_msg_state, MSG_ADDONS);
    // Set before cb_go, which closes the set-up screen and starts the innings with these sides.
    // They come back later as cindex_batsman and cindex_bowler.
    l->m_batsmanColorChoice = battingSide;
    l->m_bowlerColorChoice = bowlingSide;
    l->cb_go(nullptr);
    return l;
  }

  /// Comes back to the tournament as the mode screen's RESUME would.
  GameLayer_Cric* resumeTournament() {
    // Does not press cb_go: with a save the set-up screen is skipped, and without one the layer is
    // left standing on it for the caller to check.
    gm()->setTournamentPreset();
    return enterMatch();
  }

  // Runs 40 frames, about two thirds of a second, so that the switch can finish. Tests copy what
  // they need from the layer beforehand and use the pointer from resumeTournament afterwards.
  void leaveForMainMenu() {
    gm()->SwitchState(STATE_MAIN_MENU);
    for (int i = 0; i < 40; ++i) frame(1.0f / 60);
  }
};

TEST_F(SaveTest, SaveWritesEveryKeyOfTheTableWithItsType) {
  // These two sides are the values expected below for GDS_cindex_batsman and GDS_cindex_bowler.
  GameLayer_Cric* l = startTournament(4, 11);
  ASSERT_NE(l, nullptr);
  for (int b = 0; b < 5; ++b) {
    PlayScoreData& d = l->myPlayScoreData[b];
    // Each field has its own range of ten and each batsman his own last digit, so a swapped field
    // or index shows up: total_balls of batsman 2 must read 32. The eighth value, 99, has no row
    // in the table.
    d = PlayScoreData{100 + b, 10 + b, 20 + b, 30 + b, 40 + b, 50 + b, 60 + b, 99};
  }
  l->m_sixCount = 1, l->m_fourCount = 2, l->m_sixCountInOver = 3, l->m_fourCountInOver = 4;
  l->m_batsmanType = 5, l->runs_in_over = 6, l->m_curScore = 7, l->m_wicket = 3, l->m_numBalls = 9;
  l->m_bowlerType = 1, l->m_extraRuns = 11, l->m_wideRuns = 12, l->m_minutsTaken = 13;
  l->m_spinBowling = true, l->isExWDone = true, l->m_isRoundtheWicket = true;
  l->myPowerup.type = POWERUP_EASY_OVER, l->myPowerup.lastOver = 14, l->isPWShownFirstTime = true;
  // The flags alternate, so a flag stored under its neighbour's key is noticed.
  l->is100Done = true, l->is500Done = false, l->is1000Done = true, l->is2000Done = false, l->is5000Done = true;
  l->errorCount = 15, l->index_nbr = 16, l->m_bolwer_index_fast = 1, l->m_bolwer_index_slow = 2;
  // Includes a number and a single blank: "12" must come back as a string, not as an integer, and
  // the blank must not be lost.
  const char* texts[6] = {"4", "Wd", "W", "12", " ", "NB"};
  for (int i = 0; i < 6; ++i) {
    l->runs_for_ball[i] = 20 + i;
    l->boundries_on_ball[i] = 30 + i;
    l->setBallScoreText(i, texts[i]);
  }
  l->saveVariables();

  // Values are in the notation of storedText: i before an integer, s and quotes around a string, a
  // bare word for a bool. A right value stored with the wrong type therefore fails too.
  struct Row {
    std::string key;
    std::string value;
  };
  std::vector<Row> rows;
  for (int b = 0; b < 5; ++b) {
    const std::string p = "GDS_myPlayScoreData_" + std::to_string(b) + "_";
    rows.push_back({p + "total_runs", "i" + std::to_string(100 + b)});
    rows.push_back({p + "total6s", "i" + std::to_string(10 + b)});
    rows.push_back({p + "total4s", "i" + std::to_string(20 + b)});
    rows.push_back({p + "total_balls", "i" + std::to_string(30 + b)});
    rows.push_back({p + "bonusTarget", "i" + std::to_string(40 + b)});
    rows.push_back({p + "bonusRuns", "i" + std::to_string(50 + b)});
    rows.push_back({p + "bonusRuns_c", "i" + std::to_string(60 + b)});
  }
  const Row innings[] = {
      {"GDS_m_sixCount", "i1"},          {"GDS_m_fourCount", "i2"},
      {"GDS_m_sixCountInOver", "i3"},    {"GDS_m_fourCountInOver", "i4"},
      {"GDS_m_batsmanType", "i5"},       {"GDS_runs_in_over", "i6"},
      {"GDS_m_curScore", "i7"},          {"GDS_m_wicket", "i3"},
      {"GDS_m_numBalls", "i9"},          {"GDS_m_bowlerType", "i1"},
      {"GDS_m_extraRuns", "i11"},        {"GDS_m_wideRuns", "i12"},
      {"GDS_m_minutsTaken", "i13"},      {"GDS_m_spinBowling", "true"},
      {"GDS_isExWDone", "true"},         {"GDS_m_isRoundtheWicket", "true"},
      {"GDS_myPowerup.type", "i5"},      {"GDS_myPowerup.lastOver", "i14"},
      {"GDS_isPWShownFirstTime", "true"}, {"GDS_is100Done", "true"},
      {"GDS_is500Done", "false"},        {"GDS_is1000Done", "true"},
      {"GDS_is2000Done", "false"},       {"GDS_is5000Done", "true"},
      {"GDS_errorCount", "i15"},         {"GDS_index_nbr", "i16"},
      {"GDS_m_bolwer_index_fast", "i1"}, {"GDS_m_bolwer_index_slow", "i2"},
      {"GDS_cindex_batsman", "i4"},      {"GDS_cindex_bowler", "i11"},
      {"GDS_IS_DATA_SAVED", "true"},
  };
  rows.insert(rows.end(), std::begin(innings), std::end(innings));
  for (int i = 0; i < 6; ++i) {
    rows.push_back({"GDS_runs_for_ball_" + std::to_string(i), "i" + std::to_string(20 + i)});
    rows.push_back({"GDS_boundries_on_ball_" + std::to_string(i), "i" + std::to_string(30 + i)});
    rows.push_back({"GDS_lbl_ball_score_" + std::to_string(i), std::string("s'") + texts[i] + "'"});
  }
  for (const Row& r : rows) EXPECT_EQ(storedText(r.key), r.value) << r.key;
  EXPECT_EQ(store().pendingCount(), 0u) << "the save is committed as a whole at once";
  // The match records went with it.
  EXPECT_TRUE(store().hasKey("GDS_mr_1_2"));
}

TEST_F(SaveTest, LeavingForTheMainMenuAndResumingGivesBackTheInningsAsLastSaved) {
  GameLayer_Cric* l = startTournament(5, 9);
  ASSERT_NE(l, nullptr);
  playBalls({Ball::Six, Ball::Four, Ball::Two, Ball::Wide, Ball::Dot, Ball::Four, Ball::Three});
  // Seven deliveries but six balls, because the wide is not counted. It does add a run: 6 + 4 + 2
  // + 1 + 0 + 4 + 3 = 20, the score found in the store below.
  ASSERT_EQ(l->m_numBalls, 6);
  ASSERT_TRUE(GameManager::IsTournamentSaved());
  // Saved at the over end: the over's indicator is stored cleared.
  for (int i = 0; i < 6; ++i) {
    // The default of 7 keeps a missing key from passing for a cleared slot, which holds -1.
    EXPECT_EQ(store().getInt("GDS_runs_for_ball_" + std::to_string(i), 7), -1);
    EXPECT_EQ(store().getInt("GDS_boundries_on_ball_" + std::to_string(i), 7), -1);
    EXPECT_EQ(store().getString("GDS_lbl_ball_score_" + std::to_string(i)), " ");
  }
  EXPECT_EQ(store().getInt("GDS_m_curScore"), 20);

  // A wicket with wickets left saves in mid-over, indicator and all.
  playBalls({Ball::Two, Ball::Four, Ball::Bowled});
  ASSERT_EQ(l->m_wicket, 1);
  // Taken before any further ball, so it equals what the wicket has just saved: score 26, one
  // wicket down, and the slots 2, 4 and W.
  const InningsSnapshot saved = snapshotOf(*l);
  EXPECT_EQ(saved.texts[0], "2");
  EXPECT_EQ(saved.texts[2], "W");
  // Index 1 is the batsman who came in after the first wicket. After resuming, the same text is
  // asked for through m_wicket.
  const std::string label = l->playerScoreText(1);

  // Balls after the last save are not kept.
  playBalls({Ball::Six, Ball::Two});
  // The six and the two are on the layer but not in the store. Leaving must not write them, or the
  // comparison with the snapshot after resuming would fail.
  ASSERT_EQ(l->m_curScore, saved.score + 8);
  leaveForMainMenu();
  ASSERT_EQ(gm()->currentState, STATE_MAIN_MENU);
  EXPECT_TRUE(GameManager::IsTournamentSaved());

  GameLayer_Cric* r = resumeTournament();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->m_matchResumed);
  EXPECT_EQ(gm()->ingame_msg_state, 0) << "a resumed innings skips the set-up screen";
  EXPECT_EQ(r->m_levelState, LS_NEW_BALL);
  // Compared as text so that a failure prints both innings in full.
  EXPECT_EQ(toText(snapshotOf(*r)), toText(saved));
  EXPECT_EQ(r->playerScoreText(r->m_wicket), label);
  EXPECT_TRUE(r->m_nbrAvailable);
  if (r->m_playerScoreLabel) {
    EXPECT_EQ(r->m_playerScoreLabel->getString(), label);
  }

  // Play goes on from there.
  playBall(Ball::Four);
  EXPECT_EQ(r->m_numBalls, saved.balls + 1);
  EXPECT_EQ(r->m_curScore, saved.score + 4);
  // Slots 0 to 2 were restored with the save, so the next ball has to go into slot 3 and not start
  // the over again.
  EXPECT_EQ(r->ballScoreText(3), "4");
}

TEST_F(SaveTest, AFinishedInningsIsNotResumedTheNextTournamentStartsFresh) {
  GameLayer_Cric* l = startTournament(2, 3);
  ASSERT_NE(l, nullptr);
  playBalls({Ball::Six, Ball::Bowled, Ball::Bowled, Ball::Bowled, Ball::Bowled, Ball::Bowled});
  // The fifth wicket ends the innings, and with it the save goes. Were it kept, the next entry
  // would resume an innings that has no batsman left.
  ASSERT_EQ(l->m_levelState, LS_MATCH_LOST);
  leaveForMainMenu();
  EXPECT_FALSE(GameManager::IsTournamentSaved());

  // The same call as for a real resume. With no save behind it, it ends on the set-up screen with
  // an empty innings.
  GameLayer_Cric* r = resumeTournament();
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->m_matchResumed);
  EXPECT_EQ(gm()->ingame_msg_state, MSG_ADDONS);
  EXPECT_EQ(r->m_curScore, 0);
  EXPECT_EQ(r->m_wicket, 0);
  EXPECT_EQ(r->m_numBalls, 0);
  // The sides 2 and 3 picked for the finished innings must not carry over, so the defaults are
  // expected.
  EXPECT_EQ(r->cindex_batsman, gm()->GET_DEFAULT_COLOR_BATSMAN());
  EXPECT_EQ(r->cindex_bowler, gm()->GET_DEFAULT_COLOR_BOWLER());
  EXPECT_TRUE(r->m_nbrAvailable);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r->runs_for_ball[i], -1);
}

TEST_F(SaveTest, QuickPlayAndVersusWriteOnlyTheMatchRecords) {
  GameLayer_Cric* t = startTournament(6, 7);
  ASSERT_NE(t, nullptr);
  playBalls({Ball::Four, Ball::Two, Ball::Bowled});
  leaveForMainMenu();
  std::vector<std::string> before;
  // Read only after the tournament has been left, so that anything written on the way out is part
  // of the reference.
  for (const std::string& k : stateKeys()) before.push_back(storedText(k));

  for (bool versus : {false, true}) {
    SCOPED_TRACE(versus ? "versus" : "quick play");
    // The records add up over matches, so the check is on the growth since this point and not on a
    // fixed total.
    const int recordRuns = store().getInt("GDS_mr_0_2");
    quickPlay(versus ? 3 : 5, versus ? 10000 : 500, versus ? 5 : 3);
    gm()->isChallengeWithFriend = versus;
    GameLayer_Cric* l = startMatch();
    ASSERT_NE(l, nullptr);
    // A full over of 6 + 6 + 0 + 4 + 2 + 2 = 20 and then a wicket: both moments at which a
    // tournament would save, so a mode that wrote the innings state would be caught.
    playBalls({Ball::Six, Ball::Six, Ball::Dot, Ball::Four, Ball::Two, Ball::Two, Ball::Bowled});
    ASSERT_EQ(l->m_wicket, 1);
    EXPECT_EQ(store().getInt("GDS_mr_0_2"), recordRuns + 20) << "records are saved at the over end";
    leaveForMainMenu();
    EXPECT_TRUE(GameManager::IsTournamentSaved());
    const std::vector<std::string> keys = stateKeys();
    // Works by index, which holds because stateKeys returns its keys in the same order on each
    // call.
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(storedText(keys[i]), before[i]) << keys[i];
  }

  // The tournament resumes as it was left.
  GameLayer_Cric* r = resumeTournament();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->m_curScore, 6);
  EXPECT_EQ(r->m_wicket, 1);
  EXPECT_EQ(r->cindex_batsman, 6);
}

TEST_F(SaveTest, ADamagedSaveResumesWithinTheTables) {
  struct Case {
    int wicket, battingSide, bowlingSide, bowlerType, fast, slow;
    int expWicket;
  };
  // Each row lies outside the valid ranges, once mostly above and once mostly below. The wicket is
  // brought to the nearest batsman, 7 to 4 and -3 to 0, while a bad side falls back to the
  // default.
  const Case cases[] = {
      {7, 14, -1, 9, 5, 7, 4},
      {-3, 99, 200, -1, -2, -5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wicket " << c.wicket << ", sides " << c.battingSide << "/" << c.bowlingSide);
    // The flag alone makes the match resume, so the innings must also cope with the state keys
    // that were never written.
    store().setBool("GDS_IS_DATA_SAVED", true);
    store().setInt("GDS_m_wicket", c.wicket);
    store().setInt("GDS_cindex_batsman", c.battingSide);
    store().setInt("GDS_cindex_bowler", c.bowlingSide);
    store().setInt("GDS_m_bowlerType", c.bowlerType);
    store().setInt("GDS_m_bolwer_index_fast", c.fast);
    store().setInt("GDS_m_bolwer_index_slow", c.slow);
    GameLayer_Cric* r = resumeTournament();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->m_matchResumed);
    EXPECT_EQ(r->m_wicket, c.expWicket);
    EXPECT_EQ(r->cindex_batsman, gm()->GET_DEFAULT_COLOR_BATSMAN());
    EXPECT_EQ(r->cindex_bowler, gm()->GET_DEFAULT_COLOR_BOWLER());
    EXPECT_GE(r->m_bowlerType, 0);
    // For the bowler kind and the two cycle indices only the range is checked; which value
    // replaces a bad one is left open.
    EXPECT_LE(r->m_bowlerType, 3);
    EXPECT_TRUE(r->m_bolwer_index_fast == 0 || r->m_bolwer_index_fast == 1);
    EXPECT_GE(r->m_bolwer_index_slow, 0);
    EXPECT_LE(r->m_bolwer_index_slow, 2);
    playBall(Ball::Four);
    // Playing a ball puts the repaired indices to use. Exactly 4 also shows that the runs went to
    // the batsman at the corrected wicket, starting from zero.
    EXPECT_EQ(r->myPlayScoreData[c.expWicket].total_runs, 4);
    leaveForMainMenu();
  }
}

// A seeded innings played with real taps: the books balance after every ball, and leaving
// and resuming gives back the innings exactly as at its last save.
TEST_F(SaveTest, ASeededInningsPlayedWithTapsBalancesAndResumesFromItsLastSave) {
  GameManager::useSeededRandomSources(31);
  GameLayer_Cric* l = startTournament(10, 1);
  ASSERT_NE(l, nullptr);
  // How early the tap has to come depends on the shot: for contact at step 30, shots 18 to 20 are
  // tapped from step 24 and the others from step 26.
  auto lead = [](int shot) { return shot >= 18 && shot <= 20 ? 6 : 4; };  // ticks to contact
  std::string lastSave;
  int saves = 0, deliveries = 0, hits = 0;
  bool leaveAlone = false, tapped = false;
  for (int t = 0; t < 6000 && l->m_numBalls < 24 && l->m_wicket < 5; ++t) {
    // Comes first in each round because an open message screen freezes the tick. A screen the
    // helper does not pass fails the test here instead of using up the 6000 rounds.
    ASSERT_TRUE(passRoutineScreen()) << "screen " << gm()->ingame_msg_state << " stopped the innings";
    if (l->m_levelState == LS_DELIVERY && !tapped && !leaveAlone &&
        l->m_ballStep >= l->m_hitStep - lead(l->m_shotType)) {
      auto& d = engine::Director::shared().getEventDispatcher();
      d.dispatchTouch(engine::TouchPhase::Began, 0, engine::Vec2(320, 300));
      d.dispatchTouch(engine::TouchPhase::Ended, 0, engine::Vec2(320, 300));
      // The step condition stays true for the rest of the flight, so without this flag the ball
      // would be tapped again on each later tick.
      tapped = true;
    }
    // State and timer are kept from before the tick, since the checks below look for the change
    // made by this one tick.
    const int before = l->m_levelState;
    const int timerBefore = l->m_stateTimer;
    tick();
    const int state = l->m_levelState;
    if (state == LS_DELIVERY && before != LS_DELIVERY) {
      // Decided as the delivery starts, before its first chance to tap: deliveries 4, 8, 12 and so
      // on go unplayed.
      leaveAlone = ++deliveries % 4 == 0;  // every fourth ball is left alone
      tapped = false;
    }
    if (state == LS_BALL_HIT && before != LS_BALL_HIT) ++hits;
    // The save points: the over end, and a wicket with wickets left.
    if ((state == LS_OVER_END && before != LS_OVER_END) ||
        (state == LS_WICKET && l->m_stateTimer == 68 && timerBefore == 69 && l->m_wicket < 5)) {
      // Must be taken right after the tick that saved. For a wicket that is the tick moving the
      // timer from 69 to 68, so a change to that timing in the game has to be repeated in the
      // condition above.
      lastSave = toText(snapshotOf(*l));
      ++saves;
    }
    if (state == LS_NEW_BALL && before != LS_NEW_BALL) {
      int runs = 0, balls = 0;
      for (const PlayScoreData& d : l->myPlayScoreData) runs += d.total_runs, balls += d.total_balls;
      // Wides and extra runs belong to no batsman, so they are added to the batsmen's runs to
      // reach the score.
      EXPECT_EQ(l->m_curScore, runs + l->m_wideRuns + l->m_extraRuns) << "after " << l->m_numBalls << " balls";
      EXPECT_EQ(l->m_numBalls, balls);
    }
  }
  EXPECT_GT(hits, 3) << "timed taps hit";
  EXPECT_GT(l->m_curScore, 0);
  ASSERT_GT(saves, 0);
  // A fifth wicket ends the innings and leaves nothing to resume. The balance checks above have
  // already run by then.
  if (l->m_wicket >= 5) GTEST_SKIP() << "the innings ended before it could be left";

  leaveForMainMenu();
  GameLayer_Cric* r = resumeTournament();
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(r->m_matchResumed);
  EXPECT_EQ(toText(snapshotOf(*r)), lastSave);
}

// ---- A killed process ---------------------------------------------------------------------------------

// Runs `play` in a forked child over the store in `dir`; the child reports on `fd` and kills
// itself with SIGKILL (no exit handler, no end of frame). True when it died that way.
template <class Play>
bool runKilledChild(const std::string& dir, Play play, std::string& report) {
  const auto child = testsupport::runInChild([&](int out) {
    // The fork copies the parent's memory, so the inherited scene, observers and game manager are
    // dropped before the store is pointed at the directory under test.
    engine::Director::shared().reset();
    engine::NotificationCenter::shared().clear();
    GameManager::purgeSharedGameManager();
    GameManager::useSeededRandomSources(11);
    engine::Store::shared().setLocation(dir);
    const std::string text = play();
    (void)!write(out, text.data(), text.size());
    close(out);
    // SIGKILL cannot be caught, so no destructor or exit handler gets to flush the store. The
    // report survives because write has already handed it to the kernel.
    kill(getpid(), SIGKILL);
    // Reached only if the signal did not end the process; killedBy is then false and the caller's
    // assertion fails.
    return 3;
  });
  report = child.report;
  return child.killedBy(SIGKILL);
}

TEST_F(SaveTest, AProcessKilledAfterASaveResumesFromThatSave) {
  // Closed before the first fork, so that no child inherits an open store from the parent.
  store().close();
  const std::string dir = testsupport::freshStoreDir();

  // First run: a save at the over end, two more balls, then the process dies.
  std::string saved;
  // An assertion failing inside the child would not reach the parent's test result, so the child
  // returns a message instead. A good report starts with "score ", which is checked after each
  // run.
  ASSERT_TRUE(runKilledChild(dir, [this] {
    useAssetPack();
    gm()->setTournamentPreset();
    GameLayer_Cric* l = enterMatch();
    if (!l || gm()->ingame_msg_state != MSG_ADDONS) return std::string("no set-up screen");
    l->m_batsmanColorChoice = 8;
    l->m_bowlerColorChoice = 12;
    l->cb_go(nullptr);
    playBalls({Ball::Six, Ball::Four, Ball::Wide, Ball::Dot, Ball::Two, Ball::Four, Ball::Six});
    if (l->m_numBalls != 6 || !GameManager::IsTournamentSaved()) return std::string("no over end");
    // Six balls and a wide have just completed the over and saved. The snapshot comes before the
    // two extra balls, which are meant to be lost with the process.
    const std::string atSave = toText(snapshotOf(*l));
    playBalls({Ball::Two, Ball::Four});
    return atSave;
  }, saved));
  ASSERT_EQ(saved.rfind("score ", 0), 0u) << saved;

  // Second run: resumes that save, plays two balls and saves in mid-over, then dies at once,
  // before the frame that made the save has ended.
  std::string second;
  ASSERT_TRUE(runKilledChild(dir, [this, &saved] {
    useAssetPack();
    GameLayer_Cric* l = resumeTournament();
    if (!l || !l->m_matchResumed) return std::string("not resumed");
    // The message lacks the "score " prefix, so the parent's check fails and prints the innings
    // that was actually resumed.
    if (toText(snapshotOf(*l)) != saved) return "resumed as " + toText(snapshotOf(*l));
    playBalls({Ball::Three, Ball::Six});
    // Called directly because a three and a six reach neither an over end nor a wicket, so nothing
    // else would save here.
    l->saveVariables();
    return toText(snapshotOf(*l));
  }, second));
  ASSERT_EQ(second.rfind("score ", 0), 0u) << second;
  // Rules out that the second run merely reported the first save again.
  EXPECT_NE(second, saved);

  // Third run, here: the second save is whole on disk.
  engine::Director::shared().reset();
  // The parent clears its own state as the children did, then opens the directory they wrote to.
  GameManager::purgeSharedGameManager();
  engine::Store::shared().setLocation(dir);
  useAssetPack();
  GameLayer_Cric* l = resumeTournament();
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(l->m_matchResumed);
  EXPECT_EQ(toText(snapshotOf(*l)), second);
  EXPECT_EQ(l->cindex_batsman, 8);
  EXPECT_EQ(l->cindex_bowler, 12);
  // The first save was made at an over end with the slots cleared, so the three went into slot 0
  // and the six into slot 1.
  EXPECT_EQ(l->ballScoreText(1), "6");
}

}  // namespace
