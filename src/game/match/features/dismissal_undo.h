// Undoing a dismissal: the ball that took the wicket is turned into a no-ball and the batsman
// stays. Both the review's NOT OUT and the extra wicket do it; this unit holds what that does
// to the innings numbers, so it is the same for both and runs without a scene.
//
// By the time a dismissal can be undone the wicket flow has counted the ball (one ball more,
// the batsman's ball, a completed over in the records, the end-of-over checks on a sixth
// ball), reset the run bands for the next batsman and, when the wicket ended an over with
// wickets left, put that over's indicator aside and cleared it. The undo gives back what the
// ball took; what the layer still does itself (the no-ball's extra run, the labels, the save,
// the figures on screen) it reads from the Plan.
//
// Owns nothing (free functions over MatchCore's numbers). Depends on match/match_core.h.
#pragma once

#include <array>
#include <string>

#include "game/match/match_core.h"

namespace undo {

/// Who undoes the dismissal.
enum class Source {
  /// A NOT OUT on review (the wicket left wickets in hand).
  Review,
  /// The extra wicket (the last wicket fell).
  ExtraWicket,
};

/// What undoing the dismissal of the ball that brought the ball count to `ballsWithWicket`
/// involves.
struct Plan {
  /// Ball count once the ball is taken back.
  int ballsAfter = 0;
  /// Indicator slot of the undone ball (0..5); it reads "NB".
  int slot = 0;
  /// The over the wicket ended was put aside (indicator cleared): it is shown again.
  bool restoreKeptOver = false;
  /// The undone ball had completed an over: the records counted that over and its end-of-over
  /// checks ran; the over now goes on and is counted when its sixth ball is bowled again.
  bool ballHadEndedOver = false;
  /// The undone ball was an over's first: the over before it has been ended already, so the
  /// next batsman's set-up must not end it a second time.
  bool previousOverAlreadyEnded = false;
};

/// The plan for `source` after a wicket that made the count `ballsWithWicket` (at least 1).
/// Only the review restores a kept over: the wicket flow keeps none for the last wicket,
/// so what lies in the copies then belongs to an older over.
Plan planFor(int ballsWithWicket, Source source);

/// The run bands (100, 500, 1000, 2000, 5000) an innings of `runs` has passed, in the order
/// of MatchCore's is100Done .. is5000Done.
std::array<bool, 5> bandsPassed(int runs);

/// Applies `plan` to the numbers: one ball and one wicket fewer, the dismissed batsman's
/// ball taken back, his run bands restored (a dismissal resets them for the next batsman),
/// and the kept over put back into the indicator entries. Returns the six indicator texts
/// to show: `shown` with the kept texts when restored, and "NB" in the undone ball's slot.
std::array<std::string, 6> apply(MatchCore& core, const Plan& plan, std::array<std::string, 6> shown);

}  // namespace undo
