// Texture2D: one decoded picture. The pixels live in a CPU-side RGBA surface until the
// renderer-side SDL_Texture is made, lazily at the first draw (so pictures load, and tests
// run, without a window). A picture decoded from a file then lets its surface go: the
// renderer holds the only copy of the pixels, and a later renderer gets them decoded again
// from the file. Generated pictures (text, tests) keep their surface.
//
// Owns: its surface (until uploaded, for file pictures) and the SDL_Texture made from it.
// Depends on: ref.h, image.h, SDL2.
#pragma once

#include <SDL.h>

#include <functional>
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
  /// A texture of `width` x `height` pixels whose pixels `makePixels` produces when they are
  /// first needed (drawn, or asked for by getSurface); text is laid out at once but rendered
  /// only if it is drawn. `makePixels` must give an RGBA surface of that size (anything else
  /// leaves the texture empty). Autoreleased; null when a size is < 1 or `makePixels` empty.
  static Texture2D* createDeferred(int width, int height, float pixelsPerPoint,
                                   std::function<SurfacePtr()> makePixels);
  /// A texture decoded from the image file at `path` (no search-path lookup; the texture
  /// cache does that). Autoreleased; null, after one log line naming the file, on failure.
  static Texture2D* createWithFile(const std::string& path);

  ~Texture2D() override;

  /// Second phase of construction; false when `surface` is null or cannot be converted.
  bool init(SurfacePtr surface, float pixelsPerPoint);
  /// Second phase of createDeferred.
  bool init(int width, int height, float pixelsPerPoint, std::function<SurfacePtr()> makePixels);

  /// Width in pixels.
  int getPixelsWide() const { return m_width; }
  /// Height in pixels.
  int getPixelsHigh() const { return m_height; }
  /// True when every pixel is fully opaque (it may then be drawn without blending). False for
  /// deferred pixels not made yet.
  bool isOpaque() const { return m_opaque; }
  /// Size in pixels.
  Size getContentSizeInPixels() const { return {float(getPixelsWide()), float(getPixelsHigh())}; }
  /// Size in design points (pixels / pixels per point).
  Size getContentSize() const;
  /// Image pixels per design point of this texture.
  float getPixelsPerPoint() const { return m_pixelsPerPoint; }

  /// The pixels (RGBA, straight alpha; deferred ones are made now), or null once a file
  /// picture has been uploaded (the renderer holds them then). Owned by the texture.
  SDL_Surface* getSurface() const;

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
  /// Takes `surface` as the pixels (converted to RGBA when needed); false when it cannot.
  bool adoptSurface(SurfacePtr surface) const;
  /// Makes deferred pixels now if they are still to come.
  void makeDeferredPixels() const;

  // Pixels are a cache of the file or the deferred maker: filled from const accessors.
  mutable SurfacePtr m_surface;
  mutable std::function<SurfacePtr()> m_makePixels;
  int m_width = 0, m_height = 0;
  mutable bool m_opaque = false;
  float m_pixelsPerPoint = 1;
  SDL_Renderer* m_deviceRenderer = nullptr;
  SDL_Texture* m_deviceTexture = nullptr;
  bool m_smooth = true;
  std::string m_path;
};

}  // namespace engine
