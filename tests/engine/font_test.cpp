/*
 * Checks font loading with its fallback, the breaking of text into lines, and the rendering of
 * those lines, using real fonts. The shared cache hands out a font by file and size, layoutText
 * turns a string into measured lines, and renderTextBlock paints that block into a surface whose
 * pixels the tests read back. Expected sizes are mostly taken from the font or from another block
 * instead of being fixed numbers, so they do not hang on one face's exact metrics. The cache is
 * shared by the whole process and is purged after each fixture test.
 */
#include "engine_internal/font.h"

#include <gtest/gtest.h>

#include "render_test_support.h"

namespace {

using engine::FontCache;
using engine::TextBlock;
using engine::TextHAlignment;
using engine::TextVAlignment;

constexpr const char* kFace = FontCache::kSystemFallback;

class FontTest : public ::testing::Test {
 protected:
  // The tests count open fonts and files from zero, which holds because the previous test's
  // entries are dropped here.
  void TearDown() override { FontCache::shared().purge(); }
  TTF_Font* font(int size = 20) { return FontCache::shared().getFont(kFace, size); }
};

// Columns [first, last] of `surface` holding any coverage, or (-1, -1).
std::pair<int, int> inkColumns(SDL_Surface* s) {
  // Scans column by column and leaves a column at its first inked pixel. Ink in columns 3 and 7
  // alone gives (3, 7): both ends are inclusive and gaps between them do not show.
  int first = -1, last = -1;
  for (int x = 0; x < s->w; ++x)
    for (int y = 0; y < s->h; ++y)
      if (engine::readRgbaPixel(s, x, y).a > 0) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

// The same scan with the loops swapped, so the result is the first and last inked row, counted
// from the top.
std::pair<int, int> inkRows(SDL_Surface* s) {
  int first = -1, last = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (engine::readRgbaPixel(s, x, y).a > 0) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

TEST_F(FontTest, FontsOpenOncePerFileAndSize) {
  TTF_Font* a = font(20);
  ASSERT_NE(a, nullptr);
  // The same pointer proves that the second request was served from the cache.
  EXPECT_EQ(font(20), a);
  TTF_Font* b = font(30);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_GT(TTF_FontHeight(b), TTF_FontHeight(a));
  EXPECT_EQ(FontCache::shared().size(), 2u);
  EXPECT_EQ(FontCache::shared().fileCount(), 1u) << "both sizes read the one copy of the file";
  EXPECT_FALSE(FontCache::shared().isFallbackFor(kFace));
  FontCache::shared().purge();
  EXPECT_EQ(FontCache::shared().size(), 0u);
  EXPECT_EQ(FontCache::shared().fileCount(), 0u);
  EXPECT_NE(font(20), nullptr);  // the library starts again after a purge
}

TEST_F(FontTest, UnusableFontFileFallsBackWithOneLogLine) {
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"missing file", "fonts/No Such Face.ttf"},
      {"not a font", rtest::writeText("fake_font.ttf", "definitely not a font")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The capture starts before the first request, so it sees the message logged when the file
    // fails to load.
    rtest::LogCapture log;
    TTF_Font* f = FontCache::shared().getFont(c.file, 18);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(FontCache::shared().isFallbackFor(c.file));
    EXPECT_NE(FontCache::shared().getFont(c.file, 24), nullptr);
    // Two sizes were requested but one line is logged: the failure is reported once per file, not
    // once per size.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count(c.file), 1);
  }
}

TEST_F(FontTest, LinesComeFromBreaksAndFromWrappingAtTheWidth) {
  TTF_Font* f = font(20);
  struct Case {
    const char* text;
    int wrap;
    std::vector<std::string> lines;
  };
  // A wrap width of 0 means no wrapping. A final newline opens one more, empty line, while empty
  // text has no lines at all; the carriage return of a CRLF pair is dropped.
  const Case cases[] = {
      {"", 0, {}},
      {"one", 0, {"one"}},
      {" ", 0, {" "}},
      {"one\ntwo", 0, {"one", "two"}},
      {"one\n\ntwo", 0, {"one", "", "two"}},
      {"end\n", 0, {"end", ""}},
      {"crlf\r\nline", 0, {"crlf", "line"}},
      {"short", 1000, {"short"}},
  };
  for (const Case& c : cases) {
    TextBlock block = engine::layoutText(f, c.text, c.wrap);
    EXPECT_EQ(block.lines, c.lines) << '"' << c.text << '"';
    EXPECT_EQ(block.lineWidths.size(), block.lines.size());
  }

  // Wrapping: every line fits, words stay whole, and nothing is lost.
  const std::string text = "Tap anywhere to play the shot and score runs";
  int wordWidth = 0;
  TTF_SizeUTF8(f, "anywhere", &wordWidth, nullptr);
  // Twice the width of "anywhere" leaves room for any single word of the text, so no word has to
  // be split, yet the whole text needs several lines.
  const int wrap = wordWidth * 2;
  TextBlock block = engine::layoutText(f, text, wrap);
  ASSERT_GT(block.lines.size(), 1u);
  std::string joined;
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    EXPECT_LE(block.lineWidths[i], wrap) << block.lines[i];
    // The space at a wrap point belongs to neither line, so one space is put back between lines to
    // recover the text.
    joined += (i ? " " : "") + block.lines[i];
  }
  EXPECT_EQ(joined, text);

  // A word wider than the box is broken between characters (whole UTF-8 sequences).
  TextBlock broken = engine::layoutText(f, "Wääääääääääääääääääää", wordWidth / 2);
  ASSERT_GT(broken.lines.size(), 1u);
  std::string rejoined;
  // Nothing is inserted here, because a break inside a word drops no character.
  for (const std::string& line : broken.lines) rejoined += line;
  EXPECT_EQ(rejoined, "Wääääääääääääääääääää");
}

TEST_F(FontTest, BlockMeasuresGrowWithTextAndLines) {
  TTF_Font* f = font(20);
  TextBlock one = engine::layoutText(f, "12", 0);
  TextBlock longer = engine::layoutText(f, "1234567", 0);
  TextBlock two = engine::layoutText(f, "12\n12", 0);
  TextBlock three = engine::layoutText(f, "12\n12\n12", 0);
  EXPECT_GT(one.width, 0);
  EXPECT_GT(longer.width, one.width);
  EXPECT_EQ(one.height, TTF_FontHeight(f));
  EXPECT_EQ(two.width, one.width);
  // The first line takes the full font height and each further line adds lineSkip, so n lines
  // measure height + (n - 1) * lineSkip.
  EXPECT_EQ(two.height, one.height + one.lineSkip);
  EXPECT_EQ(three.height, two.height + one.lineSkip);
  EXPECT_EQ(engine::layoutText(f, "", 0).height, 0);
}

TEST_F(FontTest, RenderedTextIsWhiteCoverageInsideItsBox) {
  TTF_Font* f = font(20);
  TextBlock block = engine::layoutText(f, "Hello", 0);
  // A box of 0 by 0 makes the surface take the block's own size.
  engine::SurfacePtr s =
      engine::renderTextBlock(f, block, 0, 0, TextHAlignment::Left, TextVAlignment::Top);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, block.width);
  EXPECT_EQ(s->h, block.height);
  int inked = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      engine::Color4B c = engine::readRgbaPixel(s.get(), x, y);
      // The colour is checked on transparent pixels too: the glyph shape lives in the alpha
      // channel alone.
      ASSERT_EQ(c.r, 255);
      ASSERT_EQ(c.g, 255);
      ASSERT_EQ(c.b, 255);
      inked += c.a > 0;
    }
  EXPECT_GT(inked, 20);
  // A block without lines yields an empty surface pointer, so callers must test the result before
  // using it.
  EXPECT_FALSE(engine::renderTextBlock(f, engine::layoutText(f, "", 0), 0, 0,
                                       TextHAlignment::Left, TextVAlignment::Top));
}

TEST_F(FontTest, AlignmentPlacesTheTextInTheBox) {
  TTF_Font* f = font(16);
  TextBlock block = engine::layoutText(f, "ab", 0);
  // The spare space is 100 by 80 pixels, so centring shifts the text by 50 and 40, and
  // right/bottom alignment by 100 and 80. Even numbers keep the halves exact.
  const int boxW = block.width + 100, boxH = block.height + 80;
  struct Case {
    TextHAlignment h;
    TextVAlignment v;
    int expectLeft;  // where the text block starts, in pixels
    int expectTop;
  };
  const Case cases[] = {
      {TextHAlignment::Left, TextVAlignment::Top, 0, 0},
      {TextHAlignment::Center, TextVAlignment::Center, 50, 40},
      {TextHAlignment::Right, TextVAlignment::Bottom, 100, 80},
  };
  // Glyph ink need not start at the very edge of its block. Rendering without spare space measures
  // that inset, and the aligned copies must show the same ink shifted by the expected offset.
  engine::SurfacePtr reference =
      engine::renderTextBlock(f, block, 0, 0, TextHAlignment::Left, TextVAlignment::Top);
  auto [refLeft, refRight] = inkColumns(reference.get());
  auto [refTop, refBottom] = inkRows(reference.get());
  for (const Case& c : cases) {
    engine::SurfacePtr s = engine::renderTextBlock(f, block, boxW, boxH, c.h, c.v);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, boxW);
    EXPECT_EQ(s->h, boxH);
    auto [left, right] = inkColumns(s.get());
    auto [top, bottom] = inkRows(s.get());
    EXPECT_EQ(left, c.expectLeft + refLeft);
    EXPECT_EQ(right, c.expectLeft + refRight);
    EXPECT_EQ(top, c.expectTop + refTop);
    EXPECT_EQ(bottom, c.expectTop + refBottom);
  }
}

TEST_F(FontTest, LinesOfABlockAreEachAlignedAndTextBeyondTheBoxIsCut) {
  TTF_Font* f = font(16);
  // The wide second line sets the block width, which leaves the narrow "i" room to move when it is
  // aligned right.
  TextBlock block = engine::layoutText(f, "i\nwwwwww", 0);
  engine::SurfacePtr right =
      engine::renderTextBlock(f, block, 0, 0, TextHAlignment::Right, TextVAlignment::Top);
  ASSERT_TRUE(right);
  // The short first line hugs the right edge: its top rows have no ink on the left half.
  bool leftInkInFirstLine = false;
  for (int y = 0; y < block.lineHeight; ++y)
    for (int x = 0; x < right->w / 2; ++x) leftInkInFirstLine |= engine::readRgbaPixel(right.get(), x, y).a > 0;
  EXPECT_FALSE(leftInkInFirstLine);

  // The box is narrower than the text and one line high. The surface keeps the box size instead of
  // growing to fit the block.
  engine::SurfacePtr small =
      engine::renderTextBlock(f, block, 10, block.lineHeight, TextHAlignment::Left, TextVAlignment::Top);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->w, 10);
  EXPECT_EQ(small->h, block.lineHeight);
}

}  // namespace
