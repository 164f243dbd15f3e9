/*
 * Checks how text labels measure, wrap, align, tint and render their text. Measuring and making
 * pixels are separate steps: a changed string gets its new size at once, but its picture is made
 * only when it is needed, and the tests watch two counters to prove it. Most pixel checks put a
 * label on a small stage, draw a frame and look for lit pixels on the black background, with y
 * growing upwards. The density tests replace the view of the shared Director instead, which is why
 * the fixture resets it after each test.
 */
#include "engine/label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_internal/font.h"
#include "render_test_support.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::FontCache;
using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

// Asking for this font by name does not count as falling back, as the missing font test shows.
const std::string kFont = FontCache::kSystemFallback;

class LabelTest : public ::testing::Test {
 protected:
  // The Director and the font cache are shared by the process. Without this a view set by one test
  // would change the density of labels in the next, and fonts already looked up would carry over.
  void TearDown() override {
    engine::Director::shared().reset();
    FontCache::shared().purge();
  }
};

// Columns of the stage holding ink brighter than `threshold` in rows [y0, y1).
std::pair<int, int> inkColumns(const rtest::Stage& stage, int w, int y0, int y1,
                               int threshold = 60) {
  // Both stay -1 when no column holds ink, so a caller comparing them with a range fails rather
  // than passes.
  int first = -1, last = -1;
  // Columns are the outer loop, so the first lit one sets `first` and every later one moves
  // `last`. One lit pixel settles a column, hence the break.
  for (int x = 0; x < w; ++x)
    for (int y = y0; y < y1; ++y)
      if (stage.at(x, y).r > threshold || stage.at(x, y).g > threshold || stage.at(x, y).b > threshold) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

TEST_F(LabelTest, SizeGrowsWithTheTextAndItsLines) {
  Label* shortLabel = Label::create("12", kFont, 20);
  Label* longLabel = Label::create("1234567", kFont, 20);
  Label* twoLines = Label::create("12\n12", kFont, 20);
  Label* threeLines = Label::create("12\n12\n12", kFont, 20);
  Label* bigger = Label::create("12", kFont, 40);
  const Size one = shortLabel->getContentSize();
  EXPECT_GT(one.width, 0);
  EXPECT_GT(one.height, 0);
  EXPECT_GT(longLabel->getContentSize().width, one.width);
  // Same font and one line each, so the height must not depend on how many characters there are.
  EXPECT_EQ(longLabel->getContentSize().height, one.height);
  // The widest line decides the width, and here both lines are equal.
  EXPECT_EQ(twoLines->getContentSize().width, one.width);
  // A loose factor rather than 2, as the exact line spacing belongs to the font.
  EXPECT_GT(twoLines->getContentSize().height, one.height * 1.5f);
  EXPECT_GT(threeLines->getContentSize().height, twoLines->getContentSize().height);
  EXPECT_EQ(threeLines->getLineCount(), 3);
  EXPECT_GT(bigger->getContentSize().width, one.width * 1.5f);
  EXPECT_GT(bigger->getContentSize().height, one.height * 1.5f);
  EXPECT_EQ(shortLabel->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, DimensionsFixTheBoxAndAWidthAloneWrapsTheText) {
  const std::string text = "Get for \n1000 VuduDarav and more words to wrap";
  struct Case {
    Size dimensions;
    bool fixedHeight;
  };
  // Has no box, so it breaks only at the newline in the text and serves as the baseline for the
  // wrapped labels.
  Label* free = Label::create(text, kFont, 16);
  // A height of 0 means the box grows with the text. With 80 x 30 the height stays 30 however many
  // lines the wrapping makes.
  const Case cases[] = {{Size(300, 120), true}, {Size(80, 0), false}, {Size(80, 30), true}};
  for (const Case& c : cases) {
    Label* label = Label::create(text, kFont, 16, c.dimensions);
    EXPECT_EQ(label->getContentSize().width, c.dimensions.width);
    if (c.fixedHeight) {
      EXPECT_EQ(label->getContentSize().height, c.dimensions.height);
    } else {
      EXPECT_GT(label->getContentSize().height, free->getContentSize().height);
      EXPECT_GT(label->getLineCount(), free->getLineCount());
    }
  }
  // Changing the box re-lays the text out.
  Label* label = Label::create(text, kFont, 16);
  const int lines = label->getLineCount();
  label->setDimensions(Size(60, 0));
  EXPECT_GT(label->getLineCount(), lines);
  EXPECT_EQ(label->getContentSize().width, 60);
}

TEST_F(LabelTest, EmptyAndBlankTexts) {
  rtest::Stage stage(32, 32);
  Label* empty = Label::create("", kFont, 20);
  // With no text and no box there is nothing to measure, whereas the boxed label below keeps the
  // size it was given.
  EXPECT_EQ(empty->getContentSize(), Size(0, 0));
  EXPECT_EQ(empty->getLineCount(), 0);
  Label* boxed = Label::create("", kFont, 20, Size(50, 20));
  EXPECT_EQ(boxed->getContentSize(), Size(50, 20));
  Label* blank = Label::create(" ", kFont, 20);  // the over indicator starts with " "
  EXPECT_GT(blank->getContentSize().height, 0);
  EXPECT_EQ(blank->getLineCount(), 1);
  // Drawn at the middle of the stage to show that a label without any text draws nothing and
  // leaves the background black.
  empty->setPosition(16, 16);
  stage.scene()->addChild(empty);
  stage.frame();
  EXPECT_EQ(stage.at(16, 16), Color4B(0, 0, 0, 255));
}

TEST_F(LabelTest, TextIsRenderedAgainOnlyWhenSomethingThatShapesItChanges) {
  Label* label = Label::create("Score", kFont, 20);
  // Checks below are relative to this, so how often creation itself counts does not matter.
  const int initial = label->getRenderCount();
  // Nothing here may count as a render. Colour and opacity do change, but they do not shape the
  // text; the other setters repeat values already in place.
  label->setString("Score");
  label->setColor(Color3B::RED);
  label->setOpacity(100);
  label->setFontSize(20);
  label->setFontName(kFont);
  label->setDimensions(Size());
  label->setHorizontalAlignment(TextHAlignment::Center);
  label->setVerticalAlignment(TextVAlignment::Top);
  EXPECT_EQ(label->getRenderCount(), initial);
  const Size before = label->getContentSize();
  label->setString("Score 100");
  EXPECT_EQ(label->getRenderCount(), initial + 1);
  EXPECT_GT(label->getContentSize().width, before.width);
  EXPECT_EQ(label->getString(), "Score 100");
  label->setFontSize(30);
  // Alignment shapes the text, so it counts even for a single line without a box. With the string
  // and the font size that makes three renders.
  label->setHorizontalAlignment(TextHAlignment::Right);
  EXPECT_EQ(label->getRenderCount(), initial + 3);
}

// Text changed between two drawn frames (or never drawn: headless play) is only measured;
// its glyphs are rendered once, when the label is drawn, and the picture is the same.
TEST_F(LabelTest, TextIsRenderedIntoPixelsOnlyWhenDrawn) {
  rtest::Stage stage(200, 60);
  Label* label = Label::create("0/0", kFont, 20);
  label->setPosition(100, 30);
  stage.scene()->addChild(label);
  stage.frame();
  // The counter belongs to the class, not to one label, so only differences from here are
  // meaningful.
  const std::size_t before = Label::picturesMade();
  // Fifty changes with no frame between them, ending at "50/0". Only the last one may ever become
  // a picture.
  for (int runs = 1; runs <= 50; ++runs) label->setString(std::to_string(runs) + "/0");
  // Read before drawing: the size must already be right for the new text.
  const Size measured = label->getContentSize();
  EXPECT_EQ(Label::picturesMade(), before) << "measured only";
  stage.frame();
  EXPECT_EQ(Label::picturesMade(), before + 1);
  stage.frame();
  EXPECT_EQ(Label::picturesMade(), before + 1) << "an unchanged text is not rendered again";
  EXPECT_EQ(label->getContentSize(), measured) << "drawing changes no measure";
  // The same text made at once and drawn alone gives the same picture.
  std::vector<Color4B> drawnLate;
  // Stored row by row. The comparison below walks the stage in the same order, with `i` as the
  // running index.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) drawnLate.push_back(stage.at(x, y));
  // The old label has to go first, or both would be drawn on top of each other.
  label->removeFromParent();
  Label* direct = Label::create("50/0", kFont, 20);
  direct->setPosition(100, 30);
  stage.scene()->addChild(direct);
  stage.frame();
  std::size_t same = 0;
  for (int y = 0, i = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x, ++i) same += stage.at(x, y) == drawnLate[static_cast<std::size_t>(i)];
  // All 200 x 60 = 12000 pixels must match. Counting them gives one failure instead of thousands.
  EXPECT_EQ(same, drawnLate.size());
}

TEST_F(LabelTest, MissingFontFallsBackWithOneLogLine) {
  // Has to exist before the labels, since the line is logged while they are being made.
  rtest::LogCapture log;
  Label* label = Label::create("Hello", "fonts/Modern Grotesk Missing.ttf", 20);
  Label* again = Label::create("Hello again", "fonts/Modern Grotesk Missing.ttf", 24);
  EXPECT_TRUE(label->isUsingFallbackFont());
  EXPECT_GT(label->getContentSize().width, 0);
  EXPECT_GT(again->getContentSize().width, label->getContentSize().width);
  // Two labels in two sizes ask for the same missing file, yet it is reported once.
  EXPECT_EQ(log.count("Modern Grotesk Missing.ttf"), 1);
  EXPECT_FALSE(Label::create("Hello", kFont, 20)->isUsingFallbackFont());
}

TEST_F(LabelTest, AlignmentPlacesTheLinesInsideTheBox) {
  rtest::Stage stage(200, 60);
  struct Case {
    TextHAlignment h;
    int minLeft, maxLeft;    // where the ink may start
    int minRight, maxRight;  // where it may end
  };
  // The box spans x 20..180 (label centred at 100, width 160).
  const Case cases[] = {
      {TextHAlignment::Left, 20, 24, 21, 110},
      {TextHAlignment::Center, 60, 99, 101, 140},
      {TextHAlignment::Right, 90, 179, 176, 180},
  };
  for (const Case& c : cases) {
    // The stage is reused, so the label of the previous case must go before its ink is counted
    // again.
    stage.scene()->removeAllChildren();
    Label* label = Label::create("iii", kFont, 20, Size(160, 40), c.h, TextVAlignment::Center);
    label->setPosition(100, 30);
    stage.scene()->addChild(label);
    stage.frame();
    auto [left, right] = inkColumns(stage, 200, 0, 60);
    SCOPED_TRACE(static_cast<int>(c.h));
    EXPECT_GE(left, c.minLeft);
    EXPECT_LE(left, c.maxLeft);
    EXPECT_GE(right, c.minRight);
    EXPECT_LE(right, c.maxRight);
    if (c.h == TextHAlignment::Center) {
      // The limits above would accept lopsided text, so the middle is checked too.
      EXPECT_NEAR((left + right) / 2.0, 100, 3);
    }
  }
}

TEST_F(LabelTest, VerticalAlignmentMovesTheBlockInsideTheBox) {
  rtest::Stage stage(60, 200);
  struct Case {
    TextVAlignment v;
    int expectNear;  // design y of the ink's middle
  };
  // The box spans y 20..180.
  const Case cases[] = {{TextVAlignment::Top, 168}, {TextVAlignment::Center, 100},
                        {TextVAlignment::Bottom, 32}};
  for (const Case& c : cases) {
    stage.scene()->removeAllChildren();
    Label* label = Label::create("H", kFont, 20, Size(40, 160), TextHAlignment::Center, c.v);
    label->setPosition(30, 100);
    stage.scene()->addChild(label);
    stage.frame();
    int top = -1, bottom = -1;
    // Rows are walked from y 0 upwards, so the first lit row is the bottom of the ink and the last
    // one its top.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 60; ++x)
        if (stage.at(x, y).r > 60) {
          if (bottom < 0) bottom = y;
          top = y;
          break;
        }
    // Without ink both would be -1 and the middle below would be a meaningless -1.
    ASSERT_GE(bottom, 0);
    EXPECT_NEAR((top + bottom) / 2.0, c.expectNear, 8) << static_cast<int>(c.v);
  }
}

TEST_F(LabelTest, ColourTintsTheText) {
  rtest::Stage stage(100, 40);
  Label* label = Label::create("MMMM", kFont, 30);
  label->setPosition(50, 20);
  label->setColor(Color3B(255, 222, 46));
  stage.scene()->addChild(label);
  stage.frame();
  // Wide letters at a large size are used so that some pixel is fully covered and shows the exact
  // tint, not a blend with the background.
  bool found = false;
  for (int x = 0; x < 100 && !found; ++x)
    for (int y = 0; y < 40 && !found; ++y)
      if (stage.at(x, y) == Color4B(255, 222, 46, 255)) found = true;
  EXPECT_TRUE(found);
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 40; ++y) {
      Color4B c = stage.at(x, y);
      // Edge pixels are blends of the tint with black, which lowers all channels together, so blue
      // (46) cannot pass green (222).
      ASSERT_LE(c.b, c.g);  // never whiter than the tint
    }
}

TEST_F(LabelTest, TextIsRenderedAtTheScreensDensity) {
  engine::Director::shared().reset();
  // 128 pixels shown as 64 design units gives 2 pixels per point, the density expected below.
  engine::Director::shared().setView(engine::View::createHeadless(Size(128, 128)));
  engine::Director::shared().getView()->setDesignResolutionSize(64, 64,
                                                                engine::ResolutionPolicy::ExactFit);
  Label* label = Label::create("Sharp", kFont, 12);
  const Size points = label->getContentSize();
  // No frame has been drawn, so asking for the texture must be enough to have it made.
  ASSERT_NE(label->getTexture(), nullptr);
  EXPECT_EQ(label->getTexture()->getPixelsPerPoint(), 2.0f);
  // One pixel of slack, as a texture is a whole number of pixels wide.
  EXPECT_NEAR(label->getTexture()->getPixelsWide(), points.width * 2, 1);
  // The same text at the same size on a 1:1 screen measures about the same in points.
  engine::Director::shared().reset();
  Label* plain = Label::create("Sharp", kFont, 12);
  // Only about the same: glyphs rasterised at 12 and at 24 pixels need not measure exactly alike.
  EXPECT_NEAR(plain->getContentSize().width, points.width, points.width * 0.15f);
  EXPECT_EQ(plain->getTexture()->getPixelsPerPoint(), 1.0f);
}

TEST_F(LabelTest, ALabelMadeBeforeItsViewFollowsTheDensityOnTheNextFrameDrawnOrNot) {
  for (bool drawing : {true, false}) {
    SCOPED_TRACE(drawing ? "drawn" : "not drawn");
    engine::Director& d = engine::Director::shared();
    d.reset();
    // Made after the reset and before a view is set, so it starts at 1 pixel per point.
    Label* label = Label::create("Sharp", kFont, 12);
    ASSERT_EQ(label->getTexture()->getPixelsPerPoint(), 1.0f);
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(label);
    d.setView(engine::View::createHeadless(Size(128, 128)));
    d.getView()->setDesignResolutionSize(64, 64, engine::ResolutionPolicy::ExactFit);
    d.runWithScene(scene.get());
    // With drawing off the label must still notice the new density, as its size is read even when
    // nothing is shown.
    d.setDrawingEnabled(drawing);
    // Taken after the view has changed but before any frame, so the single extra render can be
    // pinned to the next step.
    const int renders = label->getRenderCount();
    d.stepFrame(0);
    EXPECT_EQ(label->getRenderCount(), renders + 1);
    EXPECT_EQ(label->getTexture()->getPixelsPerPoint(), 2.0f);
    d.stepFrame(0);
    EXPECT_EQ(label->getRenderCount(), renders + 1) << "once per change of density";
  }
}

}  // namespace
