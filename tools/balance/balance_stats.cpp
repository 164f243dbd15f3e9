/*
 * Turns autoplay reports into balance figures in three passes, each feeding the next. figuresOf
 * reads one report's fields, event strings and screen numbers into a RunFigures; summarise groups
 * those by preset and skill and works out rates; standouts compares the finished rows with fixed
 * thresholds and writes sentences. Nothing is kept between calls, so the preset text built in the
 * first pass is what ties the passes together: it is the grouping key in the second and is matched
 * by name in the third.
 */
#include "balance_stats.h"

#include <cctype>
#include <cmath>
#include <algorithm>
#include <cstdio>

namespace balance {

namespace {

// An event of the report: "category/key/value" (a plain event has no slash).
struct Event {
  std::string category, key, value;
};
// Cuts at the first two slashes only, so a further slash stays in the value: "a/b/c/d" gives "a",
// "b" and "c/d". Absent parts stay empty.
Event split(const std::string& text) {
  Event e;
  const std::size_t a = text.find('/');
  if (a == std::string::npos) {
    e.category = text;
    return e;
  }
  const std::size_t b = text.find('/', a + 1);
  e.category = text.substr(0, a);
  e.key = b == std::string::npos ? text.substr(a + 1) : text.substr(a + 1, b - a - 1);
  if (b != std::string::npos) e.value = text.substr(b + 1);
  return e;
}

std::string percent(double share) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f %%", share * 100);
  return buf;
}

}  // namespace

// Matches the whole string exactly; anything else, an empty result included, becomes Other and so
// stays out of the win rate.
Outcome outcomeOf(const std::string& result) {
  if (result == desktop::results::kWon) return Outcome::Won;
  if (result == desktop::results::kLost) return Outcome::Lost;
  if (result == desktop::results::kTied) return Outcome::Tied;
  return Outcome::Other;
}

// An unlisted count keeps its number, as in "wickets 4", so such presets still get separate rows.
std::string difficultyName(int wicketsAvailable) {
  switch (wicketsAvailable) {
    case 2: return "easy";
    case 3: return "medium";
    case 5: return "hard";
    default: return "wickets " + std::to_string(wicketsAvailable);
  }
}

int economyAmount(const std::string& value) {
  std::size_t end = value.size();
  std::size_t start = end;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(value[start - 1]))) --start;
  // Nine digits at most fit a 32-bit int (999999999); a longer run could make std::stoi throw, so
  // it counts as 0, as does a value with no digits at its end.
  if (start == end || end - start > 9) return 0;
  return std::stoi(value.substr(start));
}

RunFigures figuresOf(const desktop::AutoplayReport& r, int skill) {
  RunFigures f;
  f.mode = r.mode;
  f.skill = skill;
  f.seed = r.seed;
  f.result = r.result;
  f.runs = r.runs;
  f.wickets = r.wickets;
  f.balls = r.balls;
  // A versus first turn and a tournament innings play against no target (the report holds the
  // unreachable stand-in the match uses).
  f.target = (r.mode == "quick" || r.mode == "chase") ? r.target : 0;
  f.overs = r.overs;
  f.wicketsAvailable = r.wicketsAvailable;
  f.coinsBefore = r.coinsBefore;
  f.coinsAfter = r.coinsAfter;
  f.minutes = static_cast<double>(r.frames) / 60.0 / 60.0;
  f.error = r.error;
  if (r.mode == "quick") {
    // Overs and difficulty are part of the key, so quick matches with different settings are never
    // summed into one row.
    f.preset = "quick " + std::to_string(r.overs) + " overs, " + difficultyName(r.wicketsAvailable);
  } else {
    f.preset = r.mode;
  }
  bool quickPlayWin = false;
  for (const std::string& text : r.events) {
    const Event e = split(text);
    if (e.category == "_ECONOMY") {
      if (e.key == "_EARN" && e.value.rfind("QP_WIN_", 0) == 0) {
        // Only noted here: digits at the end of this value belong to a table entry's name and must
        // not be added as coins. The payout is worked out after the loop, once the other events
        // are summed.
        quickPlayWin = true;
      } else if (e.key == "_EARN") {
        f.coinsEarned += economyAmount(e.value);
      }
      if (e.key == "_SPEND") f.coinsSpent += economyAmount(e.value);
    } else if (e.category == "INGAME") {
      if (e.key == "WHEEL_ITEM") {
        f.wheel = true;
        f.wheelItems.push_back(e.value);
      } else if (e.value == "MINI_CH_SHOWN") {
        f.challengeOffered = true;
      } else if (e.value == "MINI_CH_ACCEPTED") {
        f.challengeAccepted = true;
      } else if (e.value == "NBR_SHOWN") {
        f.reviewShown = true;
      } else if (e.key == "NBR_RESULT") {
        f.reviewTaken = true;
        // Once true it stays true, so a later review with another result does not undo an earlier
        // NOT OUT.
        f.reviewNotOut = f.reviewNotOut || e.value == "NBR_NOT_OUT";
      } else if (e.value == "EX_W_SHOWN") {
        f.extraWicketShown = true;
      } else if (e.value == "EX_W_BOUGHT") {
        f.extraWicketBought = true;
      }
    }
  }
  const int moved = r.coinsAfter - r.coinsBefore;
  // The win's payout is what the other events leave unexplained. With the balance up 70, 20 earned
  // and 50 spent, it is 70 - (20 - 50) = 100, making 120 earned. A negative remainder adds
  // nothing, and the check below then reports a mismatch.
  if (quickPlayWin) f.coinsEarned += std::max(0, moved - (f.coinsEarned - f.coinsSpent));
  f.economyMatches = moved == f.coinsEarned - f.coinsSpent;
  // The challenge cards tell its end: screen 10 is the won card, 11 the lost one.
  for (int screen : r.screens) {
    if (screen == 7) f.wheel = true;
    if (screen == 10) f.challengeWon = true;
    if (screen == 11) f.challengeLost = true;
  }
  return f;
}

// Stays useful for few matches and extreme shares: 0 wins in 5 gives about 0 to 0.43, where a
// plain normal interval would shrink to nothing. The clamps keep rounding from pushing a bound
// outside 0 to 1.
Interval wilson95(int wins, int n) {
  if (n <= 0) return {};
  const double z = 1.959963984540054;
  const double p = static_cast<double>(wins) / n;
  const double denom = 1 + z * z / n;
  const double centre = (p + z * z / (2.0 * n)) / denom;
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / denom;
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::vector<PresetSummary> summarise(const std::vector<RunFigures>& runs) {
  std::vector<PresetSummary> rows;
  // A linear search keeps rows in first-seen order. The returned reference points into the vector,
  // so it holds only until the next push_back; the loop below takes a new one for each run.
  auto rowFor = [&rows](const RunFigures& f) -> PresetSummary& {
    for (PresetSummary& s : rows)
      if (s.preset == f.preset && s.skill == f.skill) return s;
    rows.push_back(PresetSummary{});
    rows.back().preset = f.preset;
    rows.back().skill = f.skill;
    return rows.back();
  };
  struct Totals {
    double score = 0, target = 0, minutes = 0;
    long balls = 0, wickets = 0, runs = 0;
  };
  std::map<std::pair<std::string, int>, Totals> totals;
  for (const RunFigures& f : runs) {
    PresetSummary& s = rowFor(f);
    // A run that failed before any ball counts as an error only and stays out of every average;
    // one that failed after some balls still counts as a match. The row already exists by now, so
    // a preset with nothing but errors still shows up.
    if (!f.error.empty() && f.balls == 0) {
      ++s.errors;
      continue;
    }
    ++s.matches;
    switch (outcomeOf(f.result)) {
      case Outcome::Won: ++s.wins; break;
      case Outcome::Lost: ++s.losses; break;
      case Outcome::Tied: ++s.ties; break;
      case Outcome::Other: ++s.others; break;
    }
    Totals& t = totals[{f.preset, f.skill}];
    t.score += f.runs;
    t.target += f.target > 0 ? f.target : 0;
    t.minutes += f.minutes;
    t.balls += f.balls;
    t.wickets += f.wickets;
    t.runs += f.runs;
    s.coinsEarned += f.coinsEarned;
    s.coinsSpent += f.coinsSpent;
    // Adding a bool counts runs, not occurrences: a run with three wheel items adds 1 here but
    // three to the item counts.
    s.wheels += f.wheel;
    for (const std::string& item : f.wheelItems) ++s.wheelItems[item];
    s.challengesOffered += f.challengeOffered;
    s.challengesWon += f.challengeWon;
    s.challengesLost += f.challengeLost;
    s.reviews += f.reviewTaken;
    s.reviewsNotOut += f.reviewNotOut;
    s.extraWicketsShown += f.extraWicketShown;
    s.extraWicketsBought += f.extraWicketBought;
  }
  for (PresetSummary& s : rows) {
    // A row with only errors has no entry yet; the lookup creates a zeroed one, and the guards
    // below turn its ratios into 0.
    const Totals& t = totals[{s.preset, s.skill}];
    // Ties count as decided but not as wins: 3 wins, 1 loss and 1 tie give 0.6. Other outcomes are
    // left out, so a row with nothing else has rate 0 and interval 0 to 0.
    const int decided = s.wins + s.losses + s.ties;
    s.winRate = decided ? static_cast<double>(s.wins) / decided : 0;
    s.winInterval = wilson95(s.wins, decided);
    if (s.matches) {
      s.meanScore = t.score / s.matches;
      s.meanTarget = t.target / s.matches;
      s.coinsPerMatch = static_cast<double>(s.coinsEarned - s.coinsSpent) / s.matches;
    }
    // Pooled over the row rather than averaged per run, so long innings weigh more. 0 here means
    // no wicket fell.
    s.ballsPerWicket = t.wickets ? static_cast<double>(t.balls) / t.wickets : 0;
    // 90 runs off 60 balls give 9.0.
    s.runsPerOver = t.balls ? 6.0 * static_cast<double>(t.runs) / static_cast<double>(t.balls) : 0;
    s.coinsPerMinute = t.minutes > 0 ? (s.coinsEarned - s.coinsSpent) / t.minutes : 0;
  }
  return rows;
}

std::vector<std::string> standouts(const std::vector<PresetSummary>& rows) {
  std::vector<std::string> out;
  int wheels = 0, challenges = 0, reviews = 0, notOut = 0, extraWickets = 0, tournamentRows = 0;
  double bestCoinsPerMatch = 0;
  for (const PresetSummary& s : rows) {
    const int decided = s.wins + s.losses + s.ties;
    const std::string where = s.preset + " at skill " + std::to_string(s.skill);
    // Under five decided matches a clean sweep says little, so both sentences wait for that many.
    // Ties do not prevent this one, but they do prevent the next.
    if (decided >= 5 && s.wins == 0) out.push_back("Nobody wins " + where + " (" + std::to_string(decided) + " decided matches).");
    if (decided >= 5 && s.losses == 0 && s.ties == 0)
      out.push_back("Nobody loses " + where + " (" + std::to_string(decided) + " decided matches).");
    wheels += s.wheels;
    challenges += s.challengesOffered;
    reviews += s.reviews;
    extraWickets += s.extraWicketsShown;
    tournamentRows += s.preset == "tournament";
    // Starts from 0, so if no row has a net gain it stays 0 and the price sentence at the end is
    // skipped, which also avoids dividing by zero. A best of 150 a match gives 1000 / 150 = 6.7
    // and is reported; 200 gives exactly 5 and is not.
    bestCoinsPerMatch = std::max(bestCoinsPerMatch, s.coinsPerMatch);
    notOut += s.reviewsNotOut;
  }
  // Every run starts on a fresh store, so its first review is the first ever (always NOT OUT):
  // a share far from the decision's four in ten says how often a match sees a second review.
  if (reviews >= 5) {
    const double share = static_cast<double>(notOut) / reviews;
    if (share < 0.2 || share > 0.7)
      out.push_back("Reviews come out NOT OUT " + percent(share) + " of the time (" + std::to_string(reviews) +
                    " reviews; a run's first review is the first ever, which is always NOT OUT).");
  }
  if (wheels == 0) out.push_back("The spin wheel never fired.");
  // Needs a tournament row first, so a report without tournament runs does not complain about
  // challenges. The wheel, review and extra wicket sentences have no such condition and appear
  // even for an empty list of rows.
  if (tournamentRows && challenges == 0) out.push_back("No mini challenge was offered in any tournament innings.");
  if (reviews == 0) out.push_back("No no-ball review was taken.");
  if (extraWickets == 0) out.push_back("The extra wicket was never offered.");
  // The extra wicket costs 1,000 VuduDarav: a player's best preset should pay for it within
  // a few matches, or it is out of reach.
  if (bestCoinsPerMatch > 0 && 1000.0 / bestCoinsPerMatch > 5)
    out.push_back("The extra wicket (1000 VuduDarav) takes more than five matches' coins even at the best preset (" +
                  std::to_string(static_cast<int>(bestCoinsPerMatch)) + " a match).");
  return out;
}

}  // namespace balance
