/*
 * Loads sprite sheets written on the spot and checks which frames reach the shared cache and with
 * what measures. Most tests follow one path: writeSheet() puts a picture and a plist on disk,
 * addSpriteFramesWithFile() reads them, and the frames are then looked up by name. The frame and
 * texture caches are process-wide, so the fixture clears them before and after each test. The
 * later tests cover lifetime: reloading, removal by sheet or name, and frames that a caller still
 * holds. Rejected input is judged by the captured log as well as by the frames left out.
 */
#include "engine/sprite_frame.h"

#include <gtest/gtest.h>

#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "render_test_support.h"

namespace {

using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::TextureCache;
using engine::Vec2;

class SpriteFrameTest : public ::testing::Test {
 protected:
  // Cleared here as well as in TearDown(), so a test does not depend on what ran before it in the
  // same process.
  void SetUp() override { rtest::clearCaches(); }
  void TearDown() override {
    rtest::clearCaches();
    // Comes after the caches have let go: objects still waiting in the pool are released now and
    // do not linger into the next test.
    engine::AutoreleasePool::shared().drain();
  }
  SpriteFrameCache& cache() { return SpriteFrameCache::shared(); }

  // A 64 x 64 sheet picture named `png` with a plist `plist` holding `frames`.
  std::string writeSheet(const std::string& plist, const std::string& png,
                         const std::vector<rtest::SheetFrame>& frames,
                         const std::string& textureFileName, const std::string& extra = "") {
    // The picture's file name and the name written into the metadata are separate parameters, so a
    // test can make them differ or leave the second one out. `extra` is raw plist text for entries
    // that SheetFrame cannot express. The returned path is what the cache is asked to load.
    rtest::writeSolidPng(png, 64, 64, {200, 100, 50, 255});
    return rtest::writeText(plist, rtest::sheetText(frames, textureFileName, extra));
  }
};

// Three frames for three cases: one with defaults, one trimmed out of a larger box, one stored
// turned.
TEST_F(SpriteFrameTest, SheetFramesCarryRectOffsetRotationAndOriginalSize) {
  std::string plist = writeSheet("props.plist", "props.png",
                                 {{"plain.png", "{{0,0},{10,12}}"},
                                  {"trimmed.png", "{{10,0},{6,4}}", "{1,-2}", false, "{20,30}"},
                                  {"turned.png", "{{20,0},{8,16}}", "{0,0}", true, "{8,16}"}},
                                 "props.png");
  ASSERT_TRUE(cache().addSpriteFramesWithFile(plist));
  EXPECT_EQ(cache().size(), 3u);
  EXPECT_TRUE(cache().isSheetLoaded(plist));

  // Plain pointers into the cache, used while the cache still holds the frames; a test that
  // removes them keeps a RefPtr instead.
  SpriteFrame* plain = cache().getSpriteFrameByName("plain.png");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getRectInPixels(), Rect(0, 0, 10, 12));
  EXPECT_FALSE(plain->isRotated());
  // The entry gives no original size, so the frame's own size stands in and the trimmed origin
  // comes out as zero.
  EXPECT_EQ(plain->getOriginalSizeInPixels(), Size(10, 12));
  EXPECT_EQ(plain->getTrimmedOriginInPixels(), Vec2(0, 0));

  SpriteFrame* trimmed = cache().getSpriteFrameByName("trimmed.png");
  ASSERT_NE(trimmed, nullptr);
  // The offset is measured from the centre with y up: x is (20 - 6) / 2 + 1 = 8 and y is (30 - 4)
  // / 2 - 2 = 11.
  EXPECT_EQ(trimmed->getOffsetInPixels(), Vec2(1, -2));
  EXPECT_EQ(trimmed->getOriginalSizeInPixels(), Size(20, 30));
  // Centred in the 20 x 30 box, moved 1 right and 2 down: lower-left at (8, 11).
  EXPECT_EQ(trimmed->getTrimmedOriginInPixels(), Vec2(8, 11));

  SpriteFrame* turned = cache().getSpriteFrameByName("turned.png");
  ASSERT_NE(turned, nullptr);
  EXPECT_TRUE(turned->isRotated());
  // The size stays that of the upright picture, 8 x 16, although on the sheet the turned frame
  // takes up 16 x 8.
  EXPECT_EQ(turned->getRectInPixels(), Rect(20, 0, 8, 16));

  // All frames of a sheet share the one cached texture.
  EXPECT_EQ(plain->getTexture(), turned->getTexture());
  // The texture cache is keyed by the full path, not by the bare name in the metadata.
  EXPECT_EQ(plain->getTexture(), TextureCache::shared().getTextureForKey(rtest::dataPath("props.png")));
}

TEST_F(SpriteFrameTest, PointMeasuresFollowTheTexturesPixelDensity) {
  // A density of 2 means two pixels to a point, so each point measure below is half its pixel
  // value: Rect(4, 8, 10, 20) becomes Rect(2, 4, 5, 10).
  RefPtr<engine::Texture2D> texture =
      engine::TexturePixels::createWithSurface(engine::createRgbaSurface(40, 40), 2.0f);
  RefPtr<SpriteFrame> frame =
      SpriteFrame::create(texture.get(), Rect(4, 8, 10, 20), false, Vec2(2, -2), Size(16, 24));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->getRect(), Rect(2, 4, 5, 10));
  EXPECT_EQ(frame->getOffset(), Vec2(1, -1));
  EXPECT_EQ(frame->getOriginalSize(), Size(8, 12));
  // Without a rectangle the frame covers the whole texture, measured in pixels and not in points.
  RefPtr<SpriteFrame> whole = SpriteFrame::createWithTexture(texture.get());
  EXPECT_EQ(whole->getRectInPixels(), Rect(0, 0, 40, 40));
  // A frame cannot exist without a texture: create() answers null instead of an empty frame.
  EXPECT_EQ(SpriteFrame::create(nullptr, Rect(0, 0, 1, 1)), nullptr);
}

TEST_F(SpriteFrameTest, SheetTextureIsFoundFromMetadataOrFromThePlistName) {
  struct Case {
    const char* what;
    std::string plist, png, textureFileName;
  };
  // In the second case the picture is looked for under the plist's own name with the ending .png.
  const Case cases[] = {
      {"metadata names another file", "named_sheet.plist", "atlas_pixels.png", "atlas_pixels.png"},
      {"no textureFileName", "unnamed_sheet.plist", "unnamed_sheet.png", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases use the frame name f.png, so without clearing, the second could be answered by
    // the first one's frame.
    rtest::clearCaches();
    std::string plist = writeSheet(c.plist, c.png, {{"f.png", "{{0,0},{4,4}}"}}, c.textureFileName);
    ASSERT_TRUE(cache().addSpriteFramesWithFile(plist));
    SpriteFrame* frame = cache().getSpriteFrameByName("f.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture()->getPath(), rtest::dataPath(c.png));
  }
  // A texture named by the caller wins over the metadata.
  rtest::clearCaches();
  std::string plist = writeSheet("explicit.plist", "explicit_a.png", {{"g.png", "{{0,0},{4,4}}"}},
                                 "explicit_a.png");
  // Both pictures exist and the 4 x 4 frame fits into either, so the texture's path alone tells
  // which one was taken.
  std::string other = rtest::writeSolidPng("explicit_b.png", 8, 8, {1, 2, 3, 255});
  ASSERT_TRUE(cache().addSpriteFramesWithFile(plist, other));
  EXPECT_EQ(cache().getSpriteFrameByName("g.png")->getTexture()->getPath(), other);
}

TEST_F(SpriteFrameTest, BadEntriesAreSkippedWithOneLineNamingFileAndFrame) {
  // Each entry but the last breaks one rule. On the 64 x 64 sheet outside.png ends at 60 + 8 = 68.
  // turned_outside.png would fit upright, but turned it is 4 wide and 20 high and ends at 50 + 20
  // = 70, so the bounds check has to swap the sides first.
  const std::string bad =
      "<key>no_rect.png</key><dict><key>offset</key><string>{0,0}</string></dict>\n"
      "<key>bad_rect.png</key><dict><key>frame</key><string>{{0,0},{4}}</string></dict>\n"
      "<key>bad_offset.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
      "<key>offset</key><string>left</string></dict>\n"
      "<key>bad_size.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
      "<key>sourceSize</key><integer>4</integer></dict>\n"
      "<key>bad_rotated.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
      "<key>rotated</key><string>maybe</string></dict>\n"
      "<key>outside.png</key><dict><key>frame</key><string>{{60,60},{8,8}}</string></dict>\n"
      "<key>turned_outside.png</key><dict><key>frame</key><string>{{0,50},{20,4}}</string>"
      "<key>rotated</key><true/></dict>\n"
      "<key>empty.png</key><dict><key>frame</key><string>{{0,0},{0,4}}</string></dict>\n"
      "<key>not_a_dict.png</key><string>{{0,0},{4,4}}</string>\n"
      "<key>minimal.png</key><dict><key>frame</key><string>{{1,1},{3,5}}</string></dict>\n";
  std::string plist =
      writeSheet("mixed.plist", "mixed.png", {{"good.png", "{{0,0},{8,8}}"}}, "mixed.png", bad);
  // Has to exist before the sheet is loaded, as the messages come during loading.
  rtest::LogCapture log;
  ASSERT_TRUE(cache().addSpriteFramesWithFile(plist));
  // good.png and minimal.png; one bad entry does not cost the sheet its other frames.
  EXPECT_EQ(cache().size(), 2u);
  EXPECT_TRUE(cache().hasSpriteFrame("good.png"));
  // Only the rectangle is required; the rest defaults.
  SpriteFrame* minimal = cache().getSpriteFrameByName("minimal.png");
  ASSERT_NE(minimal, nullptr);
  EXPECT_EQ(minimal->getOriginalSizeInPixels(), Size(3, 5));
  EXPECT_EQ(minimal->getOffsetInPixels(), Vec2(0, 0));
  for (const char* skipped : {"no_rect.png", "bad_rect.png", "bad_offset.png", "bad_size.png",
                              "bad_rotated.png", "outside.png", "turned_outside.png", "empty.png",
                              "not_a_dict.png"}) {
    EXPECT_FALSE(cache().hasSpriteFrame(skipped)) << skipped;
    // The quotes are part of the search: without them outside.png would also be found in the line
    // about turned_outside.png and count twice.
    EXPECT_EQ(log.count(std::string("'") + skipped + "'"), 1) << skipped;
  }
  // Nine skipped entries make nine lines, and each of them names the plist, so there is no summary
  // line or repeat.
  EXPECT_EQ(log.lines().size(), 9u);
  EXPECT_EQ(log.count(plist), 9);
}

TEST_F(SpriteFrameTest, FramesMeasuredInNumbersThatAreNotFiniteAreSkipped) {
  // Comparisons with NaN are false, so a test such as "x + width > 64" alone would let nan
  // through; it takes an explicit check for finite numbers.
  const std::string bad =
      "<key>nan_rect.png</key><dict><key>frame</key><string>{{nan,0},{4,4}}</string></dict>\n"
      "<key>inf_rect.png</key><dict><key>frame</key><string>{{0,0},{inf,4}}</string></dict>\n";
  std::string plist =
      writeSheet("nonfinite.plist", "nonfinite.png", {{"good.png", "{{0,0},{8,8}}"}},
                 "nonfinite.png", bad);
  rtest::LogCapture log;
  ASSERT_TRUE(cache().addSpriteFramesWithFile(plist));
  EXPECT_TRUE(cache().hasSpriteFrame("good.png"));
  for (const char* skipped : {"nan_rect.png", "inf_rect.png"}) {
    EXPECT_FALSE(cache().hasSpriteFrame(skipped)) << skipped;
    EXPECT_EQ(log.count(std::string("'") + skipped + "'"), 1) << skipped;
  }

  // The older format measures frames in plain numbers.
  const std::string v0 =
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
      "<key>nan_x.png</key><dict><key>x</key><real>nan</real><key>y</key><integer>0</integer>"
      "<key>width</key><integer>4</integer><key>height</key><integer>4</integer></dict>"
      "<key>ok.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
      "<key>width</key><integer>4</integer><key>height</key><integer>4</integer></dict>"
      "</dict><key>metadata</key><dict><key>format</key><integer>0</integer>"
      "<key>textureFileName</key><string>nonfinite.png</string></dict></dict></plist>";
  // Uses the picture already written for the first sheet. Here x, y, width and height are separate
  // numbers and not one rectangle string, so the check has to hold for this way of reading too.
  std::string old = rtest::writeText("nonfinite_v0.plist", v0);
  ASSERT_TRUE(cache().addSpriteFramesWithFile(old));
  EXPECT_TRUE(cache().hasSpriteFrame("ok.png"));
  EXPECT_FALSE(cache().hasSpriteFrame("nan_x.png"));
  // The capture is still the one from above, so this counts over both loads.
  EXPECT_EQ(log.count("'nan_x.png'"), 1);
}

TEST_F(SpriteFrameTest, UnloadableSheetAddsNothingAndSaysWhy) {
  struct Case {
    const char* what;
    std::string plist;
  };
  // The plist itself is sound; the picture it names is not written here, so loading gets as far as
  // the texture and fails there.
  rtest::writeText("no_texture.plist", rtest::sheetText({{"x.png", "{{0,0},{1,1}}"}}, "gone.png"));
  const Case cases[] = {
      {"missing plist", rtest::dataPath("nowhere.plist")},
      {"not a plist", rtest::writeText("junk.plist", "junk")},
      {"no frames dictionary",
       rtest::writeText("noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>")},
      {"texture missing", rtest::dataPath("no_texture.plist")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rtest::LogCapture log;
    EXPECT_FALSE(cache().addSpriteFramesWithFile(c.plist));
    // Even the last case, whose frame entry is valid, leaves nothing behind: frames go in after
    // the texture has been found, or not at all.
    EXPECT_EQ(cache().size(), 0u);
    // A failed sheet must not count as loaded, or a later attempt would be taken for a repeat and
    // skipped.
    EXPECT_FALSE(cache().isSheetLoaded(c.plist));
    // At least one line names the plist; the layers below may add messages of their own.
    EXPECT_GE(log.count(c.plist), 1);
  }
}

TEST_F(SpriteFrameTest, RemovingASheetDropsOnlyItsOwnFrames) {
  // Both sheets define shared.png with different rectangles, so the rectangle shows whose frame is
  // in the cache.
  std::string a = writeSheet("sheet_a.plist", "sheet_a.png",
                             {{"a1.png", "{{0,0},{4,4}}"}, {"shared.png", "{{4,0},{4,4}}"}}, "");
  std::string b = writeSheet("sheet_b.plist", "sheet_b.png",
                             {{"b1.png", "{{0,0},{4,4}}"}, {"shared.png", "{{8,0},{2,2}}"}}, "");
  ASSERT_TRUE(cache().addSpriteFramesWithFile(a));
  ASSERT_TRUE(cache().addSpriteFramesWithFile(b));
  // The later sheet's frame wins the shared name.
  EXPECT_EQ(cache().getSpriteFrameByName("shared.png")->getRectInPixels(), Rect(8, 0, 2, 2));

  // shared.png was in this sheet too, but the name now stands for the frame of sheet b, so
  // removing sheet a must leave it alone.
  cache().removeSpriteFramesFromFile(a);
  EXPECT_FALSE(cache().hasSpriteFrame("a1.png"));
  EXPECT_TRUE(cache().hasSpriteFrame("b1.png"));
  EXPECT_TRUE(cache().hasSpriteFrame("shared.png"));
  EXPECT_FALSE(cache().isSheetLoaded(a));

  // Takes b1.png and shared.png, the last two frames; a leftover here would mean that a name had
  // lost its link to its sheet.
  cache().removeSpriteFramesFromFile(b);
  EXPECT_EQ(cache().size(), 0u);
  cache().removeSpriteFramesFromFile(b);  // a second removal is harmless
}

TEST_F(SpriteFrameTest, SheetsLoadOnceAndReloadAfterTheirFramesWereDropped) {
  std::string plist = writeSheet("reload.plist", "reload.png",
                                 {{"r1.png", "{{0,0},{4,4}}"}, {"r2.png", "{{4,0},{4,4}}"}}, "");
  ASSERT_TRUE(cache().addSpriteFramesWithFile(plist));
  SpriteFrame* first = cache().getSpriteFrameByName("r1.png");
  // Succeeds although nothing is read. The same pointer afterwards proves it, as a second reading
  // would have made new frame objects.
  ASSERT_TRUE(cache().addSpriteFramesWithFile(plist));
  EXPECT_EQ(cache().getSpriteFrameByName("r1.png"), first);  // not read again

  // With one of its frames gone the sheet no longer counts as complete, so the next call reads the
  // file again and brings r2.png back.
  cache().removeSpriteFrameByName("r2.png");
  ASSERT_TRUE(cache().addSpriteFramesWithFile(plist));
  EXPECT_TRUE(cache().hasSpriteFrame("r2.png"));
}

TEST_F(SpriteFrameTest, RetainedFrameOutlivesItsSheetAndKeepsItsTexture) {
  std::string plist = writeSheet("held.plist", "held.png", {{"h.png", "{{0,0},{4,4}}"}}, "");
  ASSERT_TRUE(cache().addSpriteFramesWithFile(plist));
  // Ownership runs from this reference to the frame and from the frame to its texture, so clearing
  // both caches frees neither of them.
  RefPtr<SpriteFrame> held = cache().getSpriteFrameByName("h.png");
  cache().removeSpriteFramesFromFile(plist);
  TextureCache::shared().removeTextureForKey(rtest::dataPath("held.png"));
  // Confirms that the texture cache has let go, so what keeps the texture alive below is the
  // frame.
  EXPECT_EQ(TextureCache::shared().size(), 0u);
  ASSERT_NE(held->getTexture(), nullptr);
  EXPECT_EQ(held->getTexture()->getPixelsWide(), 64);
}

TEST_F(SpriteFrameTest, UnusedFramesGoAndHeldOnesStay) {
  std::string plist = writeSheet("unused.plist", "unused.png",
                                 {{"u1.png", "{{0,0},{4,4}}"}, {"u2.png", "{{4,0},{4,4}}"}}, "");
  ASSERT_TRUE(cache().addSpriteFramesWithFile(plist));
  // A frame counts as unused when nobody outside the cache holds it. This reference protects
  // u1.png; nothing in the test holds u2.png.
  RefPtr<SpriteFrame> held = cache().getSpriteFrameByName("u1.png");
  cache().removeUnusedSpriteFrames();
  EXPECT_TRUE(cache().hasSpriteFrame("u1.png"));
  EXPECT_FALSE(cache().hasSpriteFrame("u2.png"));
}

TEST_F(SpriteFrameTest, MissingFrameNameIsLoggedOnceUntilFramesChange) {
  rtest::LogCapture log;
  // Code that draws may ask for a missing frame on every frame, so the name is remembered and
  // logged once, however often it is asked for.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cache().getSpriteFrameByName("ghost.png"), nullptr);
  EXPECT_EQ(log.count("'ghost.png'"), 1);
  // Asking whether a frame exists is no error and must not log; the line count after it checks
  // that.
  EXPECT_FALSE(cache().hasSpriteFrame("ghost.png"));
  EXPECT_EQ(log.lines().size(), 1u);

  RefPtr<engine::Texture2D> texture =
      engine::TexturePixels::createWithSurface(engine::createRgbaSurface(2, 2));
  // A frame can also be added by hand, without a sheet, under a name chosen by the caller.
  cache().addSpriteFrame(SpriteFrame::createWithTexture(texture.get()), "ghost.png");
  EXPECT_NE(cache().getSpriteFrameByName("ghost.png"), nullptr);
  cache().removeSpriteFrameByName("ghost.png");
  // The set of frames has changed since the first message, so the same missing name is reported
  // again and the total becomes 2.
  EXPECT_EQ(cache().getSpriteFrameByName("ghost.png"), nullptr);
  EXPECT_EQ(log.count("'ghost.png'"), 2);
}

TEST_F(SpriteFrameTest, OlderSheetFormatsAreRead) {
  // This format keeps the string notation but uses other keys: textureRect, spriteOffset,
  // textureRotated and spriteSourceSize.
  const std::string v3 = R"(<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>v3.png</key><dict>
    <key>textureRect</key><string>{{2,3},{5,6}}</string>
    <key>spriteOffset</key><string>{1,1}</string>
    <key>textureRotated</key><true/>
    <key>spriteSourceSize</key><string>{9,9}</string>
  </dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>3</integer>
  <key>textureFileName</key><string>old.png</string></dict>
</dict></plist>)";
  // Here each measure is a number with its own key. The negative originalHeight is intended: its
  // size counts and its sign is dropped, so -12 is read as 12.
  const std::string v0 = R"(<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>v0.png</key><dict>
    <key>x</key><integer>4</integer><key>y</key><integer>5</integer>
    <key>width</key><integer>6</integer><key>height</key><integer>7</integer>
    <key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>
    <key>originalWidth</key><integer>10</integer><key>originalHeight</key><integer>-12</integer>
  </dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>0</integer>
  <key>textureFileName</key><string>old.png</string></dict>
</dict></plist>)";
  // One picture serves both sheets; at 32 x 32 it has room for either frame, including the turned
  // one, which takes up 6 x 5.
  rtest::writeSolidPng("old.png", 32, 32, {0, 0, 0, 255});
  ASSERT_TRUE(cache().addSpriteFramesWithFile(rtest::writeText("v3.plist", v3)));
  ASSERT_TRUE(cache().addSpriteFramesWithFile(rtest::writeText("v0.plist", v0)));
  SpriteFrame* f3 = cache().getSpriteFrameByName("v3.png");
  ASSERT_NE(f3, nullptr);
  EXPECT_EQ(f3->getRectInPixels(), Rect(2, 3, 5, 6));
  EXPECT_TRUE(f3->isRotated());
  EXPECT_EQ(f3->getOriginalSizeInPixels(), Size(9, 9));
  SpriteFrame* f0 = cache().getSpriteFrameByName("v0.png");
  ASSERT_NE(f0, nullptr);
  EXPECT_EQ(f0->getRectInPixels(), Rect(4, 5, 6, 7));
  // The offset keeps its fraction and its sign, unlike the original size.
  EXPECT_EQ(f0->getOffsetInPixels(), Vec2(0.5f, -1));
  EXPECT_EQ(f0->getOriginalSizeInPixels(), Size(10, 12));
}

}  // namespace
