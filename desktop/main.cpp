// tavrin-cricket: the game on a desktop, in a window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/autoplay.h"
#include "engine/file_utils.h"
#include "desktop/runner.h"
#include "desktop/runner_options.h"

int main(int argc, char** argv) {
  engine::FileUtils::shared().setDataFolderName("tavrin-cricket");
  std::vector<std::string> args(argv + 1, argv + argc);
  desktop::ParseResult parsed = desktop::parseRunnerOptions(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "tavrin-cricket: %s\n%s", parsed.error.c_str(),
                 desktop::runnerUsage().c_str());
    return 2;
  }
  const desktop::RunnerOptions& options = parsed.options;
  if (options.showHelp) {
    std::fputs(desktop::runnerUsage().c_str(), stdout);
    return 0;
  }

  if (!options.autoplay.empty()) {
    // The bot plays one match; the run ends with it.
    desktop::Autoplay bot(desktop::autoplayConfigFrom(options));
    int status = desktop::runGame(desktop::autoplayRunnerOptions(options), bot.hooks());
    const desktop::AutoplayReport& r = bot.report();
    std::fprintf(stderr,
                 "tavrin-cricket: autoplay %s: %s, %d/%d in %d balls, coins %d -> %d, %ld frames%s%s\n",
                 r.mode.c_str(), r.result.c_str(), r.runs, r.wickets, r.balls, r.coinsBefore,
                 r.coinsAfter, r.frames, r.error.empty() ? "" : "; ", r.error.c_str());
    return status;
  }

  desktop::RunnerHooks hooks;
  hooks.atEnd = [](desktop::RunContext& c) {
    std::fprintf(stderr, "tavrin-cricket: %ld frames, %zu host calls\n", c.frame,
                 c.host.calls().size());
  };
  return desktop::runGame(options, hooks);
}
