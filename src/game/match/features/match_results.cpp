/*
 * Settles a finished match: works out points and coins from the innings figures, writes high
 * scores, records and analytics through the GameManager, and returns a MatchResult with the
 * heading, message and rows to show. settleMatchWon handles a reached target; settleMatchOver
 * handles the other endings and picks its case from the play type and challenge turn. Both have
 * lasting effects such as payments and record counts, so settling the same match twice would apply
 * them twice.
 */
#include "game/match/features/match_results.h"

#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/match_codes.h"
#include "game/text_format.h"

namespace {

// Holds i within 0..n-1: for n = 3, -1 gives 0 and 7 gives 2.
int clampIndex(int i, int n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }

constexpr int kOverLabels[3] = {10, 20, 50};
// Three rows of three: the row is the difficulty, the column the overs choice in the order of
// kOverLabels.
constexpr int kQuickPlayWinValues[9] = {100, 200, 500, 200, 400, 800, 400, 800, 1200};
constexpr const char* kLevelNames[3] = {"EASY_%d_OVERS", "MEDIUM_%d_OVERS", "HARD_%d_OVERS"};

const engine::Color3B kOrange{255, 127, 0};
const engine::Color3B kGold{255, 168, 0};

const char* kConnectionIssue = "Connection issue\nUnble to submit your score";

std::string scoreText(const InningsFigures& f) { return formatText("%d/%d", f.curScore, f.wicket); }

}  // namespace

namespace results {

// Runs per ball. No balls bowled gives 0, which keeps the division out of strikeRate and points as
// well.
float ratio(int runs, int balls) {
  if (balls == 0) return 0.0f;
  return static_cast<float>(runs) / static_cast<float>(balls);
}

float strikeRate(int runs, int balls) { return ratio(runs, balls) * 100.0f; }

// Scoring rate times the sum of runs, bonuses and daily bonus, cut to a whole number. For 120 runs
// off 60 balls with 30 and 50 in bonuses: 2.0 * 200 = 400.
int points(const InningsFigures& f, int dailyBonus) {
  const float r = ratio(f.curScore, f.numBalls);
  return static_cast<int>(r * static_cast<float>(f.curScore + f.bonusSum + dailyBonus));
}

// The target is one more than the score to beat, so with a target of 151 a tie is exactly 150.
bool isTie(const InningsFigures& f) { return f.curScore == f.target - 1; }

std::string levelName(int difficulty, int oversChoice) {
  // The settings come from the mode screen; an out-of-range value must not read past the
  // tables, so it is held to the nearest entry.
  return formatText(kLevelNames[clampIndex(difficulty, 3)], kOverLabels[clampIndex(oversChoice, 3)]);
}

// Difficulty 1 with overs choice 2 reads entry 1 * 3 + 2 = 5, which is 800. Both inputs are
// clamped first, so the index stays within 0..8.
int quickPlayWinValue(int difficulty, int oversChoice) {
  return kQuickPlayWinValues[clampIndex(difficulty, 3) * 3 + clampIndex(oversChoice, 3)];
}

// Pays the winner and builds the result. The reward row is filled by whichever branch applies and
// added last, so it stands below the three common rows.
MatchResult settleMatchWon(GameManager& gm, const InningsFigures& f, engine::Node* coinNode) {
  MatchResult r;
  r.messageColor = kGold;
  r.messageDesignSize = 30;
  r.rows.push_back({"Target Runs", formatText("%d", gm.targetRuns)});
  r.rows.push_back({"Current Score", scoreText(f)});
  // Six balls make an over, and the part after the dot is balls, not a decimal: 50 balls of a
  // possible 120 read "8.2(20)".
  r.rows.push_back(
      {"Over(s)", formatText("%d.%d(%d)", f.numBalls / 6, f.numBalls % 6, f.maxBalls / 6)});
  ResultRow reward{"", "", true};

  if (gm.isChallengeWithFriend) {
    if (gm.challengeTurn == 1) {
      r.message = formatText("Vs %s", gm.getStringForKey(keys::FRND2_CH_DATA_NAME).c_str());
      gm._decideChallengeResult(f.curScore);
      int coins = gm.getIntegerForKey(keys::FRND2_CH_DATA_WIN_REWARD);
      // A stored reward that is missing or not positive still pays 100.
      if (coins <= 0) coins = 100;
      reward.value = formatText("%d", coins);
      gm.updateMyVuduDaravBy(coinNode, coins);
      r.coinsPaid = coins;
      gm._FlurryWithEventParam("_ECONOMY", "_EARN", formatText("FR_CH_P2_WIN_%d", coins));
      gm._FlurryWithEventParam("PLAY_RES", "FRND_CH_RES", "PASSED");
    } else {
      // The first turn's target cannot be reached; should it be, nothing is paid.
      reward.value = "0";
    }
    gm._flurryLogEvent("LEVEL_PASSED_FRND_PLAY2");
    reward.caption = "Rewards";
  } else {
    const float sr = strikeRate(f.curScore, f.numBalls);
    // Two coins per point of strike rate: 120 runs off 60 balls is a rate of 200 and pays 400.
    const int coins = f.numBalls == 0 ? 0 : static_cast<int>(sr + sr);
    gm.updateMyVuduDaravBy(coinNode, coins);
    r.coinsPaid = coins;
    gm._FlurryWithEventParam("_ECONOMY", "_EARN",
                             formatText("QP_WIN_%d", quickPlayWinValue(gm.difficulty, gm.oversChoice)));
    r.points = points(f, gm.getIntegerForKey(keys::GDS_DAILY_BONUS));
    r.message = formatText("Total Points: %d", r.points);
    // Only a strictly better total replaces the stored best.
    if (r.points > gm.getIntegerForKey(keys::GDS_HIGHSCORE_QUICK_PLAY))
      gm.setIntegerForKey(keys::GDS_HIGHSCORE_QUICK_PLAY.name, r.points);
    gm._flurryLogEvent("LEVEL_PASSED_QUICKPLAY");
    gm._FlurryWithEventParam("PLAY_RES", "QP_RES", "PASSED");
    gm._FlurryWithEventParam("PLAY_RES", "QP_PASSED", levelName(gm.difficulty, gm.oversChoice));
    // Read after the payment, so the total shown includes the coins just won.
    reward.value = formatText("%d", gm.getMyVuduDarav());
    reward.caption = "Total VuduDarav";
    r.showNewGame = true;
  }
  r.rows.push_back(reward);
  r.heading = "lbl_you_win.png";
  gm.updateMatchRecords(MR_MATCHES_WON, 1);
  return r;
}

// The order of the cases matters: play type 1 is tested first and wins over the challenge flags,
// then the challenger's first turn, then the second turn, and what remains is quick play. No coins
// are paid on any of these paths.
MatchResult settleMatchOver(GameManager& gm, const InningsFigures& f) {
  MatchResult r;
  r.messageColor = kOrange;
  const float sr = strikeRate(f.curScore, f.numBalls);

  if (gm.playType == 1) {
    r.heading = "lbl_well_played.png";
    r.headingBackdrop = "bg_celeb.png";
    const int daily = gm.getIntegerForKey(keys::GDS_DAILY_BONUS);
    r.points = points(f, daily);
    r.message = formatText("You scored\n%d points", r.points);
    r.messageDesignSize = 30;
    r.messageColor = kGold;
    r.rows.push_back({"Runs", scoreText(f)});
    r.rows.push_back({"Over(s)", formatText("%d.%d", f.numBalls / 6, f.numBalls % 6)});
    r.rows.push_back({"Strike Rate", formatText("%.2f", sr)});
    if (r.points > gm.getIntegerForKey(keys::GDS_HIGHSCORE_TOURNAMENT))
      gm.setIntegerForKey(keys::GDS_HIGHSCORE_TOURNAMENT.name, r.points);
    gm._flurryLogEvent(r.points <= 18000 ? "LEVEL_PASSED_TOURNAMENT_POINTS_0_18000"
                                         : "LEVEL_PASSED_TOURNAMENT_POINTS_18000_PLUS");
    // The upper bounds are inclusive: a rate of exactly 350 counts in the lowest band and exactly
    // 500 in the middle one.
    if (f.numBalls == 0 || sr <= 350.0f)
      gm._flurryLogEvent("TR_SRATE_0_350");
    else if (sr <= 500.0f)
      gm._flurryLogEvent("TR_SRATE_351_500");
    else
      gm._flurryLogEvent("TR_SRATE_500_PLUS");
    // Completed overs only; 425 balls are 70 overs and 5 balls and fall in the lowest band.
    const int overs = f.numBalls / 6;
    gm._flurryLogEvent(overs < 71 ? "TR_OVERS_0_70"
                                  : (overs < 201 ? "TR_OVERS_71_200" : "TR_OVERS_200_PLUS"));
    gm._flurryLogEvent(f.curScore < 1001 ? "TR_RUNS_0_1000"
                                         : (f.curScore < 2401 ? "TR_RUNS_1001_2400"
                                                              : "TR_RUNS_2400_PLUS"));
    // The best score is read again here, after the update above, so a new record is submitted as
    // the best too.
    gm.submitScoresToSocWrapper(1, r.points, gm.getIntegerForKey(keys::GDS_HIGHSCORE_TOURNAMENT),
                                f.curScore, f.numBalls, f.bonusSum, daily, f.minutsTaken, f.wicket,
                                f.errorCount);
    r.showNewGame = true;
  } else if (gm.isChallengeWithFriend && gm.challengeTurn == 0) {
    // Checked once and kept, so the message, the heading and the passing of the turn agree.
    // Offline the turn is not passed and no heading is set.
    const bool online = gm._checkNetworkWithMsg(false);
    r.messageDesignSize = 18;
    if (online) {
      r.message = formatText(
          "It is %s's turn now,\nYou will be notified about the match result post his turn",
          gm.getStringForKey(keys::FRND_CH_DATA_NAME).c_str());
      r.heading = "lbl_well_played.png";
    } else {
      r.message = kConnectionIssue;
    }
    r.rows.push_back({"Runs", scoreText(f)});
    r.rows.push_back({"Balls", formatText("%d", f.numBalls)});
    r.rows.push_back({"Strike Rate", formatText("%.2f", sr)});
    if (online) {
      gm._passTurnToFriend(f.curScore);
      gm._flurryLogEvent("FRND_PASS_TURN");
    }
  } else if (gm.isChallengeWithFriend) {
    const bool online = gm._checkNetworkWithMsg(false);
    // The challenge is decided only when online; offline the player sees the connection message in
    // place of a verdict.
    if (online) gm._decideChallengeResult(f.curScore);
    const int margin = gm.targetRuns - f.curScore;
    r.messageDesignSize = 18;
    // Default text for a loss, replaced below when offline or tied. The margin counts to the
    // target itself: a target of 151 and a score of 140 give 11.
    r.message = formatText("You lost by %d runs\nagainst %s", margin,
                       gm.getStringForKey(keys::FRND2_CH_DATA_NAME).c_str());
    if (!online) {
      r.message = kConnectionIssue;
    } else if (isTie(f)) {
      r.heading = "lbl_tie.png";
      gm._flurryLogEvent("LEVEL_TIED_FRND_PLAY2");
      gm._FlurryWithEventParam("PLAY_RES", "FRND_CH_RES", "TIED");
      r.message = "Well played.";
    } else {
      r.heading = "lbl_you_lost.png";
      gm._flurryLogEvent("LEVEL_FAILED_FRND_PLAY2");
      gm._FlurryWithEventParam("PLAY_RES", "FRND_CH_RES", "FAILED");
    }
    r.rows.push_back({"Runs", scoreText(f)});
    r.rows.push_back({"Balls", formatText("%d", f.numBalls)});
    r.rows.push_back({"Target runs", formatText("%d", gm.targetRuns)});
  } else {
    const std::string level = levelName(gm.difficulty, gm.oversChoice);
    // A quick-play tie has its own heading and message, but PLAY_RES still logs it as FAILED; the
    // QP_TIED event tells it apart.
    if (isTie(f)) {
      r.heading = "lbl_tie.png";
      gm._flurryLogEvent("LEVEL_TIED_QUICKPLAY");
      gm._FlurryWithEventParam("PLAY_RES", "QP_RES", "FAILED");
      gm._FlurryWithEventParam("PLAY_RES", "QP_TIED", level);
      r.message = "Well played.";
    } else {
      r.heading = "lbl_you_lost.png";
      gm._flurryLogEvent("LEVEL_FAILED_QUICKPLAY");
      gm._FlurryWithEventParam("PLAY_RES", "QP_RES", "FAILED");
      gm._FlurryWithEventParam("PLAY_RES", "QP_FAILED", level);
      r.message = formatText("You lost by %d run(s)", gm.targetRuns - f.curScore);
    }
    r.messageDesignSize = 30;
    r.rows.push_back({"Target Runs", formatText("%d", gm.targetRuns)});
    r.rows.push_back({"Current Score", scoreText(f)});
    r.rows.push_back(
        {"Over(s)", formatText("%d.%d(%d)", f.numBalls / 6, f.numBalls % 6, f.maxBalls / 6)});
  }
  // Reached by every branch, so ties, tournament innings and a challenger's first turn count as
  // not won too.
  gm.updateMatchRecords(MR_MATCHES_NOT_WON, 1);
  return r;
}

}  // namespace results
