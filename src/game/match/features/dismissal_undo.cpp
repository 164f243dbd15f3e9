/*
 * Takes a wicket ball back out of the innings numbers in two steps: planFor derives from the ball
 * count what has to be reversed, and apply writes it to the MatchCore. The plan must be made
 * before apply runs, because apply lowers the very count it is derived from.
 */
#include "game/match/features/dismissal_undo.h"

#include <algorithm>

namespace undo {

namespace {
constexpr int kBandRuns[5] = {100, 500, 1000, 2000, 5000};
}  // namespace

Plan planFor(int ballsWithWicket, Source source) {
  Plan p;
  const int balls = std::max(ballsWithWicket, 1);
  p.ballsAfter = balls - 1;
  // With a count of 12, ballsAfter is 11, the slot is 5 and an over had ended; with 7 it is 6,
  // slot 0, and the previous over was already closed.
  p.slot = p.ballsAfter % 6;
  p.ballHadEndedOver = balls % 6 == 0;
  p.restoreKeptOver = source == Source::Review && p.ballHadEndedOver;
  p.previousOverAlreadyEnded = p.ballsAfter > 0 && p.ballsAfter % 6 == 0;
  return p;
}

std::array<bool, 5> bandsPassed(int runs) {
  std::array<bool, 5> passed{};
  for (int b = 0; b < 5; ++b) passed[b] = runs >= kBandRuns[b];
  return passed;
}

std::array<std::string, 6> apply(MatchCore& core, const Plan& plan, std::array<std::string, 6> shown) {
  if (plan.restoreKeptOver) {
    for (int i = 0; i < 6; ++i) {
      core.runs_for_ball[i] = core.m_prevRunsForBall[i];
      core.boundries_on_ball[i] = core.m_prevBoundries[i];
      shown[i] = core.m_prevBallText[i];
    }
  }
  core.m_numBalls = plan.ballsAfter;
  core.m_wicket = std::max(core.m_wicket - 1, 0);
  // The lowered wicket count is the dismissed batsman's index.
  if (core.m_wicket <= 4) {
    PlayScoreData& bat = core.myPlayScoreData[core.m_wicket];
    bat.total_balls = std::max(bat.total_balls - 1, 0);
    const std::array<bool, 5> bands = bandsPassed(bat.total_runs);
    bool* const flags[5] = {&core.is100Done, &core.is500Done, &core.is1000Done, &core.is2000Done,
                            &core.is5000Done};
    for (int b = 0; b < 5; ++b) *flags[b] = bands[b];
  }
  // Written after the restore, which would otherwise overwrite it.
  shown[plan.slot] = "NB";
  return shown;
}

}  // namespace undo
