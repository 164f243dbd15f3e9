// The match draws its ground, title and pitch from one kept picture, and the HUD's plates from
// a picture kept over it: seeded bot matches played headless with every frame drawn show, frame
// after frame, exactly the pixels of drawing them directly (through the toss, the deliveries,
// hits, boundaries and the message screens), at frame sizes of the design's shape and of
// others; and the ground's picture is drawn again only rarely.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/autoplay.h"
#include "desktop/runner.h"
#include "engine/cached_node.h"
#include "engine/director.h"
#include "engine/renderer.h"
#include "game/manager/game_manager.h"
#include "game/match/game_layer_cric.h"

namespace {

struct FrameCase {
  const char* name;
  engine::Size frame;
  long frames;
  int every;  // compare every n-th frame of the match
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class BackPicture : public ::testing::TestWithParam<FrameCase> {
 protected:
  void TearDown() override { engine::CachedNode::setCachingEnabled(true); }
};

TEST_P(BackPicture, ShowsExactlyWhatDrawingTheGroundDirectlyShows) {
  const FrameCase& c = GetParam();
  const std::filesystem::path dir =
      std::filesystem::path(std::getenv("TC_DATA_DIR")) / "back_picture" / c.name;
  std::filesystem::remove_all(dir);
  desktop::RunnerOptions options;
  options.headless = true;
  options.drawAllFrames = true;
  options.frameSize = c.frame;
  options.dataDir = (dir / "data").string();
  options.autoplay = desktop::autoplayModeName(desktop::AutoplayMode::Quick);
  options.seed = 3;
  options.frames = c.frames;
  desktop::AutoplayConfig config;
  config.mode = desktop::AutoplayMode::Quick;
  config.seed = 3;
  config.skill = desktop::defaultSkill(config.mode);
  config.overs = 1;
  desktop::Autoplay bot(config);
  desktop::RunnerHooks hooks = bot.hooks();

  long compared = 0, matchFrames = 0, firstDifferent = -1;
  unsigned long renders = 0;
  auto afterFrame = hooks.afterFrame;
  hooks.afterFrame = [&](desktop::RunContext& ctx) {
    GameManager* g = GameManager::m_mySingleton;
    GameLayer_Cric* layer = g ? g->gameLayer : nullptr;
    engine::Director& d = engine::Director::shared();
    if (layer && layer->m_backPicture && d.isPictureUpToDate()) {
      renders = layer->m_backPicture->getPictureRenders();
      if (++matchFrames % c.every == 0) {
        engine::Renderer* r = d.getRenderer();
        std::vector<uint8_t> cached, direct;
        ASSERT_TRUE(r->readPixels(cached));
        engine::CachedNode::setCachingEnabled(false);
        d.drawNow();
        engine::CachedNode::setCachingEnabled(true);
        ASSERT_TRUE(r->readPixels(direct));
        ++compared;
        if (cached != direct && firstDifferent < 0) firstDifferent = ctx.frame;
      }
    }
    if (afterFrame) afterFrame(ctx);
  };
  desktop::runGame(desktop::autoplayRunnerOptions(options), hooks);

  const desktop::AutoplayReport& report = bot.report();
  EXPECT_GT(report.balls, 3) << "the bot hardly played: " << report.error;
  EXPECT_GT(compared, 20);
  EXPECT_EQ(firstDifferent, -1) << "the frames differ from frame " << firstDifferent;
  // Drawn again when the match scene comes in or is uncovered, not with every delivery.
  EXPECT_LT(renders * 20, static_cast<unsigned long>(matchFrames))
      << renders << " pictures in " << matchFrames << " frames";
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Frames, BackPicture,
                         ::testing::Values(FrameCase{"design_640x960", engine::Size(640, 960), 1400, 9},
                                           FrameCase{"small_160x240", engine::Size(160, 240), 2400, 3},
                                           FrameCase{"wide_300x360", engine::Size(300, 360), 1400, 5}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
