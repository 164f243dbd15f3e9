// The figures' frames kept by number show, tick by tick, exactly the frames their names
// say: over whole balls of a seeded match (run-up, release, the shot, the keeper), each
// piece of the bowler and the batsman shows the sheet frame named for its frame number.
#include <gtest/gtest.h>

#include <string>

#include "engine/sprite_frame_cache.h"
#include "game/assets/asset_names.h"
#include "layer_fixture.h"

using matchtest::MatchLayerTest;

namespace {

engine::SpriteFrame* frameNamed(const std::string& name) {
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
  return cache.hasSpriteFrame(name) ? cache.getSpriteFrameByName(name) : nullptr;
}

}  // namespace

TEST_F(MatchLayerTest, EveryTickTheFiguresShowTheFramesTheirNamesSay) {
  for (uint64_t seed : {3u, 8u}) {
    SCOPED_TRACE(seed);
    ASSERT_NE(startMatch(seed), nullptr);
    int checked = 0;
    for (int i = 0; i < 600; ++i) {
      tick();
      if (layer->m_levelState == LS_START) continue;
      const int bowlerFrame = std::min(layer->m_bowlerFrame, layer->currentBowlerFrameCount() - 1);
      for (int piece : {1, 2}) {
        const std::string bowler =
            layer->m_spinBowling ? assets::spinBowlerFrame(layer->m_bolwer_index_slow, bowlerFrame, piece)
                                 : assets::fastBowlerFrame(layer->m_bolwer_index_fast, bowlerFrame, piece);
        engine::Sprite* shown = layer->m_spinBowling ? (piece == 1 ? layer->m_spinBowler : layer->m_spinBowlerSkin)
                                                     : (piece == 1 ? layer->m_fastBowler : layer->m_fastBowlerSkin);
        ASSERT_NE(frameNamed(bowler), nullptr) << bowler;
        EXPECT_EQ(shown->getSpriteFrame(), frameNamed(bowler)) << "tick " << i << ": " << bowler;
        const int frame = layer->CurrentBatsmanFrame();
        const std::string batsman = assets::batsmanFrameName(frame, layer->m_altFrames, layer->m_revFrames,
                                                             layer->isWorldMirrored(), piece);
        if (batsman.empty()) continue;
        engine::Sprite* bat = piece == 1 ? layer->m_batsmanSprite : layer->m_batsmanSkin;
        EXPECT_EQ(bat->getSpriteFrame(), frameNamed(batsman)) << "tick " << i << ": " << batsman;
        ++checked;
      }
    }
    EXPECT_GT(checked, 100);
  }
}
