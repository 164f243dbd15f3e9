// Fixtures for the render-module tests: tiny pictures and sheets written at run
// time into the test process's private data directory, a software renderer to
// draw into, and a capture of the engine's log lines.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "engine/log.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "engine_internal/image.h"
#include "engine_internal/texture_pixels.h"

namespace rtest {

inline std::string dataDir() {
  const char* dir = std::getenv("TC_DATA_DIR");
  return dir ? std::string(dir) : std::string("/tmp");
}

inline std::string dataPath(const std::string& name) { return dataDir() + "/" + name; }

/// Writes a w x h PNG whose pixel (x, y) (row 0 on top) is paint(x, y); returns its path.
inline std::string writePng(const std::string& name, int w, int h,
                            const std::function<engine::Color4B(int, int)>& paint) {
  engine::SurfacePtr s = engine::createRgbaSurface(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      engine::Color4B c = paint(x, y);
      Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  std::string path = dataPath(name);
  engine::saveSurfacePng(s.get(), path);
  return path;
}

/// A PNG of one colour.
inline std::string writeSolidPng(const std::string& name, int w, int h, engine::Color4B c) {
  return writePng(name, w, h, [c](int, int) { return c; });
}

/// Writes `text` to the data directory; returns the path.
inline std::string writeText(const std::string& name, const std::string& text) {
  std::string path = dataPath(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

/// One `frames` entry in the format-2 layout.
struct SheetFrame {
  SheetFrame(std::string name_, std::string frame_, std::string offset_ = "{0,0}",
             bool rotated_ = false, std::string sourceSize_ = "")
      : name(std::move(name_)), frame(std::move(frame_)), offset(std::move(offset_)),
        rotated(rotated_), sourceSize(std::move(sourceSize_)) {}
  std::string name;
  std::string frame;       // "{{x,y},{w,h}}"
  std::string offset;      // "{x,y}"
  bool rotated;
  std::string sourceSize;  // "" = the frame's size
};

/// A format-2 sheet plist text; `textureFileName` "" leaves the metadata key out.
inline std::string sheetText(const std::vector<SheetFrame>& frames,
                             const std::string& textureFileName, const std::string& extra = "") {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
      "<key>frames</key>\n<dict>\n";
  for (const SheetFrame& f : frames) {
    std::string source = f.sourceSize;
    if (source.empty()) {
      // {{x,y},{w,h}} -> {w,h}
      std::string::size_type second = f.frame.find("},{");
      source = "{" + f.frame.substr(second + 3, f.frame.size() - second - 4);
    }
    s += "<key>" + f.name + "</key>\n<dict>\n<key>frame</key><string>" + f.frame +
         "</string>\n<key>offset</key><string>" + f.offset + "</string>\n<key>rotated</key>" +
         (f.rotated ? "<true/>" : "<false/>") + "\n<key>sourceSize</key><string>" + source +
         "</string>\n</dict>\n";
  }
  s += extra;
  s += "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n";
  if (!textureFileName.empty())
    s += "<key>textureFileName</key><string>" + textureFileName + "</string>\n";
  s += "<key>size</key><string>{64,64}</string>\n</dict>\n</dict>\n</plist>\n";
  return s;
}

/// Collects every line the engine logs while it lives.
class LogCapture {
 public:
  LogCapture() {
    engine::setLogSink([this](const std::string& line) { m_lines.push_back(line); });
  }
  ~LogCapture() { engine::setLogSink(nullptr); }
  const std::vector<std::string>& lines() const { return m_lines; }
  /// Lines that contain `needle`.
  int count(const std::string& needle) const {
    int n = 0;
    for (const std::string& l : m_lines) n += l.find(needle) != std::string::npos;
    return n;
  }
  void clear() { m_lines.clear(); }

 private:
  std::vector<std::string> m_lines;
};

/// A software renderer drawing into an RGBA surface (no window, no video driver).
class Canvas {
 public:
  Canvas(int w, int h) : m_surface(engine::createRgbaSurface(w, h)) {
    m_renderer = SDL_CreateSoftwareRenderer(m_surface.get());
  }
  ~Canvas() {
    engine::TexturePixels::releaseDeviceTextures(m_renderer);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
  }
  SDL_Renderer* renderer() const { return m_renderer; }
  SDL_Surface* surface() const { return m_surface.get(); }
  void clear(engine::Color4B c = {0, 0, 0, 255}) {
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_renderer);
  }
  /// Pixel (x, y), row 0 on top.
  engine::Color4B pixel(int x, int y) const {
    SDL_RenderFlush(m_renderer);
    return engine::readRgbaPixel(m_surface.get(), x, y);
  }

 private:
  engine::SurfacePtr m_surface;
  SDL_Renderer* m_renderer = nullptr;
};

/// A headless view of w x h pixels (design size the same) with a running scene; draws
/// frames through the director and reads their pixels back.
class Stage {
 public:
  Stage(int w, int h) : m_w(w), m_h(h) {
    engine::Director::shared().reset();
    engine::Director::shared().setView(engine::View::createHeadless(engine::Size(w, h)));
    engine::Director::shared().getView()->setDesignResolutionSize(
        float(w), float(h), engine::ResolutionPolicy::ExactFit);
    m_scene = engine::Scene::create();
    engine::Director::shared().runWithScene(m_scene.get());
  }
  ~Stage() {
    m_scene = nullptr;
    engine::Director::shared().reset();
  }
  engine::Scene* scene() const { return m_scene.get(); }
  /// Steps one frame of `dt` seconds (drawing it) and reads the frame back.
  void frame(float dt = 0) {
    engine::Director::shared().stepFrame(dt);
    engine::Director::shared().getRenderer()->readPixels(m_pixels);
  }
  /// Pixel of the last frame at design point (x, y) (y up, as the scene sees it).
  engine::Color4B at(int x, int y) const {
    const int row = m_h - 1 - y;
    const std::size_t i = (std::size_t(row) * m_w + x) * 4;
    if (x < 0 || y < 0 || x >= m_w || y >= m_h || i + 3 >= m_pixels.size()) return {0, 0, 0, 0};
    return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]};
  }
  /// Touch events at design points (y up), delivered by the next frame.
  void touchDown(float x, float y, int id = 0) { view()->queueTouchBegan(id, x, float(m_h) - y); }
  void touchMove(float x, float y, int id = 0) { view()->queueTouchMoved(id, x, float(m_h) - y); }
  void touchUp(float x, float y, int id = 0) { view()->queueTouchEnded(id, x, float(m_h) - y); }
  void touchCancel(float x, float y, int id = 0) {
    view()->queueTouchCancelled(id, x, float(m_h) - y);
  }
  /// Steps a frame without caring about pixels (delivers queued touches).
  void step(float dt = 0) { engine::Director::shared().stepFrame(dt); }

 private:
  engine::View* view() const { return engine::Director::shared().getView(); }
  int m_w, m_h;
  engine::RefPtr<engine::Scene> m_scene;
  std::vector<uint8_t> m_pixels;
};

/// Empties both shared caches, so tests do not see each other's pictures.
inline void clearCaches() {
  engine::SpriteFrameCache::shared().removeAllSpriteFrames();
  engine::TextureCache::shared().removeAllTextures();
}

}  // namespace rtest
