/*
 * Checks how pictures become textures: decoding from files and memory, the shared cache, pixels
 * made or read only when needed, and the copies kept by a renderer. Small pictures with known
 * colours are written to the test data folder, loaded through Texture2D or TextureCache, and
 * compared with pixels read back from the surface or from a drawn frame. The cache, the file
 * search settings and the director are shared by the whole process. The fixture therefore clears
 * the caches around each test, and a test that changes a search path, a decode observer or the
 * drawing switch puts it back at its end.
 */
#include "engine/texture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine_internal/image.h"
#include "engine_internal/texture_pixels.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "render_test_support.h"

namespace {

using engine::Color4B;
using engine::RefPtr;
using engine::Texture2D;
using engine::TextureCache;
using engine::TexturePixels;

class TextureTest : public ::testing::Test {
 protected:
  // Clearing before the test as well as after it means that checks on the exact cache size do not
  // depend on which tests ran earlier.
  void SetUp() override { rtest::clearCaches(); }
  void TearDown() override {
    // Draining after the caches are cleared drops the references the autorelease pool still holds,
    // so autoreleased objects of one test do not live on into the next.
    rtest::clearCaches();
    engine::AutoreleasePool::shared().drain();
  }
};

TEST_F(TextureTest, DecodedPictureKeepsItsSizeColoursAndAlpha) {
  // The row test comes first, so the corner (3,0) is red. Below the top row the right column is
  // half-transparent blue, and the rest is green with alpha 0.
  std::string path = rtest::writePng("quad.png", 4, 3, [](int x, int y) {
    if (y == 0) return Color4B(255, 0, 0, 255);
    if (x == 3) return Color4B(0, 0, 255, 128);
    return Color4B(0, 255, 0, 0);
  });
  RefPtr<Texture2D> texture = Texture2D::createWithFile(path);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->getPixelsWide(), 4);
  EXPECT_EQ(texture->getPixelsHigh(), 3);
  EXPECT_EQ(texture->getPath(), path);
  EXPECT_EQ(engine::readRgbaPixel(engine::TexturePixels::surfaceOf(*texture), 1, 0), Color4B(255, 0, 0, 255));
  // Blue must still be 255 next to an alpha of 128: the surface holds straight colours.
  // Premultiplied ones would read about 128 here.
  EXPECT_EQ(engine::readRgbaPixel(engine::TexturePixels::surfaceOf(*texture), 3, 2), Color4B(0, 0, 255, 128));
  // Only alpha is compared, so the test does not depend on which colour is kept under a fully
  // transparent pixel.
  EXPECT_EQ(engine::readRgbaPixel(engine::TexturePixels::surfaceOf(*texture), 0, 2).a, 0);
}

TEST_F(TextureTest, PictureIsRecognisedByContentNotByItsExtension) {
  // PNG bytes under a .jpg name: a loader that chose its decoder by the extension would fail on
  // this file.
  std::string png = rtest::writeSolidPng("really_png.jpg", 2, 2, {9, 8, 7, 255});
  RefPtr<Texture2D> texture = Texture2D::createWithFile(png);
  ASSERT_TRUE(texture);
  EXPECT_EQ(engine::readRgbaPixel(engine::TexturePixels::surfaceOf(*texture), 1, 1), Color4B(9, 8, 7, 255));
}

TEST_F(TextureTest, UnreadablePictureLogsOneLineNamingTheFileAndGivesNull) {
  struct Case {
    const char* what;
    std::string path;
  };
  // The truncated PNG is its 8-byte signature and two zero bytes. The explicit length 10 is needed
  // because a string built from the literal alone would stop at the first zero and lose both.
  const Case cases[] = {
      {"missing file", rtest::dataPath("no_such_picture.png")},
      {"garbage bytes", rtest::writeText("garbage.png", "this is not a picture at all")},
      {"empty file", rtest::writeText("empty.png", "")},
      {"truncated png", rtest::writeText("truncated.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rtest::LogCapture log;
    EXPECT_EQ(Texture2D::createWithFile(c.path), nullptr);
    // One line in all, and one line holding the path, together prove that the single message is
    // the one that names the file.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count(c.path), 1);
    // Emptying the capture leaves only the repeated requests to be counted. One goes through the
    // cache and one goes direct, so both must know that the name was already reported.
    log.clear();
    // Asked for again (every frame, in a match): said once per name, not once per request.
    EXPECT_EQ(TextureCache::shared().addImage(c.path), nullptr);
    EXPECT_EQ(Texture2D::createWithFile(c.path), nullptr);
    EXPECT_EQ(log.count(c.path), 0);
    // A failed load leaves no entry behind, not even a null one.
    EXPECT_EQ(TextureCache::shared().size(), 0u);
  }
}

TEST_F(TextureTest, PictureBytesInMemoryDecodeAndASizeBeyondWhatSdlTakesIsRefused) {
  std::string path = rtest::writeSolidPng("memory.png", 3, 2, Color4B(9, 8, 7, 255));
  bool ok = false;
  std::vector<std::uint8_t> bytes = engine::FileUtils::shared().readBytes(path, &ok);
  ASSERT_TRUE(ok);
  engine::SurfacePtr decoded = engine::decodeImageMemory(bytes.data(), bytes.size(), "memory.png");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->w, 3);
  EXPECT_EQ(engine::readRgbaPixel(decoded.get(), 2, 1), Color4B(9, 8, 7, 255));
  // SDL reads memory through an int length: a larger size must not wrap round to a
  // small one (here exactly the real size) and decode a prefix as if it were the whole.
  rtest::LogCapture log;
  // The cast widens the 1 before the shift, since shifting a plain int by 32 bits is undefined.
  // The buffer really holds only bytes.size() bytes, so the refusal must come before anything is
  // read at the claimed length.
  const std::size_t wrapped = (std::size_t(1) << 32) + bytes.size();
  EXPECT_FALSE(engine::decodeImageMemory(bytes.data(), wrapped, "huge.png"));
  EXPECT_EQ(log.count("huge.png"), 1);
}

TEST_F(TextureTest, ContentSizeInPointsFollowsThePixelDensity) {
  struct Case {
    float pixelsPerPoint;
    engine::Size points;
  };
  // Points are pixels divided by density: 8x6 pixels at 2 pixels per point give 4x3 points, and at
  // 0.5 they give 16x12.
  const Case cases[] = {{1, {8, 6}}, {2, {4, 3}}, {0.5f, {16, 12}}};
  for (const Case& c : cases) {
    RefPtr<Texture2D> texture =
        TexturePixels::createWithSurface(engine::createRgbaSurface(8, 6), c.pixelsPerPoint);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getContentSizeInPixels(), engine::Size(8, 6));
    EXPECT_EQ(texture->getContentSize(), c.points) << c.pixelsPerPoint;
  }
  // Without a surface there is no size to report, so no texture is made at all.
  EXPECT_EQ(TexturePixels::createWithSurface(nullptr), nullptr);
}

TEST_F(TextureTest, CacheLoadsAPictureOnceAndSharesIt) {
  std::string path = rtest::writeSolidPng("shared.png", 2, 2, {1, 2, 3, 255});
  std::vector<std::string> decoded;
  // The observer writes into a local vector by reference, so it has to be removed before the test
  // returns.
  TextureCache::shared().setDecodeObserver([&](const std::string& p) { decoded.push_back(p); });
  // The decode counter is not assumed to start at zero; only the difference across the two
  // requests is checked.
  const std::size_t decodesBefore = TextureCache::shared().getDecodeCount();
  Texture2D* first = TextureCache::shared().addImage(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TextureCache::shared().addImage(path), first);
  TextureCache::shared().setDecodeObserver(nullptr);
  EXPECT_EQ(TextureCache::shared().getDecodeCount() - decodesBefore, 1u);
  EXPECT_EQ(decoded, std::vector<std::string>{path});
  EXPECT_EQ(TextureCache::shared().getTextureForKey(path), first);
  EXPECT_EQ(TextureCache::shared().size(), 1u);
  EXPECT_EQ(first->getReferenceCount(), 1u);  // the cache's own reference only
}

TEST_F(TextureTest, CacheFindsPicturesThroughTheSearchPathsAndRemovesThemByTheSameName) {
  engine::FileUtils& files = engine::FileUtils::shared();
  // The root and search paths belong to the shared FileUtils. They are saved here and restored at
  // the end, or later tests would resolve names against this test's folders.
  const std::string oldRoot = files.getResourceRoot();
  const std::vector<std::string> oldPaths = files.getSearchPaths();
  engine::FileUtils::createDirectories(rtest::dataPath("res/hd"));
  rtest::writeSolidPng("res/hd/found.png", 3, 3, {5, 5, 5, 255});
  files.setResourceRoot(rtest::dataPath("res"));
  files.setSearchPaths({"hd"});

  Texture2D* texture = TextureCache::shared().addImage("found.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPath(), rtest::dataPath("res/hd/found.png"));
  EXPECT_EQ(TextureCache::shared().getTextureForKey("found.png"), texture);
  // The short name and the full path must reach one entry, so the cache goes by the resolved file
  // and not by the spelling of the request.
  EXPECT_EQ(TextureCache::shared().addImage(rtest::dataPath("res/hd/found.png")), texture);
  TextureCache::shared().removeTextureForKey("found.png");
  // Size 0 after one removal also shows that the two spellings had not made two entries.
  EXPECT_EQ(TextureCache::shared().size(), 0u);

  files.setSearchPaths(oldPaths);
  files.setResourceRoot(oldRoot);
}

TEST_F(TextureTest, RemovingFromTheCacheLeavesTexturesOthersStillHold) {
  std::string a = rtest::writeSolidPng("held.png", 2, 2, {1, 1, 1, 255});
  std::string b = rtest::writeSolidPng("unheld.png", 2, 2, {2, 2, 2, 255});
  std::string c = rtest::writeSolidPng("third.png", 2, 2, {3, 3, 3, 255});
  // The handle adds a second reference to this texture. The other two are held by the cache alone,
  // which is what makes them unused below.
  RefPtr<Texture2D> held = TextureCache::shared().addImage(a);
  TextureCache::shared().addImage(b);
  TextureCache::shared().addImage(c);
  std::size_t live = Texture2D::liveTextureCount();

  TextureCache::shared().removeUnusedTextures();
  EXPECT_EQ(TextureCache::shared().size(), 1u);
  EXPECT_EQ(TextureCache::shared().getTextureForKey(a), held.get());
  // Two fewer live textures shows that the unheld ones were destroyed, not merely forgotten by the
  // cache.
  EXPECT_EQ(Texture2D::liveTextureCount(), live - 2);

  TextureCache::shared().removeTextureForKey(a);
  EXPECT_EQ(TextureCache::shared().getTextureForKey(a), nullptr);
  EXPECT_EQ(held->getPixelsWide(), 2);  // still alive through our handle
  EXPECT_EQ(held->getReferenceCount(), 1u);

  // Loading again after a removal makes a fresh texture.
  Texture2D* again = TextureCache::shared().addImage(a);
  // The old texture is still alive, so its address cannot have been reused, and different pointers
  // really mean different textures.
  EXPECT_NE(again, held.get());
  // This removes by the texture itself instead of by name. The cache held the only lasting
  // reference to it, so the raw pointer is not used again.
  TextureCache::shared().removeTexture(again);
  EXPECT_EQ(TextureCache::shared().size(), 0u);
}

TEST_F(TextureTest, DeviceTextureIsMadeAtFirstUseAndDroppedWithItsRenderer) {
  std::string path = rtest::writeSolidPng("device.png", 2, 2, {10, 20, 30, 255});
  RefPtr<Texture2D> texture = Texture2D::createWithFile(path);
  ASSERT_TRUE(texture);
  {
    // The canvas has its own scope so that its renderer is destroyed while the texture lives on.
    rtest::Canvas canvas(4, 4);
    SDL_Texture* device = engine::TexturePixels::deviceTextureOf(*texture, canvas.renderer());
    ASSERT_NE(device, nullptr);
    // A second request with the same renderer returns the same device texture instead of uploading
    // again.
    EXPECT_EQ(engine::TexturePixels::deviceTextureOf(*texture, canvas.renderer()), device);
    int w = 0, h = 0;
    SDL_QueryTexture(device, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    canvas.clear();
    SDL_RenderCopy(canvas.renderer(), device, nullptr, nullptr);
    // Null rectangles stretch the 2x2 picture over the whole 4x4 canvas, so even the far corner
    // shows its colour.
    EXPECT_EQ(canvas.pixel(3, 3), Color4B(10, 20, 30, 255));
  }  // the canvas releases the device textures of its renderer before destroying it
  rtest::Canvas other(2, 2);
  // The first renderer is gone, so this device texture has to be made anew for the second. A null
  // renderer gives null.
  EXPECT_NE(engine::TexturePixels::deviceTextureOf(*texture, other.renderer()), nullptr);
  EXPECT_EQ(engine::TexturePixels::deviceTextureOf(*texture, nullptr), nullptr);
}

}  // namespace

namespace {

// A file picture keeps one copy of its pixels: after its upload the renderer's. A later
// renderer (a new view) gets them read again from the file, and draws the same picture.
TEST_F(TextureTest, AFilePictureGivesItsPixelsToTheRendererAndReadsThemAgainForANewOne) {
  std::string path = rtest::writePng("halves.png", 4, 2, [](int x, int) {
    return x < 2 ? Color4B(200, 10, 10, 255) : Color4B(10, 10, 200, 255);
  });
  RefPtr<Texture2D> texture = TextureCache::shared().addImage(path);
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(engine::TexturePixels::surfaceOf(*texture), nullptr) << "not drawn yet: the decoded pixels stay";
  EXPECT_TRUE(texture->isOpaque());
  // Each pass has its own stage and so its own renderer. The second pass can only draw the picture
  // if the pixels given up in the first are fetched again.
  for (int view = 0; view < 2; ++view) {
    SCOPED_TRACE(view);
    rtest::Stage stage(4, 2);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture.get());
    // Centred on (2,1), the 4x2 sprite covers the stage exactly, so the two opposite corners
    // checked below show one half each.
    sprite->setPosition(2, 1);
    stage.scene()->addChild(sprite);
    stage.frame();
    EXPECT_EQ(engine::TexturePixels::surfaceOf(*texture), nullptr) << "uploaded: no second copy";
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(stage.at(0, 0), Color4B(200, 10, 10, 255));
    EXPECT_EQ(stage.at(3, 1), Color4B(10, 10, 200, 255));
  }
}

// Generated pixels (text) are made when first needed, once; pictures not from a file keep
// their pixels after upload.
TEST_F(TextureTest, DeferredPixelsAreMadeOnceWhenFirstNeeded) {
  int made = 0;
  // The size is passed in beside the maker, so it can be answered while the counter still stands
  // at 0.
  RefPtr<Texture2D> texture = TexturePixels::createDeferred(3, 2, 1, [&made] {
    ++made;
    engine::SurfacePtr s = engine::createRgbaSurface(3, 2);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 1, 2, 3, 255));
    return s;
  });
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPixelsWide(), 3);
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(texture->isOpaque()) << "unknown until made";
  ASSERT_NE(engine::TexturePixels::surfaceOf(*texture), nullptr);
  EXPECT_EQ(engine::readRgbaPixel(engine::TexturePixels::surfaceOf(*texture), 2, 1), Color4B(1, 2, 3, 255));
  EXPECT_TRUE(texture->isOpaque());
  // This is the third request for the surface, yet the maker must have run only once.
  engine::TexturePixels::surfaceOf(*texture);
  EXPECT_EQ(made, 1);
  // A maker that gives the wrong size leaves the texture empty rather than misdrawn.
  RefPtr<Texture2D> wrong = TexturePixels::createDeferred(3, 2, 1, [] { return engine::createRgbaSurface(5, 5); });
  EXPECT_EQ(engine::TexturePixels::surfaceOf(*wrong), nullptr);
  // A zero width is refused at creation, without waiting for the maker to run.
  EXPECT_EQ(TexturePixels::createDeferred(0, 2, 1, [] { return engine::createRgbaSurface(1, 1); }), nullptr);
}

// Header sizes without decoding: PNG and JPEG; anything else (or a broken header) says no.
TEST_F(TextureTest, APicturesSizeIsReadFromItsHeaderAlone) {
  const std::string png = rtest::writeSolidPng("sized.png", 7, 3, Color4B(1, 2, 3, 255));
  // Width and height differ in both pictures, so a reader that swapped them would be caught.
  engine::SurfacePtr pixels = engine::createRgbaSurface(9, 5);
  const std::string jpeg = rtest::dataPath("sized.jpg");
  ASSERT_EQ(IMG_SaveJPG(pixels.get(), jpeg.c_str(), 80), 0) << IMG_GetError();
  const std::string bmp = rtest::dataPath("sized.bmp");
  ASSERT_EQ(SDL_SaveBMP(pixels.get(), bmp.c_str()), 0);
  struct Case {
    const char* what;
    std::string path;
    bool known;
    int w, h;
  };
  // The cut PNG has 18 bytes: 8 of signature, 4 of chunk length, 4 of chunk name and only 2 of the
  // 4 bytes of the width. The frameless JPEG holds just the start and end markers, and a JPEG
  // states its size in the frame header between them.
  const Case cases[] = {
      {"png", png, true, 7, 3},
      {"jpeg", jpeg, true, 9, 5},
      {"bmp: no header read, decoded instead", bmp, false, 0, 0},
      {"png cut inside its header", rtest::writeText("cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18)), false, 0, 0},
      {"jpeg without a frame", rtest::writeText("noframe.jpg", std::string("\xff\xd8\xff\xd9", 4)), false, 0, 0},
      {"garbage", rtest::writeText("garbage2.png", "not a picture"), false, 0, 0},
      {"missing", rtest::dataPath("no_such.png"), false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int w = -1, h = -1;
    EXPECT_EQ(engine::readImageSize(c.path, w, h), c.known);
    // The size is compared only when it is known; nothing is asserted about what w and h hold
    // after a refusal.
    if (c.known) {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    }
  }
}

// A headless run that draws only the frames asked for never needs most pixels: the cache then
// reads a picture's size at once and decodes it (counted, reported) at its first draw, which
// shows the same picture. A picture whose header it cannot read is decoded at once.
TEST_F(TextureTest, WithDrawingOnRequestAPictureIsDecodedWhenFirstDrawn) {
  const std::string png = rtest::writePng("later.png", 4, 2, [](int x, int) {
    return x < 2 ? Color4B(200, 10, 10, 255) : Color4B(10, 10, 200, 255);
  });
  engine::SurfacePtr pixels = engine::createRgbaSurface(2, 2);
  const std::string bmp = rtest::dataPath("now.bmp");
  ASSERT_EQ(SDL_SaveBMP(pixels.get(), bmp.c_str()), 0);
  rtest::Stage stage(4, 2);
  // From here on a frame step draws only after requestDraw, which is the condition for the cache
  // to put decoding off.
  engine::Director::shared().setDrawingEnabled(false);
  std::vector<std::string> decoded;
  TextureCache::shared().setDecodeObserver([&](const std::string& p) { decoded.push_back(p); });
  const std::size_t before = TextureCache::shared().getDecodeCount();

  Texture2D* texture = TextureCache::shared().addImage(png);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getContentSizeInPixels(), engine::Size(4, 2));
  EXPECT_EQ(TextureCache::shared().getDecodeCount(), before) << "only the size was read";
  ASSERT_NE(TextureCache::shared().addImage(bmp), nullptr);
  // The PNG was added first but is missing from the list, so the observer hears of real decodes
  // and not of requests.
  EXPECT_EQ(decoded, std::vector<std::string>{bmp}) << "no header to read: decoded at once";

  engine::Sprite* sprite = engine::Sprite::create(png);
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(2, 1);
  stage.scene()->addChild(sprite);
  stage.frame();
  EXPECT_EQ(decoded.size(), 1u) << "a frame not drawn decodes nothing";
  engine::Director::shared().requestDraw();
  stage.frame();
  // The order matters: the bitmap at its request, the PNG at its first draw. The extra parentheses
  // keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(decoded, (std::vector<std::string>{bmp, png}));
  EXPECT_EQ(TextureCache::shared().getDecodeCount(), before + 2);
  EXPECT_EQ(stage.at(0, 0), Color4B(200, 10, 10, 255));
  EXPECT_EQ(stage.at(3, 1), Color4B(10, 10, 200, 255));
  EXPECT_TRUE(texture->isOpaque());
  // The earlier request was used up by its frame, so a second drawn frame has to be asked for.
  engine::Director::shared().requestDraw();
  stage.frame();
  EXPECT_EQ(decoded.size(), 2u) << "decoded once";
  // Both settings live in shared objects. The observer also refers to a local vector, so it must
  // not outlast this test.
  TextureCache::shared().setDecodeObserver(nullptr);
  engine::Director::shared().setDrawingEnabled(true);
}

}  // namespace
