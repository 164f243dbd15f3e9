// tavrin-cricket: the game on a desktop, in a window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/runner.h"
#include "desktop/runner_options.h"

int main(int argc, char** argv) {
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

  desktop::RunnerHooks hooks;
  // The autoplay driver and its report plug in here through the hooks.
  if (!options.autoplay.empty()) {
    std::fprintf(stderr,
                 "tavrin-cricket: no autoplay driver in this build; --autoplay %s is ignored\n",
                 options.autoplay.c_str());
  }
  hooks.atEnd = [](desktop::RunContext& c) {
    std::fprintf(stderr, "tavrin-cricket: %ld frames, %zu host calls\n", c.frame,
                 c.host.calls().size());
  };
  return desktop::runGame(options, hooks);
}
