// tavrin-balance: plays seeded bot matches of every mode at several skills through the real
// game (the runner, headless and undrawn, each run on a fresh store in a scratch folder), in
// parallel processes, and writes what they add up to for the game's designer:
// balance.json (every run), balance.md (tables, what stands out) and three charts.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "balance_report.h"
#include "balance_stats.h"
#include "desktop/report.h"

extern char** environ;

namespace {

// The values here are the defaults; parse overwrites only what the command line names.
struct Options {
  int matches = 20;
  std::vector<int> skills = {40, 60, 75, 90};
  std::string out = "balance";
  std::string game = TC_GAME_EXE;
  // 0 stands for "not given": main then takes the processor count.
  int jobs = 0;
  unsigned long long seed = 1;
  bool help = false;
};

const char* kUsage =
    "usage: tavrin-balance [--matches N] [--skills 40,60,75,90] [--out DIR] [--jobs N]\n"
    "                      [--seed N] [--game PATH]\n"
    "  --matches N   seeded matches per mode and skill (quick play: per overs choice; default 20)\n"
    "  --skills L    bot skills, percent of balls timed well (default 40,60,75,90)\n"
    "  --out DIR     where balance.json, balance.md and the charts go (default ./balance)\n"
    "  --jobs N      games played at once (default: the number of processors)\n"
    "  --seed N      the first seed (default 1)\n"
    "  --game PATH   the game executable (default the one built beside this tool)\n";

// Accepts a whole decimal number within lo to hi and leaves `out` untouched otherwise. errno is
// cleared first because strtoll sets it on overflow but does not reset it on success; the test of
// *end turns down trailing text such as "12x".
bool parseInt(const std::string& text, long long lo, long long hi, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Reads the options from left to right, so a repeated one takes its last value. On false, `error`
// holds the message for the user; it must be empty on entry, because the number options test it to
// see whether a message has been set already.
bool parse(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves `i` on to the value, so that the loop does not read it as an option next.
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = a + " wants a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--matches") {
      // Two failures share this line. If the value is missing, value() has already set the message
      // and it is kept; if the number is bad, the message is still empty and the range text is
      // filled in.
      if (!value(v) || !parseInt(v, 1, 100000, n)) return error.empty() ? (error = "--matches wants 1 to 100000, got \"" + v + "\"", false) : false;
      o.matches = static_cast<int>(n);
    } else if (a == "--jobs") {
      if (!value(v) || !parseInt(v, 1, 256, n)) return error.empty() ? (error = "--jobs wants 1 to 256, got \"" + v + "\"", false) : false;
      o.jobs = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!value(v) || !parseInt(v, 0, 1LL << 62, n)) return error.empty() ? (error = "--seed wants a whole number, got \"" + v + "\"", false) : false;
      o.seed = static_cast<unsigned long long>(n);
    } else if (a == "--skills") {
      if (!value(v)) return false;
      // The given list replaces the default skills instead of adding to them. An empty part, as in
      // "40,,60", fails in parseInt, while an empty value yields no parts and is caught after the
      // loop.
      o.skills.clear();
      std::stringstream in(v);
      std::string part;
      while (std::getline(in, part, ',')) {
        if (!parseInt(part, 0, 100, n)) {
          error = "--skills wants percentages 0 to 100 separated by commas, got \"" + v + "\"";
          return false;
        }
        o.skills.push_back(static_cast<int>(n));
      }
      if (o.skills.empty()) {
        error = "--skills wants at least one skill";
        return false;
      }
    } else if (a == "--out") {
      if (!value(v)) return false;
      o.out = v;
    } else if (a == "--game") {
      if (!value(v)) return false;
      o.game = v;
    } else {
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  return true;
}

// One game to play: its arguments and where its report goes.
struct Run {
  std::string mode;
  int overs = 0;  // quick play only
  int skill = 0;
  unsigned long long seed = 0;
  std::string dataDir, reportPath, logPath;
};

// Lists the games as skills x kinds x matches, by default 4 x 6 x 20 = 480. Each skill and kind
// uses the same seeds, counted up from the first one, so the groups are compared on equal seeds.
// The id, such as "quick5_s40_1" or "versus_s40_1", names a run's data folder, report and log.
std::vector<Run> plan(const Options& o, const std::string& scratch) {
  std::vector<Run> runs;
  struct Kind {
    const char* mode;
    int overs;
  };
  const Kind kinds[] = {{"quick", 5}, {"quick", 10}, {"quick", 15}, {"versus", 0}, {"chase", 0}, {"tournament", 0}};
  for (int skill : o.skills) {
    for (const Kind& k : kinds) {
      for (int i = 0; i < o.matches; ++i) {
        Run r;
        r.mode = k.mode;
        r.overs = k.overs;
        r.skill = skill;
        r.seed = o.seed + static_cast<unsigned long long>(i);
        const std::string id = std::string(k.mode) + (k.overs ? std::to_string(k.overs) : "") + "_s" +
                               std::to_string(skill) + "_" + std::to_string(r.seed);
        r.dataDir = scratch + "/" + id;
        r.reportPath = scratch + "/" + id + ".json";
        r.logPath = scratch + "/" + id + ".log";
        runs.push_back(r);
      }
    }
  }
  return runs;
}

// Starts one game without waiting for it and returns its process id, or -1 if it could not be
// started.
pid_t start(const Options& o, const Run& r) {
  std::vector<std::string> args = {o.game, "--headless", "--autoplay", r.mode, "--seed", std::to_string(r.seed),
                                   "--skill", std::to_string(r.skill), "--data-dir", r.dataDir,
                                   "--report", r.reportPath};
  if (r.overs) {
    args.push_back("--overs");
    args.push_back(std::to_string(r.overs));
  }
  // These pointers lead into the strings of `args`, which therefore must not change or go away
  // before the spawn. The list has to end in a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The order matters: output is sent to the log first, then the error stream is made a copy of
  // it, so both land in the same file.
  posix_spawn_file_actions_addopen(&files, 1, r.logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, o.game.c_str(), &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

}  // namespace

// Returns 2 for a bad command line, 1 if something could not be run or written or if a game left
// no report, and 0 otherwise. Games without a report do not stop the others, and the tables and
// charts are still made.
int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!parse(argc, argv, o, error)) {
    std::fprintf(stderr, "tavrin-balance: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (o.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (access(o.game.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "tavrin-balance: the game %s cannot be run (build it, or name it with --game)\n",
                 o.game.c_str());
    return 1;
  }
  std::error_code ec;
  const std::string scratch = o.out + "/runs";
  // Clearing the folder keeps a report from an earlier call from being read as the result of a
  // game that failed this time. The folder stays after the run, so the logs can be consulted.
  std::filesystem::remove_all(scratch, ec);
  std::filesystem::create_directories(scratch, ec);
  if (ec) {
    std::fprintf(stderr, "tavrin-balance: cannot make %s: %s\n", scratch.c_str(), ec.message().c_str());
    return 1;
  }
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1; with 0 jobs
  // no game would ever start.
  const int jobs = o.jobs ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
  std::vector<Run> runs = plan(o, scratch);

  // Play them, `jobs` at a time, with a progress line.
  std::map<pid_t, std::size_t> running;
  std::size_t next = 0, done = 0;
  std::vector<int> status(runs.size(), -1);
  while (done < runs.size()) {
    while (next < runs.size() && static_cast<int>(running.size()) < jobs) {
      const pid_t pid = start(o, runs[next]);
      if (pid < 0) {
        // A game that could not start counts as done, since no process will end for it; its absent
        // report marks it as failed later.
        ++done;
      } else {
        running[pid] = next;
      }
      ++next;
    }
    int st = 0;
    // Blocks until some child ends, which frees a place for the next game. A negative result means
    // there is nothing to wait for, for example when the last starts failed, and ends the loop.
    const pid_t pid = wait(&st);
    if (pid < 0) break;
    auto it = running.find(pid);
    if (it == running.end()) continue;
    status[it->second] = st;
    // The entry must go at once: it holds one of the `jobs` places, and the system may give the
    // same id to a later game.
    running.erase(it);
    ++done;
    std::fprintf(stderr, "\rtavrin-balance: %zu/%zu games played", done, runs.size());
  }
  std::fprintf(stderr, "\n");

  std::vector<balance::RunFigures> figures;
  int failed = 0;
  // Success is judged by whether the report can be read. A run without one still gets an entry,
  // with the reason and the path of its log, so `figures` keeps the order and length of `runs`.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    std::string why;
    const auto report = desktop::readReportFile(runs[i].reportPath, &why);
    if (!report) {
      ++failed;
      balance::RunFigures f;
      f.mode = runs[i].mode;
      f.preset = runs[i].mode;
      f.skill = runs[i].skill;
      f.seed = runs[i].seed;
      f.error = "no report (" + why + "); see " + runs[i].logPath;
      figures.push_back(f);
      continue;
    }
    figures.push_back(balance::figuresOf(*report, runs[i].skill));
  }
  std::string command = "tavrin-balance --matches " + std::to_string(o.matches) + " --skills ";
  for (std::size_t i = 0; i < o.skills.size(); ++i) command += (i ? "," : "") + std::to_string(o.skills[i]);
  balance::ReportSettings settings{o.matches, o.skills, command};
  const auto rows = balance::summarise(figures);

  {
    std::ofstream json(o.out + "/balance.json", std::ios::trunc);
    json << desktop::dumpJson(balance::runsToJson(figures, settings), 2) << "\n";
    std::ofstream md(o.out + "/balance.md", std::ios::trunc);
    // The empty chart folder makes the image links relative, which fits because the charts are
    // written beside the report.
    md << balance::markdownReport(figures, rows, settings, "");
    if (!json || !md) {
      std::fprintf(stderr, "tavrin-balance: cannot write the report into %s\n", o.out.c_str());
      return 1;
    }
  }
  if (!balance::drawCharts(figures, rows, o.out, &error)) {
    std::fprintf(stderr, "tavrin-balance: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "tavrin-balance: %zu games (%d without a report); %s/balance.md, balance.json and charts\n",
               runs.size(), failed, o.out.c_str());
  return failed ? 1 : 0;
}
