// Image decoding: files to CPU-side pixel surfaces, in the one pixel layout the
// rest of the renderer expects (32-bit RGBA, straight alpha, rows top-down).
//
// Owns: nothing beyond the surfaces it hands out (through SurfacePtr).
// Depends on: SDL2, SDL2_image, image_support.h (log line).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/types.h"

namespace engine {

/// Frees a surface with SDL_FreeSurface; null is ignored.
struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const;
};
/// Sole owner of one decoded surface.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// The pixel format of every surface the renderer makes (bytes R, G, B, A in memory).
inline constexpr Uint32 kRgbaPixelFormat = SDL_PIXELFORMAT_RGBA32;

/// Decodes the image file at `path` (format found from its content) into an RGBA surface.
/// Returns null, after one log line naming the file and the reason, when the file is
/// missing or will not decode.
SurfacePtr decodeImageFile(const std::string& path);

/// The pixel size of the PNG or JPEG file at `path`, read from its header alone (no pixels
/// are decoded). False for other formats and for files whose header cannot be read.
bool readImageSize(const std::string& path, int& width, int& height);

/// Decodes an image held in memory (`data` is only read; `label` names it in the log line
/// on failure). Null for no data or more than INT_MAX bytes.
SurfacePtr decodeImageMemory(const void* data, std::size_t size, const std::string& label);

/// A copy of `source` (not taken over) in the RGBA layout; null when SDL cannot convert it.
SurfacePtr convertToRgba(SDL_Surface* source);

/// A new fully transparent RGBA surface of `width` x `height` pixels (null if either is < 1).
SurfacePtr createRgbaSurface(int width, int height);

/// The colour of pixel (x, y) of an RGBA surface, row 0 at the top; transparent black when
/// the point lies outside the surface.
Color4B readRgbaPixel(SDL_Surface* surface, int x, int y);

/// Writes `surface` as a PNG file; false (with a log line) on failure.
bool saveSurfacePng(SDL_Surface* surface, const std::string& path);

}  // namespace engine
