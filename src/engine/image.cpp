/*
 * Decodes pictures from files or memory into surfaces of one pixel format, and offers small
 * helpers to create, read and save surfaces. Both decoding entry points check their input and then
 * share decodeFrom, which logs failures and returns null. readImageSize stands apart: it reads
 * only PNG or JPEG headers, without decoding any pixels. Surfaces are returned as owning pointers
 * that free themselves through SurfaceDeleter.
 */
#include "engine_internal/image.h"

#include <SDL_image.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "engine_internal/image_support.h"

namespace engine {

using render_support::logLine;

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
  if (surface) SDL_FreeSurface(surface);
}

// Makes a new surface; the source stays the caller's to free.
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
  // The 1 lets SDL_image close the stream whether or not decoding works, so rw must not be used or
  // closed after this line.
  SurfacePtr decoded(IMG_Load_RW(rw, 1));
  if (!decoded) {
    logLine("image: cannot decode '%s': %s", label.c_str(), IMG_GetError());
    return nullptr;
  }
  // Most pictures decode straight into the layout wanted: no copy for those.
  if (decoded->format->format == kRgbaPixelFormat) {
    // convertToRgba sets the same blend mode, so callers get equal surfaces by either route.
    SDL_SetSurfaceBlendMode(decoded.get(), SDL_BLENDMODE_BLEND);
    return decoded;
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

namespace {

// The first byte is the most significant: 0x01 0x2C gives 1 * 256 + 44 = 300. At most four bytes
// fit the result.
unsigned bigEndian(const unsigned char* p, int bytes) {
  unsigned v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// Width and height from a PNG's header chunk (the first one after the signature).
bool pngSize(std::FILE* f, int& width, int& height) {
  // The 24 bytes are the signature (8), the chunk's length (4) and type (4), then width (4) and
  // height (4), hence the offsets 12, 16 and 20 below.
  unsigned char head[24];
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::fread(head, 1, sizeof head, f) != sizeof head) return false;
  if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
  // A stored value above INT_MAX turns negative here, and readImageSize then refuses it as smaller
  // than one.
  width = static_cast<int>(bigEndian(head + 16, 4));
  height = static_cast<int>(bigEndian(head + 20, 4));
  return true;
}

// Width and height from a JPEG's start-of-frame segment, walking the segments before it.
bool jpegSize(std::FILE* f, int& width, int& height) {
  unsigned char b[2];
  if (std::fread(b, 1, 2, f) != 2 || b[0] != 0xFF || b[1] != 0xD8) return false;
  // The cap bounds the work on a file that holds an endless run of small segments.
  for (int segments = 0; segments < 1024; ++segments) {
    int c = std::fgetc(f);
    if (c != 0xFF) return false;
    while (c == 0xFF) c = std::fgetc(f);  // fill bytes
    if (c == EOF) return false;
    if (c == 0x01 || (c >= 0xD0 && c <= 0xD7)) continue;  // markers without a length
    unsigned char len[2];
    if (std::fread(len, 1, 2, f) != 2) return false;
    // The length counts its own two bytes, so less than 2 is malformed, and the skip below moves
    // length - 2: a segment of length 16 has 14 bytes left.
    const unsigned length = bigEndian(len, 2);
    if (length < 2) return false;
    // 0xC4, 0xC8 and 0xCC lie within the frame range but are not frame headers, so they are
    // skipped like other segments.
    const bool startOfFrame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
    if (startOfFrame) {
      unsigned char sof[5];
      // Five bytes are needed after the length: one for sample precision, two for height and two
      // for width. With the length field itself that makes the minimum of 7.
      if (length < 7 || std::fread(sof, 1, 5, f) != 5) return false;
      height = static_cast<int>(bigEndian(sof + 1, 2));
      width = static_cast<int>(bigEndian(sof + 3, 2));
      return true;
    }
    if (c == 0xD9 || c == 0xDA) return false;  // end of image or scan data before any frame
    if (std::fseek(f, static_cast<long>(length) - 2, SEEK_CUR) != 0) return false;
  }
  return false;
}

}  // namespace

// width and height are written only on success; on failure the caller's values are untouched.
bool readImageSize(const std::string& path, int& width, int& height) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  int w = 0, h = 0;
  bool ok = pngSize(f, w, h);
  if (!ok) {
    // The PNG check has already consumed bytes, and the JPEG markers must be read from the start.
    std::rewind(f);
    ok = jpegSize(f, w, h);
  }
  std::fclose(f);
  if (!ok || w < 1 || h < 1) return false;
  width = w;
  height = h;
  return true;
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
  // SDL does not copy the data, but decoding ends before this returns, so the caller needs to keep
  // it only for the length of the call.
  return decodeFrom(SDL_RWFromConstMem(data, static_cast<int>(size)), label);
}

// Gives a fully transparent surface, or null for a size below one.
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
  // Positions outside the surface read as transparent black, so callers need no bounds check of
  // their own.
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {0, 0, 0, 0};
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  Uint32 value = 0;
  const int bpp = surface->format->BytesPerPixel;
  // Copied by the format's pixel size, since a pixel may be shorter than four bytes; SDL_GetRGBA
  // then decodes it by the surface's own format.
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
