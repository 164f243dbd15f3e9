// Match results: the settlement of an innings when the match flow opens a result screen.
// Pays VuduDarav, computes points, keeps the high scores, hands versus results and
// tournament scores to the host, logs the result events and chooses every text of the
// win screen (message screen 3) and of the innings-over screen (message screen 4).
//
// The settlement works on plain numbers (InningsFigures) so it runs and is tested without
// a scene; the match layer gathers the figures, calls settle*, then lays the returned
// texts out on the screen.
//
// Owns nothing: value types and free functions. Depends on GameManager (store, coins, match
// records, analytics and host wrappers) and engine/types.h (colours); never on nodes beyond
// passing the coin-toast node through.
#pragma once

#include <string>
#include <vector>

#include "engine/types.h"

namespace engine {
class Node;
}
class GameManager;

/// The innings numbers a result is settled from (read when the screen is built).
struct InningsFigures {
  int curScore = 0;     // m_curScore: team runs
  int numBalls = 0;     // m_numBalls: legal balls bowled
  int wicket = 0;       // m_wicket: wickets fallen
  int target = 0;       // m_target: runs to reach (equal to targetRuns)
  int maxBalls = 0;     // m_maxBalls: balls of the innings
  int minutsTaken = 0;  // m_minutsTaken: tournament minutes
  int errorCount = 0;   // errorCount
  int bonusSum = 0;     // sum of bonusRuns over the five batsmen
};

/// One data row of a result screen: the value box and its caption.
struct ResultRow {
  std::string caption;
  std::string value;
  /// The coin picture stands beside the value.
  bool coins = false;
  friend bool operator==(const ResultRow&, const ResultRow&) = default;
};

/// Everything a result screen shows, as settled.
struct MatchResult {
  /// Heading picture ("lbl_you_win.png", "lbl_tie.png", ...); empty: none.
  std::string heading;
  /// The celebration picture behind the heading (tournament end only); empty: none.
  std::string headingBackdrop;
  /// Screen 3: the result line under the card. Screen 4: the message text.
  std::string message;
  /// Message size in design points before scaling (getScaledY is applied by the screen).
  float messageDesignSize = 30;
  engine::Color3B messageColor{255, 127, 0};
  std::vector<ResultRow> rows;
  /// NEW GAME is offered beside MENU; otherwise MENU stands alone in the centre.
  bool showNewGame = false;
  /// VuduDarav paid by this result.
  int coinsPaid = 0;
  /// The points of the innings (0 where the mode has none on screen).
  int points = 0;
};

namespace results {

/// Runs per ball, 0 when no ball was bowled.
float ratio(int runs, int balls);
/// Runs per hundred balls, 0 when no ball was bowled.
float strikeRate(int runs, int balls);
/// truncation of ratio x (runs + bonus sum + daily bonus).
int points(const InningsFigures& f, int dailyBonus);
/// The score is one run short of the target.
bool isTie(const InningsFigures& f);
/// "EASY_%d_OVERS", "MEDIUM_%d_OVERS" or "HARD_%d_OVERS" with the over label (10, 20, 50).
std::string levelName(int difficulty, int oversChoice);
/// The quick-play win table value of difficulty x 3 + oversChoice.
int quickPlayWinValue(int difficulty, int oversChoice);

/// Settles a won innings (quick play or the versus chase) for screen 3: pays the coins
/// (their toast goes on `coinNode`: not retained, null for none), keeps the quick-play high
/// score, tells the host, logs the events and counts match record 3.
MatchResult settleMatchWon(GameManager& gm, const InningsFigures& f, engine::Node* coinNode);
/// Settles an innings that is over without a win for screen 4: tournament end, versus
/// turn passed, versus chase lost or tied, quick play lost or tied. Pays nothing; counts
/// match record 4.
MatchResult settleMatchOver(GameManager& gm, const InningsFigures& f);

}  // namespace results
