// The drawn match: mid-delivery on a headless 640 x 960 view, each figure stands where the
// camera and the scene layout put it, and the ball is on screen where its sprite says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/renderer.h"
#include "engine/sprite.h"
#include "layer_fixture.h"

using matchtest::MatchLayerTest;

namespace {

// Where a node's anchor lands on the screen (design points, y up).
engine::Vec2 onScreen(const engine::Node* node) {
  return node->getParent()->convertToWorldSpace(node->getPosition());
}

// The pixel at a screen point (y up) of the last drawn frame.
struct Pixel {
  int r, g, b;
};
Pixel pixelAt(const std::vector<uint8_t>& rgba, engine::Vec2 p) {
  const int x = static_cast<int>(p.x), y = 960 - 1 - static_cast<int>(p.y);
  const std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

}  // namespace

TEST_F(MatchLayerTest, MidDeliveryTheFiguresStandWhereTheCameraPutsThemAndTheBallIsDrawn) {
  useView();
  ASSERT_NE(startMatch(3), nullptr);
  ASSERT_TRUE(tickUntil([&] { return layer->m_levelState == LS_DELIVERY; }));
  for (int i = 0; i < 12; ++i) tick();
  ASSERT_EQ(layer->m_levelState, LS_DELIVERY);
  engine::Director::shared().stepFrame(0.001f);  // draw without a further tick
  if (const char* out = std::getenv("TC_MATCH_SCREENSHOT"))
    engine::Director::shared().getRenderer()->saveScreenshot(out);

  const engine::Vec2 pitch = onScreen(layer->m_pitch);
  const engine::Rect pitchBox = layer->m_pitch->getBoundingBox();
  const engine::Vec2 batsman = onScreen(layer->m_batsmanSprite);
  const engine::Vec2 bowler = onScreen(layer->m_fastBowler);
  const engine::Vec2 keeper = onScreen(layer->m_keeper);
  const engine::Vec2 umpire = onScreen(layer->m_umpire);
  const engine::Vec2 ball = onScreen(layer->m_ball);
  const engine::Vec2 shadow = onScreen(layer->m_ballShadow);
  const engine::Vec2 stumps = layer->m_stumps->convertToWorldSpace(engine::Vec2(0, 0));
  const engine::Vec2 crease = onScreen(layer->m_pitchLineUp);
  const engine::Vec2 bowlersCrease = onScreen(layer->m_pitchLineDown);

  // The pitch in the middle, from the bowler's crease near its bottom to the batsman's near its top.
  EXPECT_EQ(pitch, engine::Vec2(320, 384));
  EXPECT_NEAR(crease.y, pitchBox.getMaxY(), 40);
  EXPECT_NEAR(bowlersCrease.y, pitchBox.getMinY(), 80);
  EXPECT_NEAR(crease.x, 320, 1);
  // Batsman and keeper at the far crease, the stumps standing on it; the bowler and the
  // umpire large at the near end; all on the centre line give or take a figure's width.
  EXPECT_NEAR(batsman.y - crease.y, 45, 40);
  EXPECT_NEAR(keeper.y - crease.y, 50, 30);
  EXPECT_NEAR(stumps.y, crease.y, 15);
  EXPECT_NEAR(stumps.x, 320, 30);
  EXPECT_LT(bowler.y, pitch.y);
  EXPECT_LT(umpire.y, bowler.y);
  for (engine::Vec2 p : {batsman, keeper, bowler, umpire}) EXPECT_NEAR(p.x, 320, 120);
  // A bowler at the near end is drawn larger than the batsman at the far one.
  EXPECT_GT(layer->m_fastBowler->getScaleX() * 2.2f, 1.0f);
  // The ball in flight between the two ends, above its shadow, both visible.
  EXPECT_TRUE(layer->m_ball->isVisible());
  EXPECT_TRUE(layer->m_ballShadow->isVisible());
  EXPECT_GT(ball.y, bowler.y);
  EXPECT_LT(ball.y, crease.y);
  EXPECT_GT(ball.y, shadow.y);
  EXPECT_NEAR(ball.x, shadow.x, 6);

  std::vector<uint8_t> rgba;
  ASSERT_TRUE(engine::Director::shared().getRenderer()->readPixels(rgba));
  ASSERT_EQ(rgba.size(), 640u * 960u * 4u);
  // The ball sprite is placed half its size off its projected point; its picture is around it.
  const engine::Size ballSize = layer->m_ball->getBoundingBox().size * 2.2f;
  const Pixel red = pixelAt(rgba, ball);
  EXPECT_GT(red.r, red.g + 60) << "ball at " << ball.x << "," << ball.y << " size " << ballSize.width;
  const Pixel ground = pixelAt(rgba, engine::Vec2(20, 900));
  EXPECT_GT(ground.g, ground.r);  // grass outside the pitch
}
