/*
 * Turns random draws into a challenge record, then counts events of the innings down from it until
 * the standing reads won or lost. drawChallenge fills the record, countRuns and countBall change
 * it in place, and standing reads the remainders without altering them. The target and balls as
 * offered are never reduced, so description still names the original challenge after it has ended.
 */
#include "game/match/features/mini_challenge.h"

#include <algorithm>

#include "game/text_format.h"

namespace minichallenge {

namespace {

const char* const kCheers[5] = {"Congratulations!", "Well done!", "Great job!", "Bravo!", "Well played!"};

// The first counted event only starts the record, the second turns the panel white; counting
// starts with the third.
constexpr int kWhiteAt = 2;

}  // namespace

int drawGap(const Draw& draw) { return static_cast<int>(draw() % 30u) + 6; }

MiniChallenge drawChallenge(const Draw& draw) {
  MiniChallenge c;
  // The type must be drawn before the level, as it picks the table. Draws 4, 7, 12 give type 1
  // (sixes), drop level 7, then take 12 % 5 = 2: 10 sixes in 50 balls for 75.
  c.type = static_cast<int>(draw() % 3u);
  int level = static_cast<int>(draw() % 10u);
  Level row{};
  switch (c.type) {
    case kSixes:
      // The sixes table is shorter: its level comes from a draw of its own.
      level = static_cast<int>(draw() % 5u);
      row = kSixesLevels[level];
      break;
    case kBoundaries: row = kBoundaryLevels[level]; break;
    default: row = kRunsLevels[level]; break;
  }
  c.target = c.targetLeft = row.target;
  c.balls = c.ballsLeft = row.balls;
  c.reward = (level + 1) * kRewardPerLevel;
  c.progress = 0;
  return c;
}

bool offerDue(const OfferCheck& c) {
  if (c.versus || c.playType != 1 || c.challengeActive || c.alertShown || c.runsAddOnOn) return false;
  return c.numBalls - c.baseBalls >= c.gap;
}

Count countRuns(MiniChallenge& c, int runs, int credited) {
  // countBall raises this same counter, so a delivery reported to both functions uses up two
  // events.
  ++c.progress;
  if (c.progress < kWhiteAt) return Count::Waiting;
  if (c.progress == kWhiteAt) return Count::StartsCounting;
  switch (c.type) {
    // May fall below zero: 3 left less 6 credited leaves -3, which standing clamps to 0 and reads
    // as won.
    case kRuns: c.targetLeft -= credited; break;
    case kSixes:
      if (runs == 6) --c.targetLeft;
      break;
    case kBoundaries:
      if (runs == 4 || runs == 6) --c.targetLeft;
      break;
    default: break;
  }
  return Count::Counted;
}

Count countBall(MiniChallenge& c) {
  ++c.progress;
  if (c.progress < kWhiteAt) return Count::Waiting;
  if (c.progress == kWhiteAt) return Count::StartsCounting;
  --c.ballsLeft;
  return Count::Counted;
}

Standing standing(const MiniChallenge& c) {
  Standing s;
  s.targetLeft = std::max(c.targetLeft, 0);
  s.ballsLeft = std::max(c.ballsLeft, 0);
  if (s.targetLeft == 0)
    s.outcome = Outcome::Won;
  else if (s.ballsLeft == 0)
    s.outcome = Outcome::Lost;
  return s;
}

const char* panelCaption(int type) {
  switch (type) {
    case kSixes: return "6s";
    case kBoundaries: return "4|6 s";
    default: return "Runs";
  }
}

const char* targetCaption(int type) {
  switch (type) {
    case kSixes: return "Target sixes";
    case kBoundaries: return "Target fours/sixes";
    default: return "Target runs";
  }
}

std::string description(const MiniChallenge& c) {
  switch (c.type) {
    case kSixes: return formatText("%d_6s_IN_%d_BALLS", c.target, c.balls);
    case kBoundaries: return formatText("%d_46s_IN_%d_BALLS", c.target, c.balls);
    default: return formatText("%d_RUNS_IN_%d_BALLS", c.target, c.balls);
  }
}

std::string passedText(uint32_t draw) {
  return formatText("%s\n\nYou won the challenge.", kCheers[draw % 5u]);
}

std::string failedText(uint32_t draw) {
  return formatText("%s\n\nYou lost the challenge\n\n Better luck next time.", draw % 2u == 0 ? "Oops" : "Sorry");
}

}  // namespace minichallenge
