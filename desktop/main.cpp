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
  if (parsed.options.showHelp) {
    std::fputs(desktop::runnerUsage().c_str(), stdout);
    return 0;
  }
  return desktop::runGame(parsed.options);
}
