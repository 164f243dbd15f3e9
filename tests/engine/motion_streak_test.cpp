/*
 * Moves each streak with setPosition, which is what lays down points, then lets the stage step
 * frames that age and draw them. Some tests read only the point count; the others draw a frame and
 * sample its pixels at design coordinates with y up. A streak joins the stage's tree before the
 * frames that have to reach it.
 */
#include "engine/motion_streak.h"

#include <gtest/gtest.h>

#include "render_test_support.h"

namespace {

using engine::Color3B;
using engine::MotionStreak;
using engine::Vec2;

TEST(MotionStreak, RecordsAPointForEachMoveOfAtLeastTheMinimumSegment) {
  rtest::Stage stage(64, 64);
  MotionStreak* streak = MotionStreak::create(1.0f, 3.0f, 2.0f, Color3B::WHITE, nullptr);
  stage.scene()->addChild(streak);
  struct Move {
    Vec2 to;
    std::size_t points;
  };
  // With a minimum of 3, (11,11) is only 1.41 from (10,10) and adds nothing. (13,10) is exactly 3
  // from (10,10) but 2.24 from (11,11), so its point shows that distance is measured from the last
  // recorded point, not the last position.
  const Move moves[] = {{{10, 10}, 1}, {{11, 11}, 1}, {{13, 10}, 2}, {{13, 10}, 2}, {{20, 10}, 3}};
  for (const Move& m : moves) {
    streak->setPosition(m.to);
    EXPECT_EQ(streak->getPointCount(), m.points) << m.to.x << "," << m.to.y;
    EXPECT_EQ(streak->getPosition(), m.to);
  }
  streak->reset();
  EXPECT_EQ(streak->getPointCount(), 0u);
}

TEST(MotionStreak, PointsFadeOutOverTheFadeTimeEvenWhileHidden) {
  rtest::Stage stage(64, 64);
  MotionStreak* streak = MotionStreak::create(0.2f, 1.0f, 1.0f, Color3B::ORANGE, nullptr);
  stage.scene()->addChild(streak);
  streak->setVisible(false);
  streak->setPosition(0, 0);
  stage.step(0.1f);
  streak->setPosition(10, 0);
  EXPECT_EQ(streak->getPointCount(), 2u);
  // The second point was laid 0.1 s later, so it outlives this step and goes with the next.
  stage.step(0.1f);  // the first point is 0.2 s old: gone
  EXPECT_EQ(streak->getPointCount(), 1u);
  stage.step(0.1f);
  EXPECT_EQ(streak->getPointCount(), 0u);
}

TEST(MotionStreak, DrawsAFadingRibbonAlongThePath) {
  rtest::Stage stage(64, 64);
  MotionStreak* streak = MotionStreak::create(1.0f, 1.0f, 6.0f, Color3B::WHITE, nullptr);
  stage.scene()->addChild(streak);
  for (int x = 4; x <= 60; x += 4) {
    streak->setPosition(float(x), 32);
    // The first of the 15 points ends up 0.75 s old and the last 0.05 s, so none reaches the 1 s
    // fade.
    stage.step(0.05f);  // older points have aged more
  }
  // A zero step reads the pixels back without ageing the points.
  stage.frame();
  EXPECT_GT(stage.at(32, 32).r, 0);
  EXPECT_EQ(stage.at(32, 40).r, 0);  // beyond half the stroke
  EXPECT_EQ(stage.at(32, 24).r, 0);
  EXPECT_GT(stage.at(56, 32).r, stage.at(10, 32).r);  // the head is brighter than the tail
}

TEST(MotionStreak, RibbonIsDrawnWhereThePositionsAreNotDraggedByTheNode) {
  rtest::Stage stage(64, 64);
  engine::Node* parent = engine::Node::create();
  parent->setPosition(0, 20);
  stage.scene()->addChild(parent);
  MotionStreak* streak = MotionStreak::create(1.0f, 1.0f, 4.0f, Color3B::WHITE, nullptr);
  parent->addChild(streak);
  streak->setPosition(4, 0);
  streak->setPosition(60, 0);  // head moved far right; the ribbon still spans from x = 4
  stage.frame();
  // Positions are in the parent's space, so y = 0 shows up at y = 20.
  EXPECT_GT(stage.at(10, 20).r, 0);
  EXPECT_GT(stage.at(50, 20).r, 0);
  EXPECT_EQ(stage.at(30, 30).r, 0);
}

TEST(MotionStreak, MissingTextureLeavesAPlainRibbon) {
  rtest::Stage stage(64, 64);
  rtest::LogCapture log;
  MotionStreak* streak =
      MotionStreak::create(0.2f, 1.0f, 4.0f, Color3B::WHITE, rtest::dataPath("no_ball.png"));
  ASSERT_NE(streak, nullptr);
  EXPECT_EQ(streak->getTexture(), nullptr);
  EXPECT_EQ(log.count("no_ball.png"), 1);
  stage.scene()->addChild(streak);
  streak->setPosition(10, 32);
  streak->setPosition(50, 32);
  stage.frame();
  EXPECT_GT(stage.at(30, 32).r, 0);

  std::string ball = rtest::writeSolidPng("ball.png", 8, 8, {255, 255, 255, 255});
  MotionStreak* textured = MotionStreak::create(0.2f, 1.0f, 4.0f, Color3B::ORANGE, ball);
  ASSERT_NE(textured->getTexture(), nullptr);
  stage.scene()->addChild(textured);
  textured->setPosition(10, 10);
  textured->setPosition(50, 10);
  stage.frame();
  const engine::Color4B c = stage.at(30, 10);
  EXPECT_EQ(c.r, 255);
  EXPECT_NEAR(c.g, 127, 2);
  EXPECT_EQ(c.b, 0);
}

}  // namespace
