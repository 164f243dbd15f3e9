// The scene graph's cost over plain SDL: N colour or textured quads drawn through the
// node tree against the same quads drawn directly with SDL calls, timed in the same run
// (the "ratio" counter is graph time / direct time), and the per-frame cost of actions
// and schedules on N nodes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "engine_internal/render_device.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

// A node drawing one whole texture as its quad (what a sprite does, minus frame handling).
class TexturedQuad : public Node {
 public:
  // The node keeps only the raw texture pointer and does not destroy it, so the caller has to keep
  // the texture alive for as long as the node may be drawn.
  static TexturedQuad* create(SDL_Texture* texture, int w, int h) {
    auto* q = createAutoreleased<TexturedQuad>();
    if (q) {
      q->m_texture = texture;
      q->m_w = w;
      q->m_h = h;
      q->setContentSize(Size(float(w), float(h)));
      // With the anchor in the middle, the node's position is the centre of its quad, which is how
      // drawDirect places its corners around spot(i).
      q->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    return q;
  }
  void draw(Renderer& r, const AffineTransform& toWorld, uint8_t opacity, Color3B color) override {
    RenderDevice::drawTexture(r, m_texture, m_w, m_h, Rect(0, 0, float(m_w), float(m_h)), false,
                              toWorld, m_contentSize, Color4B(color, opacity));
  }

 private:
  SDL_Texture* m_texture = nullptr;
  int m_w = 0, m_h = 0;
};

SDL_Texture* makeTexture(SDL_Renderer* sdl, int size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  // The pitch is in bytes and a pixel takes four, hence pitch / 4 to step one row. The colour
  // ramps rise by 8 per pixel, so at size 16 they end at 120; from index 32 on the Uint8 cast
  // would wrap them to 0. Alpha 200 gives the blending real work.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
          SDL_MapRGBA(s->format, Uint8(x * 8), Uint8(y * 8), 128, 200);
  // The texture gets its own copy of the pixels, so the surface can be freed below. The caller
  // owns the returned texture.
  SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_FreeSurface(s);
  return t;
}

// Spreads the quads in a fixed pattern, the same for both ways of drawing. x stays in 20..619 and
// y in 20..939, so a 16-pixel quad lies wholly inside a 640 x 960 frame. For example, i = 20 gives
// 740 % 600 + 20 = 160 and 1060 % 920 + 20 = 160.
Vec2 spot(int i) { return Vec2(float((i * 37) % 600 + 20), float((i * 53) % 920 + 20)); }

// Draws the same quads as the scene: straight SDL_RenderGeometry calls into the same frame.
void drawDirect(Renderer& r, SDL_Texture* texture, int n, int size) {
  SDL_Renderer* sdl = RenderDevice::sdlRenderer(r);
  r.beginFrame();
  // Two triangles sharing the diagonal from corner 0 to corner 2, with the corners listed top
  // left, top right, bottom right, bottom left.
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < n; ++i) {
    Vec2 c = spot(i);
    float h = size / 2.0f;
    // spot() counts y from the bottom while SDL counts it from the top, so y is flipped in the
    // 960-high frame. A centre at y = 160 with h = 8 gives y0 = 792 and y1 = 808.
    float x0 = c.x - h, x1 = c.x + h, y0 = 960 - (c.y + h), y1 = 960 - (c.y - h);
    // White leaves the texture's own colours as they are; the other colour matches the LayerColor
    // nodes in runQuadBench.
    SDL_Color col = texture ? SDL_Color{255, 255, 255, 255} : SDL_Color{200, 60, 30, 200};
    SDL_Vertex v[4] = {{{x0, y0}, col, {0, 0}}, {{x1, y0}, col, {1, 0}},
                       {{x1, y1}, col, {1, 1}}, {{x0, y1}, col, {0, 1}}};
    SDL_RenderGeometry(sdl, texture, v, 4, kQuad, 6);
  }
  r.endFrame();
}

void runQuadBench(benchmark::State& state, bool textured) {
  const int n = static_cast<int>(state.range(0));
  const int size = 16;
  Director& d = Director::shared();
  d.reset();
  // The height has to stay equal to the 960 that drawDirect flips y with, or the two pictures
  // would differ.
  d.setView(View::createHeadless(Size(640, 960)));
  Renderer& r = *d.getRenderer();
  SDL_Texture* texture = textured ? makeTexture(RenderDevice::sdlRenderer(r), size) : nullptr;
  Scene* scene = Scene::create();
  d.runWithScene(scene);
  for (int i = 0; i < n; ++i) {
    Node* q = textured ? static_cast<Node*>(TexturedQuad::create(texture, size, size))
                       : static_cast<Node*>(LayerColor::create(Color4B(200, 60, 30, 200), size, size));
    if (!textured) {
      // Makes the layer's position mean its centre, as for TexturedQuad, so that both kinds of
      // quad cover the same pixels as the direct drawing.
      q->setIgnoreAnchorPointForPosition(false);
      q->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    q->setPosition(spot(i));
    scene->addChild(q);
  }
  // One untimed frame first, so that work done only on the first frame stays out of the figures.
  d.stepFrame(0);
  double graphSeconds = 0, directSeconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    // Both ways are timed back to back in each iteration, so a slow spell of the machine tends to
    // affect both sides of the ratio. The library's own time covers the two together; only the
    // counters tell them apart.
    d.stepFrame(1.0f / 60);
    auto t1 = Clock::now();
    drawDirect(r, texture, n, size);
    auto t2 = Clock::now();
    graphSeconds += std::chrono::duration<double>(t1 - t0).count();
    directSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  // The sums become averages per iteration: 0.5 s over 100 iterations is reported as 5 ms.
  const double iters = static_cast<double>(state.iterations());
  state.counters["graph_ms"] = graphSeconds / iters * 1e3;
  state.counters["direct_ms"] = directSeconds / iters * 1e3;
  state.counters["ratio"] = directSeconds > 0 ? graphSeconds / directSeconds : 0;
  state.SetItemsProcessed(state.iterations() * n);
  d.reset();
  if (texture) SDL_DestroyTexture(texture);
}

void BM_ColourQuadsGraphVsDirect(benchmark::State& state) { runQuadBench(state, false); }
BENCHMARK(BM_ColourQuadsGraphVsDirect)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TextureQuadsGraphVsDirect(benchmark::State& state) { runQuadBench(state, true); }
BENCHMARK(BM_TextureQuadsGraphVsDirect)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One frame of actions (a move up and down forever) on N nodes, without drawing.
void BM_ActionsPerFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Director& d = Director::shared();
  d.reset();
  Scene* scene = Scene::create();
  d.runWithScene(scene);
  for (int i = 0; i < n; ++i) {
    Node* node = Node::create();
    scene->addChild(node);
    // The two moves cancel out, so a node is back where it started after each second of updates,
    // about 60 iterations, and does not drift away in a long run.
    node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(0, 10)),
                                                           MoveBy::create(0.5f, Vec2(0, -10)))));
  }
  d.stepFrame(0);
  // Updates the action manager directly instead of stepping a frame, which keeps drawing out of
  // the time.
  for (auto _ : state) d.getActionManager().update(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
  d.reset();
}
BENCHMARK(BM_ActionsPerFrame)->Arg(100)->Arg(1000)->Arg(10000);

class Ticker : public Node {
 public:
  static Ticker* create() { return createAutoreleased<Ticker>(); }
  void update(float dt) override { m_total += dt; }
  float m_total = 0;
};

// One frame of the scheduler with N nodes each having a per-frame update and a 0.1 s timer.
void BM_SchedulerPerFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Director& d = Director::shared();
  d.reset();
  Scene* scene = Scene::create();
  d.runWithScene(scene);
  // The timer callbacks hold a reference to this local, so it has to outlive every update that can
  // fire them.
  long fired = 0;
  for (int i = 0; i < n; ++i) {
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->scheduleUpdate();
    // At 1/60 s per update a 0.1 s timer falls due about every sixth iteration, so the average
    // mixes updates that fire the timers with updates that only advance them.
    t->schedule([&fired](float) { ++fired; }, 0.1f, "tick");
  }
  d.stepFrame(0);
  for (auto _ : state) d.getScheduler().update(1.0f / 60);
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(state.iterations() * n);
  d.reset();
}
BENCHMARK(BM_SchedulerPerFrame)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
