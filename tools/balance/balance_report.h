// What the balance tool writes: balance.json (every run), balance.md (the tables and what
// stands out) and three PNG charts drawn with cairo.
//
// Owns: the file formats. Depends on: balance_stats.h, desktop/report_json.h, cairo.
#pragma once

#include <string>
#include <vector>

#include "balance_stats.h"
#include "desktop/report_json.h"

namespace balance {

/// The settings a report was made with (written into both files).
struct ReportSettings {
  int matchesPerPreset = 0;
  std::vector<int> skills;
  std::string command;
};

desktop::Json runsToJson(const std::vector<RunFigures>& runs, const ReportSettings& settings);
/// The markdown report; `chartDir` is where the charts are, relative to the report.
std::string markdownReport(const std::vector<RunFigures>& runs, const std::vector<PresetSummary>& rows,
                           const ReportSettings& settings, const std::string& chartDir);

/// The three charts, as PNG files in `dir`: win_rate.png (win rate against skill, a line per
/// preset), innings_length.png (how many balls tournament innings last, per skill),
/// coins.png (coins earned, spent and net a match, per preset). False with a reason when a
/// file cannot be written.
bool drawCharts(const std::vector<RunFigures>& runs, const std::vector<PresetSummary>& rows,
                const std::string& dir, std::string* error);

}  // namespace balance
