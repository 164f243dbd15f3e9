// The platform half of a Texture2D: its CPU-side pixels and the renderer-side texture made
// from them, and the factories and accessors the engine's own drawing and text code use.
// Kept out of texture.h so that nothing above the engine sees a platform type.
//
// Owns: the surface (until uploaded, for file pictures), the deferred pixel maker and the
// SDL_Texture of one Texture2D. Depends on: texture.h, image.h, SDL2.
#pragma once

#include <SDL.h>

#include <functional>

#include "engine/texture.h"
#include "engine_internal/image.h"

namespace engine {

/// The pixel half of one Texture2D (see the file comment).
struct TexturePixels {
  // Pixels are a cache of the file or the deferred maker: filled from const accessors.
  SurfacePtr surface;
  std::function<SurfacePtr()> makePixels;
  SDL_Renderer* deviceRenderer = nullptr;
  SDL_Texture* deviceTexture = nullptr;

  /// A texture taking over `surface` (converted to RGBA when it is in another layout).
  /// `pixelsPerPoint` <= 0 means the content scale factor in force now. Autoreleased;
  /// null when `surface` is null or cannot be converted.
  static Texture2D* createWithSurface(SurfacePtr surface, float pixelsPerPoint = 0);
  /// Like createWithSurface, but the returned handle is the only owner (nothing waits in the
  /// autorelease pool), so a cache can tell at once whether anyone else holds the texture.
  static RefPtr<Texture2D> createOwned(SurfacePtr surface, float pixelsPerPoint = 0);
  /// A texture of `width` x `height` pixels whose pixels `makePixels` produces when they are
  /// first needed (drawn, or asked for by surfaceOf); text is laid out at once but rendered
  /// only if it is drawn. `makePixels` must give an RGBA surface of that size (anything else
  /// leaves the texture empty). Autoreleased; null when a size is < 1 or `makePixels` empty.
  static Texture2D* createDeferred(int width, int height, float pixelsPerPoint,
                                   std::function<SurfacePtr()> makePixels);
  /// Like createDeferred, but the returned handle is the only owner (see createOwned).
  static RefPtr<Texture2D> createDeferredOwned(int width, int height, float pixelsPerPoint,
                                               std::function<SurfacePtr()> makePixels);

  /// The pixels of `texture` (RGBA, straight alpha; deferred ones are made now), or null once
  /// a file picture has been uploaded (the renderer holds them then). Owned by the texture.
  static SDL_Surface* surfaceOf(const Texture2D& texture);

  /// The renderer-side texture of `texture` for `renderer`, made at the first call (and again
  /// when the renderer changes): drawing's only lasting effect, and it touches no scene state.
  /// Owned by the Texture2D; valid until it dies or releaseDeviceTextures(renderer) runs.
  /// Null if SDL cannot make it.
  static SDL_Texture* deviceTextureOf(Texture2D& texture, SDL_Renderer* renderer);

  /// Drops every renderer-side texture made for `renderer`. The owner of a renderer calls
  /// this before SDL_DestroyRenderer (which would otherwise leave dangling handles).
  static void releaseDeviceTextures(SDL_Renderer* renderer);

  /// Destroys the renderer-side texture, if any.
  void dropDeviceTexture();

 private:
  static Texture2D* makeTexture();
  /// A new texture (one reference, the caller's) over `surface`; null when it cannot be adopted.
  static Texture2D* makeWithSurface(SurfacePtr surface, float pixelsPerPoint);
  /// A new texture (one reference, the caller's) of deferred pixels; null on bad arguments.
  static Texture2D* makeDeferred(int width, int height, float pixelsPerPoint,
                                 std::function<SurfacePtr()> makePixels);
  /// Sets the scale (<= 0: the content scale factor now) and counts the texture as live.
  static void finish(Texture2D& texture, float pixelsPerPoint);
  /// Takes `source` as the pixels of `texture` (converted to RGBA when needed); false when it cannot.
  static bool adoptSurface(const Texture2D& texture, SurfacePtr source);
  /// Makes deferred pixels now if they are still to come.
  static void makeDeferredPixels(const Texture2D& texture);
};

}  // namespace engine
