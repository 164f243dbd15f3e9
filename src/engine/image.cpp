#include "engine_internal/image.h"

#include <SDL_image.h>

#include <climits>

#include "engine_internal/image_support.h"

namespace engine {

using render_support::logLine;

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
  if (surface) SDL_FreeSurface(surface);
}

SurfacePtr convertToRgba(SDL_Surface* source) {
  if (!source) return nullptr;
  SurfacePtr converted(SDL_ConvertSurfaceFormat(source, kRgbaPixelFormat, 0));
  if (converted) SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_BLEND);
  return converted;
}

static SurfacePtr decodeFrom(SDL_RWops* rw, const std::string& label) {
  if (!rw) {
    logLine("image: cannot open '%s': %s", label.c_str(), SDL_GetError());
    return nullptr;
  }
  SurfacePtr decoded(IMG_Load_RW(rw, 1));
  if (!decoded) {
    logLine("image: cannot decode '%s': %s", label.c_str(), IMG_GetError());
    return nullptr;
  }
  SurfacePtr rgba = convertToRgba(decoded.get());
  if (!rgba) logLine("image: cannot convert '%s' to RGBA: %s", label.c_str(), SDL_GetError());
  return rgba;
}

SurfacePtr decodeImageFile(const std::string& path) {
  if (!render_support::fileExists(path)) {
    logLine("image: file not found '%s'", path.c_str());
    return nullptr;
  }
  return decodeFrom(SDL_RWFromFile(path.c_str(), "rb"), path);
}

SurfacePtr decodeImageMemory(const void* data, std::size_t size, const std::string& label) {
  if (!data || size == 0) {
    logLine("image: no data for '%s'", label.c_str());
    return nullptr;
  }
  if (size > static_cast<std::size_t>(INT_MAX)) {  // SDL takes the length as an int
    logLine("image: '%s' is too large (%zu bytes)", label.c_str(), size);
    return nullptr;
  }
  return decodeFrom(SDL_RWFromConstMem(data, static_cast<int>(size)), label);
}

SurfacePtr createRgbaSurface(int width, int height) {
  if (width < 1 || height < 1) return nullptr;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kRgbaPixelFormat));
  if (surface) {
    SDL_FillRect(surface.get(), nullptr, 0);
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
  }
  return surface;
}

Color4B readRgbaPixel(SDL_Surface* surface, int x, int y) {
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {0, 0, 0, 0};
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  Uint32 value = 0;
  const int bpp = surface->format->BytesPerPixel;
  SDL_memcpy(&value, row + x * bpp, bpp);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  Uint8 r, g, b, a;
  SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

bool saveSurfacePng(SDL_Surface* surface, const std::string& path) {
  if (!surface || IMG_SavePNG(surface, path.c_str()) != 0) {
    logLine("image: cannot write '%s': %s", path.c_str(), surface ? IMG_GetError() : "no surface");
    return false;
  }
  return true;
}

}  // namespace engine
