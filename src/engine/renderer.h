// Draws the scene into the view's frame: textured quads and triangles with affine
// transforms and per-vertex colour, filled quads, and screenshots of the last frame.
//
// Owns: the SDL_Renderer of its view (created and destroyed with the view) and the
// frame texture every frame is drawn into (so a screenshot reads exactly what was drawn).
// Does not own the textures handed to it.
// Depends on: SDL2, SDL2_image (PNG writing), types.h.
//
// Coordinates given to the draw calls are world (design) points, y up. The renderer maps
// them to frame pixels through the view's design-resolution transform (see View).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/types.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

/// One corner of a triangle: world position, colour, texture coordinates (0..1).
struct Vertex {
  Vec2 position;
  Color4B color;
  float u = 0, v = 0;
};

/// Draws one frame of a view (see the file comment).
class Renderer {
 public:
  /// Wraps `sdl` (owned from now on) drawing a frame of `framePixels`.
  Renderer(SDL_Renderer* sdl, int frameWidth, int frameHeight);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// The underlying SDL renderer, for creating textures. Owned by this Renderer.
  SDL_Renderer* getSDLRenderer() const { return m_sdl; }
  /// Frame size in pixels.
  int getFrameWidth() const { return m_frameW; }
  int getFrameHeight() const { return m_frameH; }

  /// Sets the design-to-frame mapping: frame pixel x = offsetX + x * scaleX,
  /// frame pixel y (down) = frameHeight - (offsetY + y * scaleY).
  void setDesignTransform(float scaleX, float scaleY, float offsetX, float offsetY);
  /// World (design) point to frame pixels (origin top-left, y down).
  Vec2 toFramePixels(Vec2 world) const;

  /// Starts a frame: clears it to `clear`.
  void beginFrame(Color4B clear = Color4B(0, 0, 0, 255));
  /// Ends the frame and shows it in the window (presentFrame).
  void endFrame();
  /// Where the frame is shown in the window, in window pixels (the whole window until set);
  /// the rest of the window is cleared to black.
  void setPresentRect(int x, int y, int width, int height);
  /// Shows the last drawn frame in the window again (after a resize, or while paused).
  void presentFrame();

  /// Draws a sub-rectangle of `texture` as a quad. The quad spans (0, 0)..(quadSize) in its
  /// own space (y up) and `quadToWorld` places it. `srcPixels` is the picture's rectangle in
  /// the texture (origin top-left, y down) with the picture's own (unrotated) width and height.
  /// `rotated` means the picture is stored turned 90 degrees clockwise: it then occupies
  /// srcPixels.origin .. (origin + (height, width)) in the texture, its top edge along the
  /// region's right side. `color` multiplies the texels (tint and opacity).
  void drawTexture(SDL_Texture* texture, int textureWidth, int textureHeight, const Rect& srcPixels,
                   bool rotated, const AffineTransform& quadToWorld, Size quadSize, Color4B color);
  /// Fills the quad (0, 0)..(size) placed by `quadToWorld` with `color` (alpha blended).
  void drawSolidQuad(const AffineTransform& quadToWorld, Size size, Color4B color);
  /// Draws triangles (every three vertices, or by `indices` when given) with `texture`
  /// (may be null for plain colour). Positions are world points.
  void drawTriangles(SDL_Texture* texture, const std::vector<Vertex>& vertices,
                     const std::vector<int>& indices = {});

  /// Number of draw calls since beginFrame (tests and benchmarks).
  int getDrawCallCount() const { return m_drawCalls; }

  /// Reads the last drawn frame as RGBA bytes, row by row from the top. False on failure.
  bool readPixels(std::vector<uint8_t>& rgba) const;
  /// Writes the last drawn frame to a PNG file. False (and an SDL error) on failure.
  bool saveScreenshot(const std::string& path) const;

 private:
  SDL_Renderer* m_sdl;
  SDL_Texture* m_frame = nullptr;
  int m_frameW, m_frameH;
  bool m_hasPresentRect = false;
  int m_presentX = 0, m_presentY = 0, m_presentW = 0, m_presentH = 0;
  float m_scaleX = 1, m_scaleY = 1, m_offsetX = 0, m_offsetY = 0;
  int m_drawCalls = 0;
  bool m_inFrame = false;
};

}  // namespace engine
