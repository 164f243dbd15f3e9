// Once a match has started nothing decodes a picture file: everything a match can show
// (intro, captions, message screens and their backdrops, sheets) is loaded at match entry,
// so no frame of play stalls on a file. Counted through the texture cache while seeded bot
// matches are played headless with every frame drawn.
#include "desktop/autoplay.h"
#include "desktop/runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/texture_cache.h"
#include "game/manager/game_manager.h"

namespace {

struct Decode {
  long frame;
  std::string path;
};

struct MatchCase {
  const char* name;
  desktop::AutoplayMode mode;
  std::uint64_t seed;
  int overs;  // quick play only (0: the mode's own)
  long frames;  // the run's length: long enough for the screens named below
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class MatchDecodes : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchDecodes, NoPictureIsDecodedAfterTheMatchHasStarted) {
  const MatchCase& c = GetParam();
  const std::filesystem::path dir =
      std::filesystem::path(std::getenv("TC_DATA_DIR")) / "match_decodes" / c.name;
  std::filesystem::remove_all(dir);
  desktop::RunnerOptions options;
  options.headless = true;
  options.drawAllFrames = true;
  options.frameSize = engine::Size(160, 240);
  options.dataDir = (dir / "data").string();
  options.autoplay = desktop::autoplayModeName(c.mode);
  options.seed = c.seed;
  options.frames = c.frames;

  desktop::AutoplayConfig config;
  config.mode = c.mode;
  config.seed = c.seed;
  config.skill = desktop::defaultSkill(c.mode);
  if (c.overs) config.overs = c.overs;
  desktop::Autoplay bot(config);
  desktop::RunnerHooks hooks = bot.hooks();

  // The match has started from the first frame after the one that built its layer.
  long frame = 0;
  long matchFrom = -1;
  std::vector<Decode> inPlay;
  auto afterFrame = hooks.afterFrame;
  hooks.afterFrame = [&](desktop::RunContext& ctx) {
    frame = ctx.frame;
    GameManager* g = GameManager::m_mySingleton;
    const bool inMatch = g && g->gameLayer;
    if (inMatch && matchFrom < 0) matchFrom = frame + 1;
    if (!inMatch) matchFrom = -1;  // left the match: a new one loads at its own entry
    if (afterFrame) afterFrame(ctx);
  };
  engine::TextureCache::shared().setDecodeObserver([&](const std::string& path) {
    if (matchFrom >= 0 && frame + 1 >= matchFrom) inPlay.push_back({frame + 1, path});
  });
  desktop::runGame(desktop::autoplayRunnerOptions(options), hooks);
  engine::TextureCache::shared().setDecodeObserver(nullptr);

  const desktop::AutoplayReport& r = bot.report();
  EXPECT_GT(r.balls, 0) << "the bot never played: " << r.error;
  std::string list;
  for (const Decode& d : inPlay) list += "\n  frame " + std::to_string(d.frame) + ": " + d.path;
  EXPECT_TRUE(inPlay.empty()) << inPlay.size() << " decodes during play:" << list;
  std::filesystem::remove_all(dir);
}

// A quick match with boundaries (their captions), the spin wheel and the reward screen, and
// a tournament innings with over summaries, no-ball reviews and the spin wheel.
INSTANTIATE_TEST_SUITE_P(SeededMatches, MatchDecodes,
                         ::testing::Values(MatchCase{"quick", desktop::AutoplayMode::Quick, 3, 1, 1500},
                                           MatchCase{"tournament", desktop::AutoplayMode::Tournament, 5, 0, 4400}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
