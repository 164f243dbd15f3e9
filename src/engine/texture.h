// Texture2D: one decoded picture. The pixels live in a CPU-side RGBA surface
// from creation to destruction; the GPU-side SDL_Texture for a renderer is made
// lazily at the first draw, so pictures load (and tests run) without a window.
//
// Owns: its surface and the SDL_Texture made from it.
// Depends on: ref.h, image.h, SDL2.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/image.h"
#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

/// One decoded picture (see the file comment).
class Texture2D : public Ref {
 public:
  /// A texture taking over `surface` (converted to RGBA when it is in another layout).
  /// `pixelsPerPoint` <= 0 means the content scale factor in force now. Autoreleased;
  /// null when `surface` is null.
  static Texture2D* createWithSurface(SurfacePtr surface, float pixelsPerPoint = 0);
  /// A texture decoded from the image file at `path` (no search-path lookup; the texture
  /// cache does that). Autoreleased; null, after one log line naming the file, on failure.
  static Texture2D* createWithFile(const std::string& path);

  ~Texture2D() override;

  /// Second phase of construction; false when `surface` is null or cannot be converted.
  bool init(SurfacePtr surface, float pixelsPerPoint);

  /// Width in pixels.
  int getPixelsWide() const { return m_surface ? m_surface->w : 0; }
  /// Height in pixels.
  int getPixelsHigh() const { return m_surface ? m_surface->h : 0; }
  /// Size in pixels.
  Size getContentSizeInPixels() const { return {float(getPixelsWide()), float(getPixelsHigh())}; }
  /// Size in design points (pixels / pixels per point).
  Size getContentSize() const;
  /// Image pixels per design point of this texture.
  float getPixelsPerPoint() const { return m_pixelsPerPoint; }

  /// The pixels (RGBA, straight alpha). Owned by the texture; valid while it lives.
  SDL_Surface* getSurface() const { return m_surface.get(); }

  /// The renderer-side texture for `renderer`, made at the first call (and again when the
  /// renderer changes): drawing's only lasting effect, and it touches no scene state. Owned by this Texture2D; valid until the texture dies or
  /// releaseDeviceTextures(renderer) runs. Null if SDL cannot make it.
  SDL_Texture* getDeviceTexture(SDL_Renderer* renderer);

  /// Smooth (linear, the default) or pixelated (nearest) sampling when scaled.
  void setSmoothSampling(bool smooth);
  bool isSmoothSampling() const { return m_smooth; }

  /// The file the pixels came from ("" for generated textures).
  const std::string& getPath() const { return m_path; }
  void setPath(const std::string& path) { m_path = path; }

  /// Drops every renderer-side texture made for `renderer`. The owner of a renderer calls
  /// this before SDL_DestroyRenderer (which would otherwise leave dangling handles).
  static void releaseDeviceTextures(SDL_Renderer* renderer);
  /// Number of Texture2D objects alive now (for leak checks in tests).
  static std::size_t liveTextureCount();

 private:
  void dropDeviceTexture();

  SurfacePtr m_surface;
  float m_pixelsPerPoint = 1;
  SDL_Renderer* m_deviceRenderer = nullptr;
  SDL_Texture* m_deviceTexture = nullptr;
  bool m_smooth = true;
  std::string m_path;
};

}  // namespace engine
