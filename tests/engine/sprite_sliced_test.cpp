/*
 * Draws a 12 x 12 panel through SlicedSprite at other sizes and reads single pixels back to see
 * where its corners, edges and middle land. The fixture writes the panel as a plain picture and as
 * two frames of a sheet, and the frames must be in the shared cache before a test asks for them by
 * name. A test then makes a sprite, sizes and places it, adds it to the scene and runs a frame
 * before it probes. Stage rows count from the bottom, picture rows from the top.
 */
#include "engine/sprite_sliced.h"

#include <gtest/gtest.h>

#include "engine/sprite_frame_cache.h"
#include "render_test_support.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::SlicedSprite;

const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kGreen(0, 255, 0, 255),
    kBlack(0, 0, 0, 255);

// 12 x 12: a red border 4 wide, a blue 4 x 4 middle, the top-left corner green.
Color4B panel(int x, int y) {
  if (x < 4 && y < 4) return kGreen;
  if (x >= 4 && x < 8 && y >= 4 && y < 8) return kBlue;
  return kRed;
}

class SlicedSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_stage = std::make_unique<rtest::Stage>(64, 64);
    m_file = rtest::writePng("panel.png", 12, 12, panel);
    // The same panel in a sheet, once upright and once stored a quarter turn clockwise.
    rtest::writePng("panels.png", 32, 16, [](int x, int y) -> Color4B {
      if (x < 12 && y < 12) return panel(x, y);
      // Picture pixel (px, py) is stored at region (11 - py, px): the green corner's (0, 0) lands
      // at sheet (27, 0), the region's top right.
      if (x >= 16 && x < 28 && y < 12) return panel(y, 11 - (x - 16));
      return Color4B(0, 0, 0, 0);
    });
    rtest::writeText("panels.plist",
                     rtest::sheetText({{"panel_up.png", "{{0,0},{12,12}}"},
                                       {"panel_turned.png", "{{16,0},{12,12}}", "{0,0}", true}},
                                      "panels.png"));
    ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(rtest::dataPath("panels.plist")));
  }
  void TearDown() override { m_stage.reset(); }

  std::unique_ptr<rtest::Stage> m_stage;
  std::string m_file;
};

TEST_F(SlicedSpriteTest, StretchingKeepsTheCornersAndStretchesTheMiddle) {
  struct Case {
    const char* what;
    std::function<SlicedSprite*()> make;
  };
  const Case cases[] = {
      {"file, explicit insets", [&] { return SlicedSprite::create(m_file, Rect(4, 4, 4, 4)); }},
      {"file, middle third", [&] { return SlicedSprite::create(m_file); }},
      {"upright frame", [] { return SlicedSprite::createWithSpriteFrameName("panel_up.png"); }},
      {"turned frame", [] { return SlicedSprite::createWithSpriteFrameName("panel_turned.png"); }},
  };
  // The default insets cut a 12 x 12 picture into thirds of 4, the same as the explicit rect, so
  // one set of probes serves the four rows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_stage->scene()->removeAllChildren();
    SlicedSprite* sprite = c.make();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(12, 12));
    sprite->setContentSize(Size(40, 20));  // box x 12..52, y 22..42
    sprite->setPosition(32, 32);
    m_stage->scene()->addChild(sprite);
    m_stage->frame();
    EXPECT_EQ(m_stage->at(14, 40), kGreen);  // top-left corner, unstretched 4 x 4
    // Scaled with the box, the green corner would be 4 * 40 / 12, about 13 wide, and x 17 would
    // still be green.
    EXPECT_EQ(m_stage->at(17, 40), kRed);    // the top edge starts right after it
    EXPECT_EQ(m_stage->at(14, 37), kRed);    // the left edge starts right below it
    EXPECT_EQ(m_stage->at(32, 40), kRed);
    EXPECT_EQ(m_stage->at(20, 27), kBlue);   // the middle fills 16..48 x 26..38
    EXPECT_EQ(m_stage->at(46, 36), kBlue);
    EXPECT_EQ(m_stage->at(50, 24), kRed);
    EXPECT_EQ(m_stage->at(11, 32), kBlack);
    EXPECT_EQ(m_stage->at(32, 43), kBlack);
  }
}

TEST_F(SlicedSpriteTest, BoxSmallerThanTheCornersShrinksThemInProportion) {
  SlicedSprite* sprite = SlicedSprite::create(m_file, Rect(4, 4, 4, 4));
  // Two corners of 4 need 8 but the box has 6, so they scale by 6 / 8 to 3 and no middle is left.
  sprite->setContentSize(Size(6, 6));  // corners become 3 x 3: box 29..35
  sprite->setPosition(32, 32);
  m_stage->scene()->addChild(sprite);
  m_stage->frame();
  EXPECT_EQ(m_stage->at(29, 34), kGreen);
  EXPECT_EQ(m_stage->at(33, 30), kRed);
  EXPECT_EQ(m_stage->at(36, 32), kBlack);
}

TEST_F(SlicedSpriteTest, MissingPictureIsAnEmptySprite) {
  rtest::LogCapture log;
  SlicedSprite* sprite = SlicedSprite::create(rtest::dataPath("no_panel.png"));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(log.count("no_panel.png"), 1);
  // A size without a picture must still draw nothing.
  sprite->setContentSize(Size(30, 30));
  sprite->setPosition(32, 32);
  m_stage->scene()->addChild(sprite);
  m_stage->frame();
  EXPECT_EQ(m_stage->at(32, 32), kBlack);
}

}  // namespace
