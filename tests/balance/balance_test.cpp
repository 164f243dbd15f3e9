// The balance report: a run's figures from its autoplay report, the 95 % interval, the sums
// of a preset, what stands out, and a small run of the real tool whose numbers must add up.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "balance_report.h"
#include "balance_stats.h"
#include "desktop/report_json.h"

namespace {

// Builds the record of a finished run with fixed scoring figures, so a test varies only the mode,
// the result, the coins and the events. The 40 runs, 24 balls and 2 wickets are the inputs behind
// the averages that the summary test expects, so changing them here changes those numbers too.
desktop::AutoplayReport report(const std::string& mode, const std::string& result, int before, int after,
                               std::vector<std::string> events, std::vector<int> screens = {}) {
  desktop::AutoplayReport r;
  r.mode = mode;
  r.result = result;
  r.coinsBefore = before;
  r.coinsAfter = after;
  r.events = std::move(events);
  r.screens = std::move(screens);
  r.runs = 40;
  r.balls = 24;
  r.wickets = 2;
  r.overs = 5;
  r.wicketsAvailable = 3;
  // Modes other than quick and chase get 10000, which figuresOf must turn into a target of 0, as
  // the tournament case below checks.
  r.target = mode == "quick" || mode == "chase" ? 85 : 10000;
  r.frames = 3600;
  return r;
}

// Earned and spent come from the economy events alone and are then compared with the change in
// coins. The first case goes from 500 to 550, and its events give 100 earned and 50 spent, so they
// match. In the third the coins rise by 100 with no economy event, so both sums stay 0 and the
// mismatch shows. In the second, QP_WIN_4 has to count as 300, since 10 + 300 = 310; its trailing
// 4 is not an amount.
TEST(BalanceFigures, ComeFromTheEventsAndScreensOfARun) {
  const struct Case {
    const char* name;
    desktop::AutoplayReport in;
    int earned, spent;
    bool matches;
  } cases[] = {
      {"a paid review and a wheel prize",
       report("tournament", "innings_over", 500, 550,
              {"_ECONOMY/_SPEND/NBR_50", "INGAME/NBR/NBR_SHOWN", "INGAME/NBR_RESULT/NBR_NOT_OUT",
               "_ECONOMY/_EARN/SP_WHEEL_100", "INGAME/WHEEL_ITEM/COINS_100"},
              {12, 7}),
       100, 50, true},
      {"a quick-play win names its table entry, not its coins",
       report("quick", "won", 0, 310, {"_ECONOMY/_EARN/INGAME_SCORING_10", "_ECONOMY/_EARN/QP_WIN_4"}), 310, 0, true},
      {"a coin movement without its event shows",
       report("chase", "won", 0, 100, {"PLAY_RES/FRND_CH_RES/PASSED"}), 0, 0, false},
      {"the extra wicket bought", report("quick", "lost", 1200, 200,
                                         {"INGAME/EX_W/EX_W_SHOWN", "INGAME/EX_W/EX_W_BOUGHT", "_ECONOMY/_SPEND/EX_W_1000"}),
       0, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const balance::RunFigures f = balance::figuresOf(c.in, 75);
    EXPECT_EQ(f.coinsEarned, c.earned);
    EXPECT_EQ(f.coinsSpent, c.spent);
    EXPECT_EQ(f.economyMatches, c.matches);
    EXPECT_EQ(f.skill, 75);
  }
  // The checks from here on pick cases by position, 0 for the review and 3 for the extra wicket,
  // so a new case belongs at the end of the table.
  const balance::RunFigures review = balance::figuresOf(cases[0].in, 60);
  EXPECT_TRUE(review.wheel);
  EXPECT_EQ(review.wheelItems, std::vector<std::string>{"COINS_100"});
  EXPECT_TRUE(review.reviewShown && review.reviewTaken && review.reviewNotOut);
  EXPECT_EQ(review.target, 0) << "a tournament plays against no target";
  EXPECT_EQ(review.preset, "tournament");
  const balance::RunFigures exw = balance::figuresOf(cases[3].in, 60);
  EXPECT_TRUE(exw.extraWicketShown && exw.extraWicketBought);
  EXPECT_EQ(exw.preset, "quick 5 overs, medium");
  EXPECT_EQ(exw.target, 85);
}

// Only digits at the very end count, so the 2 in FR_CH_P2_WIN_100 is ignored. Text without a
// trailing number gives 0, and so does a number too large for an int.
TEST(BalanceFigures, EconomyAmountIsTheTrailingNumber) {
  const std::pair<const char*, int> cases[] = {
      {"NBR_50", 50}, {"EX_W_1000", 1000}, {"FR_CH_P2_WIN_100", 100}, {"NOAMOUNT", 0}, {"", 0},
      {"X_99999999999", 0}};
  for (const auto& [text, amount] : cases) EXPECT_EQ(balance::economyAmount(text), amount) << text;
}

// With z = 1.96, 5 of 10 gives a centre of 0.5 and a half width of about 0.263, hence 0.2366 to
// 0.7634. No matches at all must give 0 to 0 and not a division by zero.
TEST(BalanceStats, WilsonIntervalOfKnownShares) {
  const struct {
    int wins, n;
    double low, high;
  } cases[] = {{0, 0, 0, 0}, {5, 10, 0.2366, 0.7634}, {10, 10, 0.7225, 1.0}, {0, 10, 0.0, 0.2775},
               {150, 200, 0.6857, 0.8050}};
  for (const auto& c : cases) {
    const balance::Interval i = balance::wilson95(c.wins, c.n);
    EXPECT_NEAR(i.low, c.low, 1e-3) << c.wins << "/" << c.n;
    EXPECT_NEAR(i.high, c.high, 1e-3) << c.wins << "/" << c.n;
  }
}

TEST(BalanceStats, RowsCountEveryMatchOnceAndStandoutsNameWhatNeverHappens) {
  std::vector<balance::RunFigures> runs;
  for (int i = 0; i < 6; ++i) {
    balance::RunFigures f = balance::figuresOf(report("quick", i < 6 ? "lost" : "won", 0, 0, {}), 40);
    runs.push_back(f);
  }
  // A failed run carries only its preset, skill and error. Preset and skill must equal those of
  // the six runs above, or it would open a third row; in the shared row it adds to errors and not
  // to matches.
  balance::RunFigures broken;
  broken.preset = "quick 5 overs, medium";
  broken.skill = 40;
  broken.error = "no report";
  runs.push_back(broken);
  balance::RunFigures t = balance::figuresOf(report("tournament", "innings_over", 0, 0, {}), 40);
  runs.push_back(t);

  const auto rows = balance::summarise(runs);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].matches, 6);
  EXPECT_EQ(rows[0].errors, 1);
  EXPECT_EQ(rows[0].wins + rows[0].losses + rows[0].ties + rows[0].others, rows[0].matches);
  // Six runs of 24 balls and 2 wickets each give 144 / 12 = 12 balls per wicket. Runs per over
  // uses the balls bowled, 240 runs in 24 overs, and not the 5 overs of the match, which would
  // give 8.
  EXPECT_DOUBLE_EQ(rows[0].ballsPerWicket, 12.0);
  EXPECT_DOUBLE_EQ(rows[0].runsPerOver, 10.0);
  EXPECT_EQ(rows[1].others, 1) << "an innings without a target is neither won nor lost";

  const auto notes = balance::standouts(rows);
  auto mentions = [&](const std::string& part) {
    for (const auto& n : notes)
      if (n.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(mentions("Nobody wins quick 5 overs, medium at skill 40"));
  EXPECT_TRUE(mentions("spin wheel never fired"));
  EXPECT_TRUE(mentions("No mini challenge"));
  // The tournament row has no losses either, but an innings without a target must not raise this
  // note.
  EXPECT_FALSE(mentions("Nobody loses"));
}

// The number of distinct colours of a PNG (a blank chart has one).
int coloursIn(const std::string& path) {
  // Cairo returns a surface object even when the file can't be read, so failure shows only in its
  // status and the object still has to be destroyed.
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return 0;
  }
  std::set<uint32_t> seen;
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  // Samples every third pixel of every third row, and starts no further row once 50 colours are
  // found, so the result is a lower bound that is enough to tell a chart from a blank.
  for (int y = 0; y < h && seen.size() < 50; y += 3)
    for (int x = 0; x < w; x += 3) seen.insert(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4));
  cairo_surface_destroy(s);
  return static_cast<int>(seen.size());
}

TEST(BalanceTool, ASmallRunAddsUpAndDrawsItsCharts) {
  // TC_DATA_DIR must be set in the environment. The log goes beside the output folder because the
  // shell opens it before the tool has run.
  const std::filesystem::path out = std::filesystem::path(std::getenv("TC_DATA_DIR")) / "balance";
  const std::string command = std::string(TC_BALANCE_EXE) + " --matches 2 --skills 40,90 --jobs 4 --out " +
                              out.string() + " 2>" + (out.parent_path() / "balance.log").string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::ifstream in(out / "balance.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const auto json = desktop::parseJson(text.str(), &error);
  ASSERT_TRUE(json) << error;
  const desktop::Json& runs = (*json)["runs"];
  ASSERT_EQ(runs.size(), 2u * 6 * 2) << "two matches of six kinds at two skills";
  std::vector<balance::RunFigures> figures;
  for (const desktop::Json& r : runs) {
    SCOPED_TRACE(r.dump());
    EXPECT_EQ(r["error"], "");
    EXPECT_TRUE(r["economy_matches"].get<bool>()) << "coins moved without their economy event";
    EXPECT_EQ(r["coins_after"].get<int>() - r["coins_before"].get<int>(),
              r["coins_earned"].get<int>() - r["coins_spent"].get<int>());
    // Preset, skill and result are enough for summarise to group and count the runs; the error
    // stays empty so that each run counts as a match.
    balance::RunFigures f;
    f.preset = r["preset"];
    f.skill = r["skill"];
    f.result = r["result"];
    figures.push_back(f);
  }
  int matches = 0;
  for (const balance::PresetSummary& s : balance::summarise(figures)) {
    EXPECT_EQ(s.wins + s.losses + s.ties + s.others, s.matches) << s.preset;
    matches += s.matches;
  }
  // A run that summarise drops or counts twice would change this total from 24.
  EXPECT_EQ(matches, static_cast<int>(runs.size()));

  std::ifstream md(out / "balance.md");
  std::stringstream mdText;
  mdText << md.rdbuf();
  EXPECT_NE(mdText.str().find("| tournament | 90 |"), std::string::npos);
  EXPECT_NE(mdText.str().find("What a skill is"), std::string::npos);
  for (const char* chart : {"win_rate.png", "innings_length.png", "coins.png"})
    EXPECT_GT(coloursIn((out / chart).string()), 5) << chart << " is blank or missing";
}

TEST(BalanceTool, RefusesBadOptionsWithAReason) {
  for (const char* args : {"--matches 0", "--skills 40,x", "--skills 101", "--bogus"}) {
    const std::string command = std::string(TC_BALANCE_EXE) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked. Asking for
    // exactly 2 tells a refusal from a crash or from a tool the shell could not find.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << args;
  }
}

}  // namespace
