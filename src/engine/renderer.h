// Draws the scene into the view's frame: textured quads and triangles with affine
// transforms and per-vertex colour, filled quads, and screenshots of the last frame.
//
// Owns: its device (RenderDevice: the platform renderer of its view, created and destroyed
// with the view, the frame texture every frame is drawn into, so a screenshot reads exactly
// what was drawn, and the kept off-screen pictures of cached subtrees, see CachedNode).
// Does not own the textures handed to it.
// Depends on: types.h. The device, the draw calls that take the platform's textures and
// their types are the engine's own (engine_internal/render_device.h).
//
// Coordinates given to the draw calls are world (design) points, y up. The renderer maps
// them to frame pixels through the view's design-resolution transform (see View).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/types.h"

namespace engine {

struct RenderDevice;

/// One corner of a triangle: world position, colour, texture coordinates (0..1).
struct Vertex {
  Vec2 position;
  Color4B color;
  float u = 0, v = 0;
};

/// A rectangle of frame pixels: columns x0 .. x1 - 1, rows y0 .. y1 - 1 (from the top).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
  bool intersects(const PixelRect& o) const {
    return !isEmpty() && !o.isEmpty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  /// Grows to hold `o` as well.
  void add(const PixelRect& o);
  bool operator==(const PixelRect&) const = default;
};

/// Draws one frame of a view (see the file comment).
class Renderer {
 public:
  /// Made by the engine for each view (RenderDevice::createRenderer).
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Frame size in pixels.
  int getFrameWidth() const { return m_frameW; }
  int getFrameHeight() const { return m_frameH; }

  /// Sets the design-to-frame mapping: frame pixel x = offsetX + x * scaleX,
  /// frame pixel y (down) = frameHeight - (offsetY + y * scaleY).
  void setDesignTransform(float scaleX, float scaleY, float offsetX, float offsetY);
  /// World (design) point to frame pixels (origin top-left, y down).
  Vec2 toFramePixels(Vec2 world) const;

  /// The colour frames start from (the director's).
  static constexpr Color4B kFrameClear{0, 0, 0, 255};
  /// Starts a frame: clears it to `clear`.
  void beginFrame(Color4B clear = kFrameClear);
  /// Ends the frame and shows it in the window (presentFrame).
  void endFrame();
  /// Where the frame is shown in the window, in window pixels (the whole window until set);
  /// the rest of the window is cleared to black.
  void setPresentRect(int x, int y, int width, int height);
  /// Shows the last drawn frame in the window again (after a resize, or while paused).
  void presentFrame();

  /// Fills the quad (0, 0)..(size) placed by `quadToWorld` with `color` (alpha blended).
  void drawSolidQuad(const AffineTransform& quadToWorld, Size size, Color4B color);
  // --- kept pictures ------------------------------------------------------------------
  // A kept picture is an off-screen copy of the frame, the same size and pixel layout, kept
  // under a caller's key until dropped (or until the renderer goes). Drawing into one and
  // copying it back gives exactly the pixels drawing into the frame would have given.

  /// Whether kept pictures can be made (the renderer draws into textures).
  bool supportsKeptPictures() const;
  /// Whether a picture is kept under `key` (false on a renderer that never drew one).
  bool hasKeptPicture(uint64_t key) const;
  /// Sends the following draw calls into the picture kept under `key` (made at the first
  /// call), cleared to `clear`, until endKeptPicture(). Pairs nest. False, with drawing left
  /// where it was, when the picture cannot be made.
  bool beginKeptPicture(uint64_t key, Color4B clear);
  /// Sends drawing back to where it went before the matching beginKeptPicture().
  void endKeptPicture();
  /// Copies the picture kept under `key` over the whole of the current target, without
  /// blending (what it replaces is gone). False when there is none.
  bool drawKeptPicture(uint64_t key);
  /// Lets the picture kept under `key` go.
  void dropKeptPicture(uint64_t key);
  /// As beginKeptPicture, the picture starting as a copy of the one kept under `from`
  /// instead of cleared. False, with drawing left where it was, when either is missing.
  bool beginKeptPictureFrom(uint64_t key, uint64_t from);
  /// Copies `area` of the picture kept under `key` to the same place of the current target,
  /// without blending. False when there is none.
  bool drawKeptPictureArea(uint64_t key, const PixelRect& area);
  /// The key of the kept picture last copied over the whole frame since beginFrame (the
  /// frame's base), or 0.
  uint64_t getFrameBase() const { return m_frameBase; }
  /// Whether anything has been drawn into the frame over `area` since its base was copied.
  bool isDrawnOverBase(const PixelRect& area) const;
  /// Collects the frame pixels the draw calls from now on may change (into any target) until
  /// stopCollectingArea(), which gives their bounding rectangle.
  void startCollectingArea();
  PixelRect stopCollectingArea();
  /// Number of pictures kept now (leak checks).
  std::size_t getKeptPictureCount() const;
  /// Changes each time setDesignTransform changes the mapping (kept pictures drawn before
  /// are then out of date).
  unsigned long getMappingRevision() const { return m_mappingRevision; }

  /// Number of draw calls since beginFrame (tests and benchmarks).
  int getDrawCallCount() const { return m_drawCalls; }

  /// Reads the last drawn frame as RGBA bytes, row by row from the top. False on failure.
  bool readPixels(std::vector<uint8_t>& rgba) const;
  /// Writes the last drawn frame to a PNG file. False (and an SDL error) on failure.
  bool saveScreenshot(const std::string& path) const;

 private:
  friend struct RenderDevice;
  /// Draws with `device` (owned from now on, not null) a frame of `frameWidth` x `frameHeight`.
  Renderer(std::unique_ptr<RenderDevice> device, int frameWidth, int frameHeight);

  std::unique_ptr<RenderDevice> m_device;  // never null
  int m_frameW, m_frameH;
  bool m_hasPresentRect = false;
  int m_presentX = 0, m_presentY = 0, m_presentW = 0, m_presentH = 0;
  float m_scaleX = 1, m_scaleY = 1, m_offsetX = 0, m_offsetY = 0;
  unsigned long m_mappingRevision = 0;
  int m_drawCalls = 0;
  bool m_inFrame = false;
  uint64_t m_frameBase = 0;
  std::vector<PixelRect> m_overBase;  // drawn into the frame since its base was copied
  bool m_collecting = false;
  PixelRect m_collected;
  /// Records the pixels a draw call with these frame-pixel corners (x, y pairs `stride`
  /// bytes apart) may change.
  void noteDrawn(const float* xy, int count, int stride);
  void noteDrawn(const PixelRect& area);
};

}  // namespace engine
