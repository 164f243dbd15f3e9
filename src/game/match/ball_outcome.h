// What one delivery came to, as a plain value. The hit (HitBall), the ball going past the bat
// (ballPassed: blocked, missed or wide) and the bowled test (checkBowled) each settle it; the
// run scoring (UpdateRunsBy), the over count (UpdateOver) and the indicator (updateScore) take
// it from there. Nothing downstream looks at sprites or flags to learn how the ball ended.
//
// Owns nothing. Depends on nothing.
#pragma once

/// The end of one delivery.
struct BallOutcome {
  enum class Kind : unsigned char {
    /// Still in play, or nothing was bowled.
    None,
    /// Hit for `runs` (2, 3, 4 or 6; as hit, before any multiplier).
    Hit,
    /// Blocked back by the bat: no run.
    Blocked,
    /// Past the bat to the keeper: no run.
    Missed,
    /// Past the bat too wide: one extra, not a ball of the over.
    Wide,
    /// Bowled: the batsman is out.
    Bowled,
  };

  Kind kind = Kind::None;
  /// Runs hit; 0 for every kind but Hit.
  int runs = 0;

  static constexpr BallOutcome hit(int runs) { return {Kind::Hit, runs}; }
  static constexpr BallOutcome blocked() { return {Kind::Blocked, 0}; }
  static constexpr BallOutcome missed() { return {Kind::Missed, 0}; }
  static constexpr BallOutcome wide() { return {Kind::Wide, 0}; }
  static constexpr BallOutcome bowled() { return {Kind::Bowled, 0}; }

  constexpr bool isWide() const { return kind == Kind::Wide; }
  constexpr bool isWicket() const { return kind == Kind::Bowled; }
  /// A four or a six.
  constexpr bool isBoundary() const { return kind == Kind::Hit && (runs == 4 || runs == 6); }

  friend constexpr bool operator==(const BallOutcome&, const BallOutcome&) = default;
};
