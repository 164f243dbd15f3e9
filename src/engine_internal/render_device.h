// The platform side of a Renderer: the SDL renderer of its view and the frame texture every
// frame is drawn into, and the draw calls that take SDL textures (sprites, sliced sprites and
// streaks draw through these). Kept out of renderer.h so that nothing above the engine sees
// a platform type.
//
// Owns: nothing by itself; the Renderer owning a device destroys its SDL renderer, frame and
// kept pictures.
// Depends on: renderer.h, SDL2.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/renderer.h"

namespace engine {

/// The platform side of one Renderer (see the file comment).
struct RenderDevice {
  SDL_Renderer* sdl = nullptr;   // null: every call of its Renderer does nothing
  SDL_Texture* frame = nullptr;  // the frame drawn into; null draws to the window directly
  std::unordered_map<uint64_t, SDL_Texture*> kept;  // owned: the kept pictures by key
  std::vector<SDL_Texture*> targetsBefore;           // of the open beginKeptPicture calls

  /// A renderer over `sdl` (owned by the renderer from now on) drawing a frame of
  /// `frameWidth` x `frameHeight` pixels. Null when memory runs out (`sdl` stays the caller's).
  static Renderer* createRenderer(SDL_Renderer* sdl, int frameWidth, int frameHeight);
  /// The SDL renderer of `renderer`, for creating textures. Owned by the Renderer.
  static SDL_Renderer* sdlRenderer(const Renderer& renderer);

  /// Draws a sub-rectangle of `texture` as a quad. The quad spans (0, 0)..(quadSize) in its
  /// own space (y up) and `quadToWorld` places it. `srcPixels` is the picture's rectangle in
  /// the texture (origin top-left, y down) with the picture's own (unrotated) width and height.
  /// `rotated` means the picture is stored turned 90 degrees clockwise: it then occupies
  /// srcPixels.origin .. (origin + (height, width)) in the texture, its top edge along the
  /// region's right side. `color` multiplies the texels (tint and opacity).
  static void drawTexture(Renderer& renderer, SDL_Texture* texture, int textureWidth,
                          int textureHeight, const Rect& srcPixels, bool rotated, const AffineTransform& quadToWorld, Size quadSize,
                          Color4B color);
  /// Draws triangles (every three vertices, or by `indices` when given) with `texture`
  /// (may be null for plain colour). Positions are world points.
  static void drawTriangles(Renderer& renderer, SDL_Texture* texture,
                            const std::vector<Vertex>& vertices,
                            const std::vector<int>& indices = {});
};

}  // namespace engine
