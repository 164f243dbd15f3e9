/*
 * Turns the figures of the single runs and their summaries per preset and skill into JSON, a
 * Markdown report and three PNG charts. The JSON keeps one entry for each run, while the tables
 * work from the summaries and the charts draw on both. Drawing goes through a small chart class
 * that maps data values to pixels; its axis limits are fixed when it is built, so the data must be
 * counted before the chart exists. The Markdown refers to the charts by file name, so those names
 * have to agree with the ones the drawing code saves under.
 */
#include "balance_report.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace balance {

namespace {

std::string fixed(double v, int decimals = 1) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}
// Takes a share from 0 to 1 and rounds to whole percent: 0.456 gives "46 %".
std::string pct(double share) { return fixed(share * 100, 0) + " %"; }
// A dash for an empty whole avoids a division by zero and tells "never came up" apart from "0 %".
std::string share(int part, int whole) { return whole ? pct(static_cast<double>(part) / whole) : "-"; }

// --- charts --------------------------------------------------------------------------------

constexpr int kWidth = 900, kHeight = 540;
// Margins in pixels around the plot, which is left with 900 - 70 - 230 = 600 by 540 - 50 - 60 =
// 430. The wide right margin holds the legend.
constexpr double kLeft = 70, kRight = 230, kTop = 50, kBottom = 60;

struct Colour {
  double r, g, b;
};
// Colours repeat after the tenth: index 10 gives the first one again.
Colour palette(std::size_t i) {
  static const Colour kColours[] = {{0.12, 0.47, 0.71}, {1.0, 0.5, 0.05}, {0.17, 0.63, 0.17},
                                    {0.84, 0.15, 0.16}, {0.58, 0.4, 0.74}, {0.55, 0.34, 0.29},
                                    {0.89, 0.47, 0.76}, {0.5, 0.5, 0.5},   {0.74, 0.74, 0.13},
                                    {0.09, 0.75, 0.81}};
  return kColours[i % (sizeof kColours / sizeof kColours[0])];
}

// A chart's frame: white page, title, axes with ticks, and a legend column at the right.
class Chart {
 public:
  // Limits of zero or less become 1, because x() and y() divide by them. The regular font and the
  // line width of 1 set here stay in force for the later calls.
  Chart(const std::string& title, const std::string& xLabel, const std::string& yLabel, double xMax,
        double yMax)
      : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)),
        m_cr(cairo_create(m_surface)),
        m_xMax(xMax > 0 ? xMax : 1),
        m_yMax(yMax > 0 ? yMax : 1) {
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_paint(m_cr);
    cairo_select_font_face(m_cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(m_cr, 18);
    ink(0.1, 0.1, 0.1);
    text(kLeft, 30, title);
    cairo_select_font_face(m_cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(m_cr, 12);
    cairo_set_line_width(m_cr, 1);
    for (int i = 0; i <= 5; ++i) {
      const double v = m_yMax * i / 5;
      ink(0.85, 0.85, 0.85);
      line(0, v, m_xMax, v);
      ink(0.2, 0.2, 0.2);
      text(10, y(v) + 4, fixed(v, m_yMax < 5 ? 2 : 0));
    }
    ink(0.2, 0.2, 0.2);
    line(0, 0, m_xMax, 0);
    line(0, 0, 0, m_yMax);
    text(kLeft + (plotWidth() / 2) - 40, kHeight - 15, xLabel);
    text(10, kTop - 10, yLabel);
  }
  // The context draws on the surface, so it is released first.
  ~Chart() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
  }
  // A copy would hold the same two pointers and release them a second time.
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;

  // Data 0 lands on pixel 70 and the maximum on 670. Values beyond the limit are not clipped and
  // run on into the legend.
  double x(double v) const { return kLeft + v / m_xMax * plotWidth(); }
  // Pixels count downwards, so the value is subtracted from the base line: with a maximum of 1, 0
  // is at 480, 0.5 at 265 and 1 at 50.
  double y(double v) const { return kHeight - kBottom - v / m_yMax * plotHeight(); }
  void ink(double r, double g, double b) { cairo_set_source_rgb(m_cr, r, g, b); }
  void ink(Colour c) { ink(c.r, c.g, c.b); }
  void line(double x0, double y0, double x1, double y1) {
    cairo_move_to(m_cr, x(x0), y(y0));
    cairo_line_to(m_cr, x(x1), y(y1));
    cairo_stroke(m_cr);
  }
  void text(double px, double py, const std::string& s) {
    cairo_move_to(m_cr, px, py);
    cairo_show_text(m_cr, s.c_str());
  }
  void xTick(double v, const std::string& label) {
    ink(0.2, 0.2, 0.2);
    text(x(v) - 8, kHeight - kBottom + 18, label);
  }
  // Joins the points in the order given, so the caller has to supply them from left to right. A
  // single point shows only as its dot. The width goes back to 1 at the end because line() uses
  // whatever width is set.
  void polyline(const std::vector<std::pair<double, double>>& points, Colour c) {
    ink(c);
    cairo_set_line_width(m_cr, 2.5);
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i == 0) cairo_move_to(m_cr, x(points[i].first), y(points[i].second));
      else cairo_line_to(m_cr, x(points[i].first), y(points[i].second));
    }
    // Stroking also empties the path, so the dots that follow are not joined to the line.
    cairo_stroke(m_cr);
    for (const auto& p : points) {
      cairo_arc(m_cr, x(p.first), y(p.second), 4, 0, 2 * M_PI);
      cairo_fill(m_cr);
    }
    cairo_set_line_width(m_cr, 1);
  }
  // x0 and x1 are data values too. The bar spans from zero to v, and the max and min keep its
  // height positive when v is below zero.
  void bar(double x0, double x1, double v, Colour c) {
    ink(c);
    const double top = y(std::max(0.0, v)), bottom = y(std::min(0.0, v));
    cairo_rectangle(m_cr, x(x0), top, x(x1) - x(x0), bottom - top);
    cairo_fill(m_cr);
  }
  // Rows are 20 pixels apart, the first at y = 70. A caller may skip row numbers to leave a gap
  // between groups.
  void legend(std::size_t row, const std::string& label, Colour c) {
    const double lx = kWidth - kRight + 15, ly = kTop + 20 + 20.0 * static_cast<double>(row);
    ink(c);
    cairo_rectangle(m_cr, lx, ly - 10, 12, 12);
    cairo_fill(m_cr);
    ink(0.15, 0.15, 0.15);
    text(lx + 18, ly, label);
  }
  // `error` may be null; the caller then learns of the failure from the result alone.
  bool save(const std::string& path, std::string* error) {
    if (cairo_surface_write_to_png(m_surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
      if (error) *error = "cannot write " + path;
      return false;
    }
    return true;
  }

 private:
  static double plotWidth() { return kWidth - kLeft - kRight; }
  static double plotHeight() { return kHeight - kTop - kBottom; }
  // The surface must stay declared before the context: members are initialised in this order, and
  // the context is created from the surface.
  cairo_surface_t* m_surface;
  cairo_t* m_cr;
  double m_xMax, m_yMax;
};

// Keeps the order in which presets first appear in the rows, where a set would sort them by name,
// so the charts follow the order of the tables.
std::vector<std::string> presetsInOrder(const std::vector<PresetSummary>& rows) {
  std::vector<std::string> out;
  for (const PresetSummary& s : rows)
    if (std::find(out.begin(), out.end(), s.preset) == out.end()) out.push_back(s.preset);
  return out;
}

}  // namespace

// Runs that failed are written like the others and can be told by their "error" text.
desktop::Json runsToJson(const std::vector<RunFigures>& runs, const ReportSettings& settings) {
  desktop::Json j = desktop::Json::object();
  j["matches_per_preset"] = settings.matchesPerPreset;
  j["skills"] = settings.skills;
  j["command"] = settings.command;
  j["runs"] = desktop::Json::array();
  for (const RunFigures& f : runs) {
    desktop::Json r = desktop::Json::object();
    r["mode"] = f.mode;
    r["preset"] = f.preset;
    r["skill"] = f.skill;
    r["seed"] = f.seed;
    r["result"] = f.result;
    r["runs"] = f.runs;
    r["wickets"] = f.wickets;
    r["balls"] = f.balls;
    r["target"] = f.target;
    r["coins_before"] = f.coinsBefore;
    r["coins_after"] = f.coinsAfter;
    r["coins_earned"] = f.coinsEarned;
    r["coins_spent"] = f.coinsSpent;
    r["economy_matches"] = f.economyMatches;
    r["minutes"] = f.minutes;
    // Lists only what happened in the run, so an uneventful one has an empty array. A review adds
    // one of two words according to how it ended.
    desktop::Json features = desktop::Json::array();
    if (f.wheel) features.push_back("wheel");
    if (f.challengeOffered) features.push_back("challenge_offered");
    if (f.challengeWon) features.push_back("challenge_won");
    if (f.challengeLost) features.push_back("challenge_lost");
    if (f.reviewTaken) features.push_back(f.reviewNotOut ? "review_not_out" : "review_out");
    if (f.extraWicketShown) features.push_back("extra_wicket_offered");
    if (f.extraWicketBought) features.push_back("extra_wicket_bought");
    r["features"] = features;
    r["wheel_items"] = f.wheelItems;
    r["error"] = f.error;
    j["runs"].push_back(r);
  }
  return j;
}

// `chartDir` is put straight before the file names: leave it empty for charts beside the report,
// or end it with a slash.
std::string markdownReport(const std::vector<RunFigures>& runs, const std::vector<PresetSummary>& rows,
                           const ReportSettings& settings, const std::string& chartDir) {
  std::string md;
  md += "# Balance report\n\n";
  md += "Made with `" + settings.command + "`: " + std::to_string(runs.size()) + " runs, " +
        std::to_string(settings.matchesPerPreset) + " seeded matches for each mode (quick play per overs "
        "choice, its difficulty drawn by the game) at each skill.\n\n";
  md += "**What a skill is.** The bot's skill is the share of balls it times well, the same in "
        "every mode: at skill 60 it swings inside the timing window at 60 of 100 balls and "
        "deliberately off it at the rest (a missed ball may bowl it). Everything else it does "
        "like a player: it reaches the match through the menus by touches, answers the screens "
        "and takes the offers it can pay for.\n\n";
  md += "Quick-play difficulties follow the wickets the match gives: easy (2 wickets, 10-14 runs "
        "an over), medium (3, 15-18), hard (5, 20-24). A tournament innings and a versus first "
        "turn have no target: they count as neither won nor lost.\n\n";
  md += "## Results\n\n";
  md += "| preset | skill | matches | won | lost | tied | win rate (95 % interval) | mean score / target | "
        "balls per wicket | runs per over | coins a match | coins a minute |\n";
  md += "|---|---:|---:|---:|---:|---:|---|---|---:|---:|---:|---:|\n";
  for (const PresetSummary& s : rows) {
    // Without a decided match there is no win rate, and the cell shows a dash instead of a
    // misleading 0 %. The target and the balls per wicket are likewise shown only when above zero.
    const int decided = s.wins + s.losses + s.ties;
    md += "| " + s.preset + " | " + std::to_string(s.skill) + " | " + std::to_string(s.matches) + " | " +
          std::to_string(s.wins) + " | " + std::to_string(s.losses) + " | " + std::to_string(s.ties) + " | " +
          (decided ? pct(s.winRate) + " (" + pct(s.winInterval.low) + " - " + pct(s.winInterval.high) + ")" : "-") +
          " | " + fixed(s.meanScore) + (s.meanTarget > 0 ? " / " + fixed(s.meanTarget) : "") + " | " +
          (s.ballsPerWicket > 0 ? fixed(s.ballsPerWicket) : "no wicket fell") + " | " + fixed(s.runsPerOver) + " | " + fixed(s.coinsPerMatch, 0) + " | " +
          fixed(s.coinsPerMinute, 0) + " |\n";
  }
  md += "\n## Features\n\n";
  md += "| preset | skill | wheel | wheel prizes | challenge offered | challenge won | review taken | NOT OUT | "
        "extra wicket offered | bought |\n";
  md += "|---|---:|---:|---|---:|---:|---:|---:|---:|---:|\n";
  // The shares have different bases. Wheel, challenge offered, review taken and extra wicket
  // offered count against matches, but won, NOT OUT and bought count against the column they
  // follow from: of 20 matches with 10 challenges offered and 5 won, both challenge columns read
  // 50 %.
  for (const PresetSummary& s : rows) {
    std::string items;
    for (const auto& [item, n] : s.wheelItems) items += (items.empty() ? "" : ", ") + item + " " + std::to_string(n);
    md += "| " + s.preset + " | " + std::to_string(s.skill) + " | " + share(s.wheels, s.matches) + " | " +
          (items.empty() ? "-" : items) + " | " + share(s.challengesOffered, s.matches) + " | " +
          share(s.challengesWon, s.challengesOffered) + " | " + share(s.reviews, s.matches) + " | " +
          share(s.reviewsNotOut, s.reviews) + " | " + share(s.extraWicketsShown, s.matches) + " | " +
          share(s.extraWicketsBought, s.extraWicketsShown) + " |\n";
  }
  md += "\n## What stands out\n\n";
  const auto notes = standouts(rows);
  if (notes.empty()) md += "Nothing out of line.\n";
  for (const std::string& n : notes) md += "- " + n + "\n";
  md += "\n## Charts\n\n";
  md += "![Win rate against skill](" + chartDir + "win_rate.png)\n\n";
  md += "![Tournament innings length](" + chartDir + "innings_length.png)\n\n";
  md += "![Coins earned and spent](" + chartDir + "coins.png)\n";
  return md;
}

// Writes the charts one after another and stops at the first that cannot be saved, leaving those
// already written in place.
bool drawCharts(const std::vector<RunFigures>& runs, const std::vector<PresetSummary>& rows,
                const std::string& dir, std::string* error) {
  // The set sorts the skills and drops repeats, which fixes the order of bars and colours in the
  // innings chart.
  std::set<int> skillSet;
  for (const PresetSummary& s : rows) skillSet.insert(s.skill);
  const std::vector<int> skills(skillSet.begin(), skillSet.end());
  const std::vector<std::string> presets = presetsInOrder(rows);

  {
    Chart chart("Win rate against skill", "skill (% of balls timed well)", "win rate", 100, 1);
    for (int k = 0; k <= 100; k += 20) chart.xTick(k, std::to_string(k));
    std::size_t legendRow = 0;
    for (std::size_t i = 0; i < presets.size(); ++i) {
      std::vector<std::pair<double, double>> points;
      for (const PresetSummary& s : rows)
        if (s.preset == presets[i] && s.wins + s.losses + s.ties > 0) points.push_back({s.skill, s.winRate});
      // A preset without decided matches gets neither line nor legend entry. Counting drawn lines
      // separately from `i` keeps the legend free of gaps and each line's colour equal to its
      // label's.
      if (points.empty()) continue;
      chart.polyline(points, palette(legendRow));  // one colour a drawn line
      chart.legend(legendRow, presets[i], palette(legendRow));
      ++legendRow;
    }
    if (!chart.save(dir + "/win_rate.png", error)) return false;
  }
  {
    int longest = 1;
    for (const RunFigures& f : runs)
      if (f.mode == "tournament") longest = std::max(longest, f.balls);
    const int bins = 12;
    // Rounds up so that twelve bins reach the longest innings: 50 balls give (50 + 11) / 12 = 5
    // balls a bin. The bins then cover 0 to 60.
    const int width = std::max(1, (longest + bins - 1) / bins);
    std::map<int, std::vector<int>> counts;
    int tallest = 1;
    for (int skill : skills) {
      std::vector<int>& c = counts[skill];
      c.assign(bins, 0);
      for (const RunFigures& f : runs)
        if (f.mode == "tournament" && f.skill == skill) tallest = std::max(tallest, ++c[std::min(bins - 1, f.balls / width)]);
    }
    Chart chart("Tournament innings: how many balls they last", "balls in the innings", "innings",
                bins * width, tallest);
    for (int b = 0; b <= bins; b += 2) chart.xTick(b * width, std::to_string(b * width));
    // The skills share each bin side by side: 5 balls and 4 skills give slots of 1.25, of which
    // the bar fills nine tenths to leave a gap.
    const double slot = static_cast<double>(width) / static_cast<double>(std::max<std::size_t>(1, skills.size()));
    for (std::size_t i = 0; i < skills.size(); ++i) {
      const std::vector<int>& c = counts[skills[i]];
      for (int b = 0; b < bins; ++b) {
        const double x0 = b * width + slot * static_cast<double>(i);
        chart.bar(x0, x0 + slot * 0.9, c[static_cast<std::size_t>(b)], palette(i));
      }
      chart.legend(i, "skill " + std::to_string(skills[i]), palette(i));
    }
    if (!chart.save(dir + "/innings_length.png", error)) return false;
  }
  {
    // Holds sums over the skills first; the loop below turns them into means in place. Dividing
    // the sums by the matches of all skills weights each match equally: 4000 and 2000 coins over
    // 20 matches each give 6000 / 40 = 150.
    std::map<std::string, std::pair<double, double>> perMatch;  // earned, spent
    std::map<std::string, int> matches;
    for (const PresetSummary& s : rows) {
      perMatch[s.preset].first += s.coinsEarned;
      perMatch[s.preset].second += s.coinsSpent;
      matches[s.preset] += s.matches;
    }
    double tallest = 1000;  // the extra wicket's price stays on the scale
    for (auto& [preset, v] : perMatch) {
      const int n = std::max(1, matches[preset]);
      v.first /= n;
      v.second /= n;
      tallest = std::max({tallest, v.first, v.second});
    }
    Chart chart("Coins a match: earned, spent, and the prices", "preset", "VuduDarav", static_cast<double>(presets.size()),
                tallest * 1.1);
    // Each preset owns one unit of the x axis, with earned on the left and spent on the right. The
    // axis shows only numbers, which the legend ties to the preset names.
    for (std::size_t i = 0; i < presets.size(); ++i) {
      const auto& v = perMatch[presets[i]];
      chart.bar(static_cast<double>(i) + 0.1, static_cast<double>(i) + 0.45, v.first, palette(2));
      chart.bar(static_cast<double>(i) + 0.5, static_cast<double>(i) + 0.85, v.second, palette(3));
      chart.xTick(static_cast<double>(i) + 0.3, std::to_string(i + 1));
      // Starts at row 5, below the four entries for bars and prices, with row 4 left blank between
      // the groups.
      chart.legend(i + 5, std::to_string(i + 1) + ": " + presets[i], {0.3, 0.3, 0.3});
    }
    // The price lines are drawn after the bars, otherwise tall bars would hide them.
    chart.ink(palette(1));
    chart.line(0, 1000, static_cast<double>(presets.size()), 1000);
    chart.ink(palette(4));
    chart.line(0, 50, static_cast<double>(presets.size()), 50);
    chart.legend(0, "earned", palette(2));
    chart.legend(1, "spent", palette(3));
    chart.legend(2, "extra wicket 1000", palette(1));
    chart.legend(3, "first review 50", palette(4));
    if (!chart.save(dir + "/coins.png", error)) return false;
  }
  return true;
}

}  // namespace balance
