// Rendering through the scene graph: colour layers land on the right pixels through the
// no-border mapping, textures keep their orientation (also when stored rotated), opacity
// blends, frames are identical run to run, and screenshots are written as PNG files.
#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "engine_internal/render_device.h"
#include "engine_test_fixtures.h"

using namespace engine;

namespace {

// The channels are int because gtest would print uint8_t values as characters.
struct Pixel {
  int r, g, b, a;
  bool operator==(const Pixel&) const = default;
};

// gtest finds this operator by argument-dependent lookup, so it has to stay in Pixel's namespace;
// a failure then reads (255,0,0,255) and not a dump of bytes.
std::ostream& operator<<(std::ostream& os, const Pixel& p) {
  return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

class RendererTest : public etest::CleanDirectorTest {
 protected:
  // Puts a headless view of `frame` pixels behind the director and runs a new scene in it. The
  // view has to be set before its design resolution and before the scene runs. ASSERT_NE needs a
  // void function, so the scene is handed on through the field.
  void start(Size frame, Size design) {
    View* view = View::createHeadless(frame);
    ASSERT_NE(view, nullptr);
    Director::shared().setView(view);
    view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::NoBorder);
    scene = Scene::create();
    Director::shared().runWithScene(scene);
  }
  // Reads the whole frame back on the first call and serves later calls from that copy. x and y
  // must lie inside the frame, and y counts rows from the top.
  Pixel at(int x, int y) {
    if (pixels.empty()) {
      EXPECT_TRUE(Director::shared().getRenderer()->readPixels(pixels));
    }
    int w = Director::shared().getRenderer()->getFrameWidth();
    // Four bytes per pixel, rows packed without padding: on a 64 wide frame, (16, 95) starts at
    // byte (95 * 64 + 16) * 4 = 24384.
    const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Dropping the old copy first makes the next at() read the new frame; without it the test would
  // go on seeing the previous one.
  void frame() {
    pixels.clear();
    Director::shared().stepFrame(1.0f / 60);
  }
  // Null until start() has run, so each test that adds nodes calls start() first.
  Scene* scene = nullptr;
  // RGBA bytes of the last frame read. Empty means not read yet, so a test that draws without
  // frame() has to see to it that no older copy is left here.
  std::vector<uint8_t> pixels;
};

// Frame and design have the same size, so one design unit is one pixel. The layer covers columns
// 16 to 47, and design y 0 to 48 becomes rows 95 up to 48; the samples sit on both sides of those
// edges.
TEST_F(RendererTest, AColourLayerFillsItsDesignRectangleOnTheFrame) {
  start(Size(64, 96), Size(64, 96));
  LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 32, 48);
  red->setPosition(16, 0);  // bottom edge, y up
  scene->addChild(red);
  frame();
  const Pixel black{0, 0, 0, 255}, redPx{255, 0, 0, 255};
  EXPECT_EQ(at(16, 95), redPx) << "bottom-left corner of the layer";
  EXPECT_EQ(at(47, 48), redPx) << "top-right corner";
  EXPECT_EQ(at(15, 95), black);
  EXPECT_EQ(at(48, 95), black);
  EXPECT_EQ(at(16, 47), black) << "above the layer";
}

// NoBorder takes the larger ratio: 108 / 64 is about 1.69 and 192 / 96 is 2, so the scale is 2.
// The frame then shows 54 of the 64 design units across, with 5 cut off at each side.
TEST_F(RendererTest, NoBorderMappingCropsTheDesignOnAWideFrame) {
  // Frame 1080x1920 against a 640x960 design: scale 2, 100 px of the design cut on each side.
  start(Size(108, 192), Size(64, 96));
  // Ten units wide, of which the left five fall into the cut part: design x 10 ends at pixel (10 -
  // 5) * 2 = 10.
  LayerColor* stripe = LayerColor::create(Color4B(0, 255, 0, 255), 10, 96);
  stripe->setPosition(0, 0);
  scene->addChild(stripe);
  frame();
  const Pixel green{0, 255, 0, 255}, black{0, 0, 0, 255};
  // Design x 0..10 maps to pixels -10..10: only the first 10 columns show.
  EXPECT_EQ(at(0, 100), green);
  EXPECT_EQ(at(9, 100), green);
  EXPECT_EQ(at(10, 100), black);
}

TEST_F(RendererTest, OpacityBlendsAndCascadesThroughAParentThatEnablesIt) {
  start(Size(16, 16), Size(16, 16));
  Node* group = Node::create();
  // The layer itself stays fully opaque; it is this flag that passes the parent's 128 down to it.
  group->setCascadeOpacityEnabled(true);
  group->setOpacity(128);
  scene->addChild(group);
  group->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
  frame();
  Pixel p = at(8, 8);
  // White at 128 / 255 over black gives 128; the tolerance of 1 leaves room for rounding in the
  // blend.
  EXPECT_NEAR(p.r, 128, 1);
  EXPECT_EQ(p.r, p.g);
}

// Pixel (x, y) of the w x h quadrant picture: top-left red, top-right green, bottom-left
// blue, bottom-right white.
Uint32 quadrantPixel(const SDL_PixelFormat* format, int x, int y, int w, int h) {
  // Integer halves: in the 8 x 4 picture the right half starts at x 4 and the bottom half at y 2.
  bool right = x >= w / 2, bottom = y >= h / 2;
  if (!bottom) return right ? SDL_MapRGBA(format, 0, 255, 0, 255) : SDL_MapRGBA(format, 255, 0, 0, 255);
  return right ? SDL_MapRGBA(format, 255, 255, 255, 255) : SDL_MapRGBA(format, 0, 0, 255, 255);
}

// The quadrant picture stored upright, or (`turned`) a quarter turn clockwise as the sheet
// packer stores it.
SDL_Texture* quadrantTexture(SDL_Renderer* sdl, int w, int h, bool turned) {
  // A quarter turn swaps the sides, so the 8 x 4 picture is stored in a surface 4 wide and 8 high.
  SDL_Surface* s = turned ? SDL_CreateRGBSurfaceWithFormat(0, h, w, 32, SDL_PIXELFORMAT_RGBA32)
                          : SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The colour is chosen in picture coordinates and the turn changes just where it is stored:
      // with h 4, the red pixel (0, 0) goes to column 3 of row 0. The pitch is in bytes, so a
      // quarter of it is the row length in pixels.
      Uint32 c = quadrantPixel(s->format, x, y, w, h);
      // Picture pixel (x, y) lands at (h - 1 - y, x) after a clockwise quarter turn.
      if (turned) static_cast<Uint32*>(s->pixels)[x * (s->pitch / 4) + (h - 1 - y)] = c;
      else static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = c;
    }
  // The texture gets its own copy of the pixels, so the surface can be freed straight away. The
  // caller owns the texture and has to check it for null.
  SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, s);
  SDL_FreeSurface(s);
  return t;
}

// Draws three quads by hand between beginFrame() and endFrame(), without going through nodes, so
// that orientation depends on the renderer alone.
TEST_F(RendererTest, TexturedQuadsKeepTheirOrientationStoredUprightOrRotated) {
  start(Size(60, 20), Size(60, 20));
  Renderer* r = Director::shared().getRenderer();
  SDL_Texture* upright = quadrantTexture(engine::RenderDevice::sdlRenderer(*r), 8, 4, false);
  SDL_Texture* turned = quadrantTexture(engine::RenderDevice::sdlRenderer(*r), 8, 4, true);
  ASSERT_NE(upright, nullptr);
  ASSERT_NE(turned, nullptr);
  r->beginFrame();
  AffineTransform left;  // picture of 16x8 points at (2, 6)
  left.tx = 2;
  left.ty = 6;
  engine::RenderDevice::drawTexture(*r, upright, 8, 4, Rect(0, 0, 8, 4), false, left, Size(16, 8), Color4B(255, 255, 255, 255));
  AffineTransform right = left;
  right.tx = 22;
  // The texture size is given as stored, 4 x 8, while the rectangle keeps the picture's upright
  // size, 8 x 4; the flag says that the two differ by a quarter turn.
  engine::RenderDevice::drawTexture(*r, turned, 4, 8, Rect(0, 0, 8, 4), true, right, Size(16, 8), Color4B(255, 255, 255, 255));
  AffineTransform mirrored = left;  // flipped horizontally: spans x 42..58
  // With a = -1 a local x lands at 58 - x, so 0..16 becomes 58..42 and the picture's right edge
  // comes out on the left.
  mirrored.a = -1;
  mirrored.tx = 58;
  engine::RenderDevice::drawTexture(*r, upright, 8, 4, Rect(0, 0, 8, 4), false, mirrored, Size(16, 8), Color4B(255, 255, 255, 255));
  r->endFrame();
  EXPECT_EQ(at(44, 8), (Pixel{0, 255, 0, 255})) << "mirrored: green on the left";
  EXPECT_EQ(at(56, 12), (Pixel{0, 0, 255, 255})) << "mirrored: blue bottom-right";
  // Nothing has been drawn since, so the next at() reads the same frame again.
  pixels.clear();
  // Quad spans x 2..18 (and 22..38), y 6..14 in design = pixel rows 6..14 from the top.
  for (int offset : {0, 20}) {
    SCOPED_TRACE(offset ? "rotated" : "upright");
    // The samples keep clear of the seams between the quadrants, at x 10 and 30 and at row 10,
    // where scaling may mix neighbouring colours.
    EXPECT_EQ(at(4 + offset, 8), (Pixel{255, 0, 0, 255})) << "top-left red";
    EXPECT_EQ(at(15 + offset, 8), (Pixel{0, 255, 0, 255})) << "top-right green";
    EXPECT_EQ(at(4 + offset, 12), (Pixel{0, 0, 255, 255})) << "bottom-left blue";
    EXPECT_EQ(at(15 + offset, 12), (Pixel{255, 255, 255, 255})) << "bottom-right white";
    pixels.clear();
  }
  SDL_DestroyTexture(upright);
  SDL_DestroyTexture(turned);
}

TEST_F(RendererTest, AQuadTurnedAQuarterByItsNodeShowsThePictureTurned) {
  start(Size(20, 30), Size(20, 30));
  Renderer* r = Director::shared().getRenderer();
  SDL_Texture* upright = quadrantTexture(engine::RenderDevice::sdlRenderer(*r), 8, 4, false);
  Node* holder = Node::create();
  holder->setContentSize(Size(16, 8));
  // The node turns about its anchor, and its position is where the anchor lies. With the anchor in
  // the middle the 16 x 8 box stays centred on (10, 15) and becomes 8 wide and 16 high.
  holder->setAnchorPoint(Vec2(0.5f, 0.5f));
  holder->setPosition(10, 15);
  holder->setRotation(90);  // clockwise: the picture's top edge now faces right
  scene->addChild(holder);
  r->beginFrame();
  // The holder has no picture of its own; it lends its matrix to the quad.
  engine::RenderDevice::drawTexture(*r, upright, 8, 4, Rect(0, 0, 8, 4), false, holder->getNodeToWorldTransform(),
                 Size(16, 8), Color4B(255, 255, 255, 255));
  r->endFrame();
  // The box now spans x 6..14, y 7..23 (pixel rows 7..23 from the top).
  EXPECT_EQ(at(12, 9), (Pixel{255, 0, 0, 255})) << "picture top-left is now top-right";
  EXPECT_EQ(at(12, 21), (Pixel{0, 255, 0, 255})) << "picture top-right is now bottom-right";
  EXPECT_EQ(at(7, 9), (Pixel{0, 0, 255, 255})) << "picture bottom-left is now top-left";
  SDL_DestroyTexture(upright);
}

TEST_F(RendererTest, FramesAreIdenticalRunToRunAndScreenshotsAreWrittenAsPng) {
  std::vector<std::vector<uint8_t>> runs;
  for (int run = 0; run < 2; ++run) {
    // Each run starts from a reset director and gets a new view and scene from start(), so nothing
    // from the first run can carry over into the second.
    Director::shared().reset();
    start(Size(64, 96), Size(64, 96));
    LayerColor* a = LayerColor::create(Color4B(200, 40, 10, 180), 30, 20);
    a->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Makes (32, 48) the place of the layer's centre, not of its lower-left corner, so the turned
    // layer covers the middle of the frame, which is sampled below.
    a->setIgnoreAnchorPointForPosition(false);
    a->setPosition(32, 48);
    a->setRotation(33);
    a->setScale(1.3f, 0.7f);
    scene->addChild(a);
    scene->addChild(LayerColor::create(Color4B(10, 90, 250, 100), 40, 40));
    frame();
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(Director::shared().getRenderer()->readPixels(rgba));
    runs.push_back(rgba);
  }
  EXPECT_EQ(runs[0], runs[1]);

  std::string dir = std::getenv("TC_DATA_DIR") ? std::getenv("TC_DATA_DIR") : "/tmp";
  std::string path = dir + "/renderer_test_shot.png";
  ASSERT_TRUE(Director::shared().getRenderer()->saveScreenshot(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  EXPECT_EQ(loaded->w, 64);
  EXPECT_EQ(loaded->h, 96);
  // The file may load in another pixel layout; after conversion its bytes stand in the same R, G,
  // B, A order as those of readPixels().
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Pixel (32, 48). The surface steps rows by its pitch, the buffer from readPixels() by exactly
  // 64 * 4 bytes.
  const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + 48 * rgba->pitch + 32 * 4;
  EXPECT_EQ(std::vector<int>(p, p + 4),
            std::vector<int>(runs[1].begin() + (48 * 64 + 32) * 4, runs[1].begin() + (48 * 64 + 32) * 4 + 4));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(path);
}

// Opaque pictures at full opacity are drawn without blending: over any background, scaled,
// turned, mirrored or tinted, that gives exactly the pixels blending gives.
TEST_F(RendererTest, AnOpaquePictureDrawnWithoutBlendingMatchesItBlended) {
  start(Size(64, 48), Size(64, 48));
  Renderer* r = Director::shared().getRenderer();
  SDL_Renderer* sdl = engine::RenderDevice::sdlRenderer(*r);
  // Every pixel has its own colour and alpha 255. The factors keep the channels within a byte: 8 *
  // 29 = 232, 6 * 37 = 222 and 255 - 8 * 13 = 151.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 9, 7, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x)
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
          SDL_MapRGBA(s->format, Uint8(x * 29), Uint8(y * 37), Uint8(255 - x * 13), 255);
  SDL_Texture* picture = SDL_CreateTextureFromSurface(sdl, s);
  // The blend mode belongs to the texture, so the backdrop needs one of its own to go on blending
  // while the picture's mode changes.
  SDL_Texture* backdrop = SDL_CreateTextureFromSurface(sdl, s);
  SDL_FreeSurface(s);
  ASSERT_NE(picture, nullptr);
  SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_BLEND);
  // Each tint keeps alpha 255, as the comparison needs an opaque result. The mirrored case starts
  // at x 50 and runs left over 9 * 2.5 = 22.5 pixels.
  const struct {
    const char* what;
    AffineTransform place;
    Color4B tint;
  } cases[] = {
      {"upright, scaled", {3.1f, 0, 0, 2.3f, 5, 4}, {255, 255, 255, 255}},
      {"mirrored", {-2.5f, 0, 0, 2.5f, 50, 6}, {255, 255, 255, 255}},
      {"turned", {2.2f, 1.3f, -1.1f, 2.4f, 30, 3}, {255, 255, 255, 255}},
      {"tinted", {4, 0, 0, 4, 8, 8}, {200, 120, 40, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> frames[2];
    for (SDL_BlendMode mode : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE}) {
      r->beginFrame(Color4B(30, 60, 90, 255));
      AffineTransform under;  // a half-transparent background the picture must cover exactly
      under.a = 7;
      under.d = 7;
      // Alpha 128 over a coloured clear leaves an uneven background, so a picture pixel that let
      // some of it through would differ between the two frames.
      engine::RenderDevice::drawTexture(*r, backdrop, 9, 7, Rect(0, 0, 9, 7), false, under, Size(9, 7), Color4B(255, 255, 255, 128));
      SDL_SetTextureBlendMode(picture, mode);
      engine::RenderDevice::drawTexture(*r, picture, 9, 7, Rect(0, 0, 9, 7), false, c.place, Size(9, 7), c.tint);
      r->endFrame();
      ASSERT_TRUE(r->readPixels(frames[mode == SDL_BLENDMODE_NONE ? 1 : 0]));
    }
    // Exact equality is right here: at alpha 255 blending takes all of the source and none of the
    // background.
    EXPECT_EQ(frames[0], frames[1]);
  }
  SDL_DestroyTexture(picture);
  SDL_DestroyTexture(backdrop);
}

TEST_F(RendererTest, ScreenshotToAnUnwritablePathFails) {
  start(Size(8, 8), Size(8, 8));
  // A frame is drawn first, so there is a picture to save and the missing directory is what stops
  // it.
  frame();
  EXPECT_FALSE(Director::shared().getRenderer()->saveScreenshot("/nonexistent-dir/x/shot.png"));
}

}  // namespace
