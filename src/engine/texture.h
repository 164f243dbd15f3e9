// Texture2D: one decoded picture. The pixels live in a CPU-side RGBA surface until the
// renderer-side texture is made, lazily at the first draw (so pictures load, and tests
// run, without a window). A picture decoded from a file then lets its surface go: the
// renderer holds the only copy of the pixels, and a later renderer gets them decoded again
// from the file. Generated pictures (text, tests) keep their surface.
//
// Owns: its pixel half (TexturePixels: the surface, until uploaded for file pictures, and
// the renderer-side texture made from it).
// Depends on: ref.h, types.h. The pixel half and its platform types are the engine's own
// (engine_internal/texture_pixels.h): nothing of the platform shows here.
#pragma once

#include <memory>
#include <string>

#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

struct TexturePixels;

/// One decoded picture (see the file comment).
class Texture2D : public Ref {
 public:
  /// A texture decoded from the image file at `path` (no search-path lookup; the texture
  /// cache does that). Autoreleased; null, after one log line naming the file, on failure.
  static Texture2D* createWithFile(const std::string& path);

  ~Texture2D() override;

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

  /// Smooth (linear, the default) or pixelated (nearest) sampling when scaled.
  void setSmoothSampling(bool smooth);
  bool isSmoothSampling() const { return m_smooth; }

  /// The file the pixels came from ("" for generated textures).
  const std::string& getPath() const { return m_path; }
  void setPath(const std::string& path) { m_path = path; }

  /// Number of Texture2D objects alive now (for leak checks in tests).
  static std::size_t liveTextureCount();

 private:
  friend struct TexturePixels;
  Texture2D();  // made only by TexturePixels, which fills it

  std::unique_ptr<TexturePixels> m_pixels;  // set by every factory before the texture is handed out
  int m_width = 0, m_height = 0;
  // Known once the pixels are: filled from const accessors of the pixel half.
  mutable bool m_opaque = false;
  float m_pixelsPerPoint = 1;
  bool m_smooth = true;
  std::string m_path;
};

}  // namespace engine
