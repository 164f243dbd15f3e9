/*
 * Draws sprites on a small stage and checks by single pixels where the picture lands and which way
 * round it is. The pictures come from PNG files and a sheet written on the spot; the main one has
 * four differently coloured quadrants, so a flip, a turn or a mix-up of the two changes the order
 * of the colours. Frames and textures live in shared caches, which the fixture clears around each
 * test. A drawing test creates the sprite, places it, adds it to the scene and runs a frame before
 * it reads pixels; a later change shows after the next frame.
 */
#include "engine/sprite.h"

#include <gtest/gtest.h>

#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "render_test_support.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrameCache;
using engine::Vec2;

const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kGreen(0, 255, 0, 255),
    kWhite(255, 255, 255, 255), kBlack(0, 0, 0, 255);

// An 8 x 4 picture in four quadrants: top-left red, top-right blue, bottom-left green,
// bottom-right white (rows counted from the top).
Color4B quadrant(int x, int y) {
  if (y < 2) return x < 4 ? kRed : kBlue;
  return x < 4 ? kGreen : kWhite;
}

// What the four quadrants of a drawn picture show.
struct Corners {
  Color4B topLeft, topRight, bottomLeft, bottomRight;
};
// The order is top left, top right, bottom left, bottom right; the case tables below list their
// colours the same way.
const Corners kUpright{kRed, kBlue, kGreen, kWhite};

// Checks the picture's quadrants at the probe columns `left`, `right` and rows `top`, `bottom`.
void expectCorners(const rtest::Stage& stage, int left, int right, int top, int bottom,
                   const Corners& c) {
  // Stage rows grow upwards, so `top` is the larger number, such as 33 against 30 for `bottom`.
  EXPECT_EQ(stage.at(left, top), c.topLeft) << "top left";
  EXPECT_EQ(stage.at(right, top), c.topRight) << "top right";
  EXPECT_EQ(stage.at(left, bottom), c.bottomLeft) << "bottom left";
  EXPECT_EQ(stage.at(right, bottom), c.bottomRight) << "bottom right";
}

class SpriteTest : public ::testing::Test {
 protected:
  // Frames are found by name, so entries left from another test could stand in for a missing one.
  void SetUp() override { rtest::clearCaches(); }
  void TearDown() override { rtest::clearCaches(); }

  // Loads a 64 x 64 sheet: "quad.png" the 8 x 4 quadrant picture at (0,0); "turned.png" the
  // same picture stored a quarter turn clockwise at (16,0); "trimmed.png" a 10 x 10 yellow
  // square cut from a 20 x 20 original, its centre 3 right and 2 below the original's.
  void loadSheet() {
    rtest::writePng("sprites.png", 64, 64, [](int x, int y) -> Color4B {
      if (x < 8 && y < 4) return quadrant(x, y);
      // The plist gives this region the upright size {8,4} with the rotated flag set; in the sheet
      // it takes 4 columns and 8 rows.
      if (x >= 16 && x < 20 && y < 8) {
        // Rotated storage: picture pixel (px, py) sits at region (3 - py, px).
        const int px = y, py = 3 - (x - 16);
        // Sheet pixel (19, 0) gives (0, 0), red, and (16, 0) gives (0, 3), green: the picture's
        // left edge lies along the top of the region.
        return quadrant(px, py);
      }
      if (x >= 32 && x < 42 && y >= 32 && y < 42) return Color4B(255, 255, 0, 255);
      return Color4B(0, 0, 0, 0);
    });
    // The offset's y points up, so -2 means 2 below the centre. The last field is the untrimmed
    // size.
    rtest::writeText("sprites.plist",
                     rtest::sheetText({{"quad.png", "{{0,0},{8,4}}"},
                                       {"turned.png", "{{16,0},{8,4}}", "{0,0}", true},
                                       {"trimmed.png", "{{32,32},{10,10}}", "{3,-2}", false, "{20,20}"}},
                                      "sprites.png"));
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile(rtest::dataPath("sprites.plist")));
  }
};

TEST_F(SpriteTest, FrameSpriteDrawsItsPictureCentredOnItsPosition) {
  rtest::Stage stage(64, 64);
  loadSheet();
  Sprite* sprite = Sprite::createWithSpriteFrameName("quad.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
  EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
  sprite->setPosition(32, 32);  // covers x 28..36, y 30..34
  stage.scene()->addChild(sprite);
  stage.frame();
  // The box splits at x 32 and y 32, so columns 29 and 35 and rows 33 and 30 fall one in each
  // half.
  expectCorners(stage, 29, 35, 33, 30, kUpright);
  EXPECT_EQ(stage.at(27, 32), kBlack);
  EXPECT_EQ(stage.at(32, 35), kBlack);
}

TEST_F(SpriteTest, RotatedFrameIsDrawnUpright) {
  rtest::Stage stage(64, 64);
  loadSheet();
  Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
  EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
  // The flag tells how the picture is stored; the content size above stays that of the upright
  // picture.
  EXPECT_TRUE(sprite->isTextureRectRotated());
  sprite->setPosition(32, 32);
  stage.scene()->addChild(sprite);
  stage.frame();
  // Same probes and colours as for the upright frame: rotated storage must not show.
  expectCorners(stage, 29, 35, 33, 30, kUpright);
}

TEST_F(SpriteTest, TrimmedFrameKeepsItsOriginalBoxAndSitsAtItsOffset) {
  rtest::Stage stage(64, 64);
  loadSheet();
  Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
  EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
  sprite->setPosition(32, 32);  // box 22..42 both ways
  stage.scene()->addChild(sprite);
  struct Case {
    bool flipX;
    int left, bottom;  // expected lower-left of the 10 x 10 square
  };
  // Unflipped: (22 + 5 + 3, 22 + 5 - 2) = (30, 25); mirrored: 42 - 30 - 10 + 22 = 24.
  const Case cases[] = {{false, 30, 25}, {true, 24, 25}};
  // One sprite serves both rows, so the second also shows that a flip after a drawn frame takes
  // effect. The square leaves 8 free on its left and 2 on its right; mirrored, the gaps change
  // sides.
  for (const Case& c : cases) {
    sprite->setFlippedX(c.flipX);
    stage.frame();
    const Color4B yellow(255, 255, 0, 255);
    // Two opposite corner pixels inside and one pixel beyond each side pin the 10 x 10 square
    // exactly.
    EXPECT_EQ(stage.at(c.left, c.bottom), yellow) << c.flipX;
    EXPECT_EQ(stage.at(c.left + 9, c.bottom + 9), yellow) << c.flipX;
    EXPECT_EQ(stage.at(c.left - 1, c.bottom + 5), kBlack) << c.flipX;
    EXPECT_EQ(stage.at(c.left + 10, c.bottom + 5), kBlack) << c.flipX;
    EXPECT_EQ(stage.at(c.left + 5, c.bottom - 1), kBlack) << c.flipX;
    EXPECT_EQ(stage.at(c.left + 5, c.bottom + 10), kBlack) << c.flipX;
  }
}

TEST_F(SpriteTest, FlipsMirrorThePictureInsideItsBox) {
  rtest::Stage stage(64, 64);
  loadSheet();
  struct Case {
    const char* frame;
    bool x, y;
    Corners expect;
  };
  const Case cases[] = {
      {"quad.png", false, false, kUpright},
      {"quad.png", true, false, {kBlue, kRed, kWhite, kGreen}},
      {"quad.png", false, true, {kGreen, kWhite, kRed, kBlue}},
      {"quad.png", true, true, {kWhite, kGreen, kBlue, kRed}},
      {"turned.png", true, false, {kBlue, kRed, kWhite, kGreen}},
      {"turned.png", false, true, {kGreen, kWhite, kRed, kBlue}},
  };
  // In the turned frame picture columns are stored as sheet rows, so a flip in x has to reverse
  // the sheet's y direction and a flip in y its x direction. The expected colours are those of the
  // upright frame with the same flip.
  for (const Case& c : cases) {
    stage.scene()->removeAllChildren();
    Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
    sprite->setPosition(32, 32);
    sprite->setFlippedX(c.x);
    sprite->setFlippedY(c.y);
    stage.scene()->addChild(sprite);
    stage.frame();
    SCOPED_TRACE(std::string(c.frame) + (c.x ? " x" : "") + (c.y ? " y" : ""));
    expectCorners(stage, 29, 35, 33, 30, c.expect);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
  }
}

TEST_F(SpriteTest, QuarterTurnedSpritesShowThePictureTurnedNotMirrored) {
  rtest::Stage stage(64, 64);
  loadSheet();
  struct Case {
    const char* frame;
    float degrees;
    Corners expect;
  };
  // Turned clockwise a quarter, the 8 x 4 picture stands 4 x 8: its bottom-left corner goes
  // to the top-left, its top-left to the top-right.
  const Case cases[] = {
      {"quad.png", 90, {kGreen, kRed, kWhite, kBlue}},
      {"turned.png", 90, {kGreen, kRed, kWhite, kBlue}},
      {"quad.png", -90, {kBlue, kWhite, kRed, kGreen}},
      {"turned.png", 180, {kWhite, kGreen, kBlue, kRed}},
  };
  // Positive degrees turn clockwise. At -90 the top-right blue goes to the top left and the
  // bottom-right white to the top right; a mirrored result would show the colours in another
  // order.
  for (const Case& c : cases) {
    stage.scene()->removeAllChildren();
    Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
    sprite->setPosition(32, 32);
    sprite->setRotation(c.degrees);
    sprite->setScale(4);  // big quadrants: samples stay clear of the edges
    stage.scene()->addChild(sprite);
    stage.frame();
    SCOPED_TRACE(std::string(c.frame) + " " + std::to_string(c.degrees));
    if (c.degrees == 180) {  // lying: x 16..48, y 24..40
      // The probes are quadrant centres: the halves of 16..48 centre on 24 and 40, those of 24..40
      // on 28 and 36.
      expectCorners(stage, 24, 40, 36, 28, c.expect);
    } else {  // standing: x 24..40, y 16..48
      expectCorners(stage, 28, 36, 40, 24, c.expect);
      // x 22 lies inside the box of a picture left lying, 16..48, so black here proves that it
      // stands.
      EXPECT_EQ(stage.at(22, 32), kBlack);
      EXPECT_EQ(stage.at(32, 50), kBlack);
    }
  }
}

TEST_F(SpriteTest, ColourTintsAndOpacityFadesThePicture) {
  // On white the tint comes out as the pixel colour itself, with no picture colour to allow for.
  std::string white = rtest::writeSolidPng("white.png", 8, 8, kWhite);
  rtest::Stage stage(32, 32);
  Sprite* sprite = Sprite::create(white);
  sprite->setPosition(16, 16);
  stage.scene()->addChild(sprite);
  struct Case {
    Color3B color;
    uint8_t opacity;
    Color4B expect;
  };
  const Case cases[] = {
      {Color3B::WHITE, 255, kWhite},
      {Color3B(255, 0, 0), 255, kRed},
      {Color3B(150, 150, 150), 255, Color4B(150, 150, 150, 255)},
      {Color3B::WHITE, 0, kBlack},
  };
  // Each row sets both colour and opacity, so none inherits from the one before. With opacity 0
  // the black stage shows through.
  for (const Case& c : cases) {
    sprite->setColor(c.color);
    sprite->setOpacity(c.opacity);
    stage.frame();
    // The casts print numbers; a uint8_t would be streamed as a character.
    EXPECT_EQ(stage.at(16, 16), c.expect) << int(c.color.r) << "/" << int(c.opacity);
  }
  sprite->setColor(Color3B::WHITE);
  sprite->setOpacity(128);
  stage.frame();
  Color4B half = stage.at(16, 16);
  // 255 * 128 / 255 over black is 128; the tolerance leaves room for rounding in the blend.
  EXPECT_NEAR(half.r, 128, 2);
  EXPECT_EQ(half.r, half.g);
}

TEST_F(SpriteTest, MissingPictureGivesAnEmptySpriteAndOneLogLine) {
  struct Case {
    const char* what;
    std::function<Sprite*()> make;
    std::string name;
  };
  const std::string missingFile = rtest::dataPath("not_there.png");
  // The file exists but does not decode, which has to end like a missing one.
  const std::string brokenFile = rtest::writeText("broken.png", "no picture here");
  const Case cases[] = {
      {"missing file", [&] { return Sprite::create(missingFile); }, missingFile},
      {"broken file", [&] { return Sprite::create(brokenFile); }, brokenFile},
      {"missing rect file", [&] { return Sprite::create(missingFile, Rect(0, 0, 2, 2)); }, missingFile},
      {"missing frame", [] { return Sprite::createWithSpriteFrameName("nope.png"); }, "nope.png"},
      {"null frame", [] { return Sprite::createWithSpriteFrame(nullptr); }, ""},
      {"null texture", [] { return Sprite::createWithTexture(nullptr); }, ""},
  };
  rtest::Stage stage(16, 16);
  // Creation hands back a sprite even on failure, with size 0 and no texture. The third row loads
  // the same missing file as the first and must log again, so an earlier failure does not silence
  // a later one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture per row, so the counts below belong to this row's creation alone.
    rtest::LogCapture log;
    Sprite* sprite = c.make();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    EXPECT_EQ(sprite->getTexture(), nullptr);
    // The two null rows have no name to report and must log nothing.
    if (!c.name.empty()) {
      EXPECT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.count(c.name), 1);
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
    sprite->setPosition(8, 8);
    sprite->setScale(3);
    stage.scene()->addChild(sprite);
    stage.frame();
    EXPECT_EQ(stage.at(8, 8), kBlack);
    stage.scene()->removeAllChildren();
  }
}

TEST_F(SpriteTest, UnknownFrameNameLeavesTheCurrentPicture) {
  loadSheet();
  Sprite* sprite = Sprite::createWithSpriteFrameName("quad.png");
  engine::SpriteFrame* before = sprite->getSpriteFrame();
  rtest::LogCapture log;
  // An unknown name is logged and ignored here, whereas creating a sprite with one gives an empty
  // sprite.
  sprite->setSpriteFrame("gone.png");
  EXPECT_EQ(sprite->getSpriteFrame(), before);
  EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
  EXPECT_EQ(log.count("'gone.png'"), 1);
}

TEST_F(SpriteTest, TextureRectSelectsPartOfAPictureAndSetsTheSize) {
  std::string path = rtest::writePng("strip.png", 8, 4, quadrant);
  rtest::Stage stage(32, 32);
  Sprite* sprite = Sprite::create(path, Rect(4, 0, 4, 2));  // the blue top-right quadrant
  EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
  EXPECT_EQ(sprite->getTextureRect(), Rect(4, 0, 4, 2));
  // 4 x 2 around (16, 16) covers 14..18 x 15..17.
  sprite->setPosition(16, 16);
  stage.scene()->addChild(sprite);
  stage.frame();
  EXPECT_EQ(stage.at(15, 15), kBlue);
  EXPECT_EQ(stage.at(17, 16), kBlue);

  // The rect counts rows from the top, so y 2 starts the lower half of the picture.
  sprite->setTextureRect(Rect(0, 2, 4, 2));  // green bottom-left
  stage.frame();
  EXPECT_EQ(stage.at(16, 16), kGreen);

  // Setting a texture by path drops the partial rect; size and rect go back to the full 8 x 4.
  sprite->setTexture(path);  // whole picture again
  EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
  EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 8, 4));
}

TEST_F(SpriteTest, SpriteFrameSwapsPictureAndReportsWhatItShows) {
  loadSheet();
  Sprite* sprite = Sprite::createWithSpriteFrameName("quad.png");
  engine::SpriteFrame* quad = SpriteFrameCache::shared().getSpriteFrameByName("quad.png");
  engine::SpriteFrame* trimmed = SpriteFrameCache::shared().getSpriteFrameByName("trimmed.png");
  EXPECT_TRUE(sprite->isFrameDisplayed(quad));
  sprite->setSpriteFrame("trimmed.png");
  EXPECT_TRUE(sprite->isFrameDisplayed(trimmed));
  EXPECT_FALSE(sprite->isFrameDisplayed(quad));
  EXPECT_EQ(sprite->getContentSize(), Size(20, 20));

  // A sprite made from a file describes its picture as a frame too.
  std::string path = rtest::writePng("described.png", 8, 4, quadrant);
  Sprite* plain = Sprite::create(path);
  // The RefPtr holds the described frame while the sprite shows another one.
  RefPtr<engine::SpriteFrame> described = plain->getDisplayedFrame();
  ASSERT_TRUE(described);
  EXPECT_EQ(described->getRectInPixels(), Rect(0, 0, 8, 4));
  // The trimmed frame is 20 x 20, so the return to 8 x 4 below has to come from the described
  // frame.
  plain->setSpriteFrame(trimmed);
  plain->setSpriteFrame(described.get());
  EXPECT_EQ(plain->getContentSize(), Size(8, 4));
  EXPECT_EQ(plain->getTextureRect(), Rect(0, 0, 8, 4));
}

TEST_F(SpriteTest, PictureSizeInPointsFollowsTheContentScaleFactor) {
  std::string path = rtest::writeSolidPng("dense.png", 16, 8, kWhite);
  rtest::Stage stage(32, 32);
  // With factor 2 the 16 x 8 pixels measure 16 / 2 by 8 / 2 points; the factor is in place before
  // the sprite is created.
  engine::Director::shared().setContentScaleFactor(2);
  Sprite* sprite = Sprite::create(path);
  EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
  sprite->setPosition(16, 16);  // covers 12..20 x 14..18
  stage.scene()->addChild(sprite);
  stage.frame();
  EXPECT_EQ(stage.at(13, 15), kWhite);
  // Drawn at its pixel size the picture would span x 8..24 and cover both 11 and 21.
  EXPECT_EQ(stage.at(11, 15), kBlack);
  EXPECT_EQ(stage.at(21, 15), kBlack);
}

TEST_F(SpriteTest, SpriteKeepsItsTextureAfterTheCachesLetGo) {
  rtest::Stage stage(64, 64);
  loadSheet();
  Sprite* sprite = Sprite::createWithSpriteFrameName("quad.png");
  sprite->setPosition(32, 32);
  stage.scene()->addChild(sprite);
  // Cleared after creation but before the first draw, so the sprite's own hold on the texture has
  // to carry it through the frame.
  rtest::clearCaches();
  stage.frame();
  EXPECT_EQ(stage.at(29, 33), kRed);
}

}  // namespace
