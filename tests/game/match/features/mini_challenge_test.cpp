// The mini challenge's rules on plain values: the draw from the tables, when an offer is due,
// how runs and balls count (the first two events only start it), the result, and the texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/match/features/mini_challenge.h"
#include "game/match/features/scripted_draws.h"

namespace mc = minichallenge;

namespace {

using Script = testsupport::ScriptedDraws;

// The first draw modulo 3 picks the type; the last draw picks the table row, modulo 10 for runs
// and modulo 5 for sixes. Traced with {4, 0, 9}: 4 mod 3 = 1 means sixes, the 0 is dropped, and 9
// mod 5 = 4 gives 20 sixes in 80 balls for a reward of 125.
TEST(MiniChallengeRules, DrawnFromTheTables) {
  const struct {
    std::vector<uint32_t> draws;
    int type, target, balls, reward, taken;
  } cases[] = {
      {{0, 0}, 0, 20, 10, 25, 2},
      {{3, 19}, 0, 500, 125, 250, 2},      // 19 mod 10 = 9: the last runs row
      {{6, 4}, 0, 200, 60, 125, 2},
      {{1, 9, 0}, 1, 2, 10, 25, 3},        // sixes: the first level draw is thrown away
      {{4, 0, 9}, 1, 20, 80, 125, 3},      // 9 mod 5 = 4: the last sixes row
      {{1, 3, 7}, 1, 10, 50, 75, 3},
      {{2, 8}, 2, 80, 105, 225, 2},
      {{5, 9}, 2, 95, 120, 250, 2},
      {{2, 0}, 2, 3, 10, 25, 2},
  };
  for (const auto& c : cases) {
    // The script hands out the listed numbers in order in place of a random source, so the result
    // of a case is fixed.
    Script s{{c.draws.begin(), c.draws.end()}};
    const MiniChallenge ch = mc::drawChallenge(s.draw());
    EXPECT_EQ(ch.type, c.type) << c.draws[0] << "," << c.draws[1];
    EXPECT_EQ(ch.target, c.target) << c.draws[0] << "," << c.draws[1];
    EXPECT_EQ(ch.targetLeft, c.target);
    EXPECT_EQ(ch.balls, c.balls) << c.draws[0] << "," << c.draws[1];
    EXPECT_EQ(ch.ballsLeft, c.balls);
    EXPECT_EQ(ch.reward, c.reward) << c.draws[0] << "," << c.draws[1];
    EXPECT_EQ(ch.progress, 0);
    // Pins how many numbers were consumed, not just the result: sixes must take three although the
    // middle one has no effect, the other types two.
    EXPECT_EQ(s.taken, c.taken);
  }
}

// The gap is the draw modulo 30 plus 6. The largest draw leaves 15, so its gap is 21; taken as a
// signed -1 it would give 5, below the lowest gap allowed.
TEST(MiniChallengeRules, GapsRunFromSixToThirtyFive) {
  const struct {
    uint32_t draw;
    int gap;
  } cases[] = {{0, 6}, {29, 35}, {30, 6}, {0xFFFFFFFFu, 0xFFFFFFFFu % 30 + 6}};
  for (const auto& c : cases) {
    Script s{{c.draw}};
    EXPECT_EQ(mc::drawGap(s.draw()), c.gap) << c.draw;
  }
}

TEST(MiniChallengeRules, WhenAnOfferIsDue) {
  // The base case sits exactly on the limit: 20 balls now minus 10 at the start is the gap of 10.
  // The table then changes one field at a time, so a failing case names the one condition that
  // broke.
  mc::OfferCheck base;
  base.playType = 1;
  base.numBalls = 20;
  base.baseBalls = 10;
  base.gap = 10;
  const struct {
    const char* why;
    void (*change)(mc::OfferCheck&);
    bool due;
  } cases[] = {
      {"a tournament with the gap gone by", [](mc::OfferCheck&) {}, true},
      {"one ball short", [](mc::OfferCheck& c) { c.numBalls = 19; }, false},
      {"well past the gap (a resumed innings)", [](mc::OfferCheck& c) { c.numBalls = 300; }, true},
      {"quick play", [](mc::OfferCheck& c) { c.playType = 0; }, false},
      {"versus", [](mc::OfferCheck& c) { c.versus = true; }, false},
      {"a challenge runs", [](mc::OfferCheck& c) { c.challengeActive = true; }, false},
      {"the alert is up already", [](mc::OfferCheck& c) { c.alertShown = true; }, false},
      {"the 1.5X add-on is on", [](mc::OfferCheck& c) { c.runsAddOnOn = true; }, false},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps one case's change out of the next.
    mc::OfferCheck check = base;
    c.change(check);
    EXPECT_EQ(mc::offerDue(check), c.due) << c.why;
  }
}

/// A hit ball as the match flow feeds it: the runs step, then the ball step (unless the runs
/// already ended it).
mc::Outcome hit(MiniChallenge& c, int runs, int credited = -1) {
  // A negative credit means the score received just what was hit; a 1.5x case passes its own
  // figure.
  if (credited < 0) credited = runs;
  if (mc::countRuns(c, runs, credited) == mc::Count::Counted) {
    const mc::Standing s = mc::standing(c);
    // Returning here skips the ball step, so a hit that reaches the target wins without using up
    // its ball.
    if (s.outcome != mc::Outcome::Running) return s.outcome;
  }
  if (mc::countBall(c) == mc::Count::Counted) return mc::standing(c).outcome;
  return mc::Outcome::Running;
}
// A ball without runs is one event where a hit is two, which is why two dots are needed to start a
// challenge but one hit is enough.
mc::Outcome dot(MiniChallenge& c) {
  if (mc::countBall(c) == mc::Count::Counted) return mc::standing(c).outcome;
  return mc::Outcome::Running;
}

// Both "left" fields start full and progress keeps its default, so the challenge is still waiting
// for its two starting events.
MiniChallenge challenge(int type, int target, int balls) {
  MiniChallenge c;
  c.type = type;
  c.target = c.targetLeft = target;
  c.balls = c.ballsLeft = balls;
  c.reward = 25;
  return c;
}

// The six of the starting hit is lost to the player: its runs step returns Waiting and its ball
// step StartsCounting, with 20 and 10 untouched. The same six again takes the target to 14 and the
// balls to 9.
TEST(MiniChallengeRules, TheFirstTwoEventsOnlyStartIt) {
  MiniChallenge c = challenge(mc::kRuns, 20, 10);
  EXPECT_EQ(mc::countRuns(c, 6, 6), mc::Count::Waiting);
  EXPECT_EQ(mc::countBall(c), mc::Count::StartsCounting);
  EXPECT_EQ(c.targetLeft, 20);
  EXPECT_EQ(c.ballsLeft, 10);
  EXPECT_EQ(mc::countRuns(c, 6, 6), mc::Count::Counted);
  EXPECT_EQ(c.targetLeft, 14);
  EXPECT_EQ(mc::countBall(c), mc::Count::Counted);
  EXPECT_EQ(c.ballsLeft, 9);
}

TEST(MiniChallengeRules, WonOnTheTenthCountedBall) {
  // 20 runs in 10 balls: two dots start it, nine counted balls make 14, the tenth decides.
  const struct {
    int lastRuns;
    mc::Outcome outcome;
  } cases[] = {{6, mc::Outcome::Won}, {4, mc::Outcome::Lost}, {0, mc::Outcome::Lost}};
  for (const auto& c : cases) {
    MiniChallenge ch = challenge(mc::kRuns, 20, 10);
    ASSERT_EQ(dot(ch), mc::Outcome::Running);
    ASSERT_EQ(dot(ch), mc::Outcome::Running);
    const int nine[9] = {2, 2, 2, 2, 2, 2, 2, 0, 0};
    // The seven twos take 14 off the target and the two dots use balls only. Zeros must go through
    // dot(), because hit() would feed a runs step that a dot ball does not have.
    for (int r : nine) ASSERT_EQ(r ? hit(ch, r) : dot(ch), mc::Outcome::Running);
    ASSERT_EQ(ch.ballsLeft, 1);
    ASSERT_EQ(ch.targetLeft, 6);
    // A six brings the 6 still needed to 0 in the runs step and wins; a four leaves 2, and the
    // ball step then takes the last ball and loses.
    EXPECT_EQ(c.lastRuns ? hit(ch, c.lastRuns) : dot(ch), c.outcome) << c.lastRuns;
  }
}

TEST(MiniChallengeRules, CountingByType) {
  const struct {
    const char* why;
    int type;
    // The first figure is what was hit, the second what the score received. Runs challenges
    // subtract the credit (20 - 9 = 11), while sixes and boundaries look at the hit itself and
    // subtract one.
    int runs, credited;
    int targetLeftAfter;
  } cases[] = {
      {"runs count what is credited (1.5x: a six is 9)", mc::kRuns, 6, 9, 11},
      {"runs count a two", mc::kRuns, 2, 2, 18},
      {"sixes: a six counts once even when worth 9", mc::kSixes, 6, 9, 19},
      {"sixes: a four (worth 6 under 1.5x) is no six", mc::kSixes, 4, 6, 20},
      {"boundaries: a four", mc::kBoundaries, 4, 6, 19},
      {"boundaries: a six", mc::kBoundaries, 6, 9, 19},
      {"boundaries: a three is none", mc::kBoundaries, 3, 4, 20},
  };
  for (const auto& c : cases) {
    MiniChallenge ch = challenge(c.type, 20, 30);
    ch.progress = 2;  // counting
    EXPECT_EQ(mc::countRuns(ch, c.runs, c.credited), mc::Count::Counted) << c.why;
    EXPECT_EQ(ch.targetLeft, c.targetLeftAfter) << c.why;
  }
}

TEST(MiniChallengeRules, Standings) {
  const struct {
    int targetLeft, ballsLeft;
    int shownTarget, shownBalls;
    mc::Outcome outcome;
  } cases[] = {
      {5, 3, 5, 3, mc::Outcome::Running},
      {0, 3, 0, 3, mc::Outcome::Won},
      {0, 0, 0, 0, mc::Outcome::Won},   // both on the same event: a win
      {-4, 2, 0, 2, mc::Outcome::Won},  // a six when two were needed shows 0
      {3, 0, 3, 0, mc::Outcome::Lost},
      {3, -1, 3, 0, mc::Outcome::Lost},
  };
  for (const auto& c : cases) {
    MiniChallenge ch = challenge(mc::kRuns, 20, 10);
    // The counters are set directly to reach states such as -4 or -1. The standing clamps both to
    // 0 for display and looks at the target before the balls, so 0 and 0 is a win.
    ch.targetLeft = c.targetLeft;
    ch.ballsLeft = c.ballsLeft;
    const mc::Standing s = mc::standing(ch);
    EXPECT_EQ(s.targetLeft, c.shownTarget) << c.targetLeft << "/" << c.ballsLeft;
    EXPECT_EQ(s.ballsLeft, c.shownBalls) << c.targetLeft << "/" << c.ballsLeft;
    EXPECT_EQ(s.outcome, c.outcome) << c.targetLeft << "/" << c.ballsLeft;
  }
}

TEST(MiniChallengeRules, Texts) {
  const struct {
    int type;
    const char* panel;
    const char* target;
    const char* description;
  } cases[] = {
      {mc::kRuns, "Runs", "Target runs", "50_RUNS_IN_20_BALLS"},
      {mc::kSixes, "6s", "Target sixes", "50_6s_IN_20_BALLS"},
      {mc::kBoundaries, "4|6 s", "Target fours/sixes", "50_46s_IN_20_BALLS"},
  };
  for (const auto& c : cases) {
    MiniChallenge ch = challenge(c.type, 50, 20);
    ch.targetLeft = 3;  // the description is of the challenge as offered
    // The captions are compared by their characters, since EXPECT_EQ on two char pointers would
    // compare addresses.
    EXPECT_STREQ(mc::panelCaption(c.type), c.panel);
    EXPECT_STREQ(mc::targetCaption(c.type), c.target);
    EXPECT_EQ(mc::description(ch), c.description);
  }
  const char* cheers[5] = {"Congratulations!", "Well done!", "Great job!", "Bravo!", "Well played!"};
  // Ten draws go round the five cheers twice, which proves the modulo: draw 7 gives index 2,
  // "Great job!".
  for (uint32_t d = 0; d < 10; ++d)
    EXPECT_EQ(mc::passedText(d), std::string(cheers[d % 5]) + "\n\nYou won the challenge.") << d;
  EXPECT_EQ(mc::failedText(4), "Oops\n\nYou lost the challenge\n\n Better luck next time.");
  EXPECT_EQ(mc::failedText(7), "Sorry\n\nYou lost the challenge\n\n Better luck next time.");
}

}  // namespace
