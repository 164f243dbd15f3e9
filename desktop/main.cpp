// tavrin-cricket: the game on a desktop, in a window or headless.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "desktop/autoplay.h"
#include "desktop/replay.h"
#include "engine/file_utils.h"
#include "engine/store.h"
#include "desktop/runner.h"
#include "desktop/runner_options.h"

namespace {

// --replay: the record's input on a fresh data directory (never the player's own).
int replay(desktop::RunnerOptions options) {
  std::string error;
  std::optional<desktop::RunRecord> record = desktop::readRecordFile(options.replayFile, &error);
  if (!record) {
    std::fprintf(stderr, "tavrin-cricket: %s\n", error.c_str());
    return 2;
  }
  if (options.dataDir.empty()) {
    // The default directory sits beside the record, run.rec giving run.rec.data, and is removed
    // first so that an earlier replay leaves no state behind. A directory named in the options is
    // not deleted, only refused when it holds a store.
    options.dataDir = options.replayFile + ".data";
    std::error_code ec;
    std::filesystem::remove_all(options.dataDir, ec);
  } else if (std::filesystem::exists(std::filesystem::path(options.dataDir) / engine::Store::kFileName)) {
    std::fprintf(stderr, "tavrin-cricket: --replay starts from a fresh data directory; %s already holds a store\n",
                 options.dataDir.c_str());
    return 2;
  }
  // Kept as a local until runGame returns, since the run works through its hooks.
  desktop::RunReplayer replayer(std::move(*record));
  return desktop::runGame(replayer.options(options), replayer.hooks());
}

}  // namespace

// Options are parsed once, then the first case that applies decides the run: help, replay,
// autoplay or a plain game. Bad options exit with 2, help with 0, and a game that runs with the
// status from runGame.
int main(int argc, char** argv) {
  engine::FileUtils::shared().setDataFolderName("tavrin-cricket");
  std::vector<std::string> args(argv + 1, argv + argc);
  desktop::ParseResult parsed = desktop::parseRunnerOptions(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "tavrin-cricket: %s\n%s", parsed.error.c_str(),
                 desktop::runnerUsage().c_str());
    return 2;
  }
  desktop::RunnerOptions& options = parsed.options;
  if (options.showHelp) {
    std::fputs(desktop::runnerUsage().c_str(), stdout);
    return 0;
  }

  // Leaves before the recorder is made, so a replay is neither recorded nor played by the bot.
  if (!options.replayFile.empty()) return replay(options);

  // Declared at this level so that it outlives either runGame call below; it stays empty without a
  // record file.
  std::optional<desktop::RunRecorder> recorder;
  if (!options.recordFile.empty()) {
    // A record repeats only with seeded chance.
    if (!options.seed) options.seed = static_cast<std::uint64_t>(std::time(nullptr));
    recorder.emplace(options.recordFile);
  }
  auto recorded = [&](desktop::RunnerHooks hooks) {
    return recorder ? recorder->wrap(std::move(hooks)) : hooks;
  };

  if (!options.autoplay.empty()) {
    // The bot plays one match; the run ends with it.
    desktop::Autoplay bot(desktop::autoplayConfigFrom(options));
    // The bot's report is read after the run, so the bot must outlive runGame. The exit status is
    // the run's, whatever the summary line says.
    int status = desktop::runGame(desktop::autoplayRunnerOptions(options), recorded(bot.hooks()));
    std::fprintf(stderr, "tavrin-cricket: %s\n", desktop::summaryLine(bot.report()).c_str());
    return status;
  }

  desktop::RunnerHooks hooks;
  hooks.atEnd = [](desktop::RunContext& c) {
    std::fprintf(stderr, "tavrin-cricket: %ld frames, %zu host calls\n", c.frame,
                 c.host.calls().size());
  };
  return desktop::runGame(options, recorded(hooks));
}
