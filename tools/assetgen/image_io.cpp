/*
 * Turns finished cairo surfaces into picture files and measures how much of a surface is actually
 * drawn on. The two writers first make the target folder, then flush the surface and read its
 * pixel memory directly, converting one row at a time into a buffer that goes to the codec
 * library. A build without libjpeg sends JPEG requests through the PNG writer. Failures come back
 * as false with a message in the caller's string, and libpng's own errors reach that path by a
 * long jump. The trim measurement writes nothing and looks only at alpha.
 */
#include "image_io.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#ifdef TC_ASSETGEN_HAVE_JPEG
#include <jpeglib.h>
#endif

namespace assetgen {

bool ensureParentDir(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent, so there is nothing to create.
  if (parent.empty()) return true;
  // Success is judged by ec, because create_directories also returns false when the folder already
  // exists.
  std::filesystem::create_directories(parent, ec);
  if (ec) {
    *error = "cannot create folder " + parent.string() + ": " + ec.message();
    return false;
  }
  return true;
}

namespace {

// Unpremultiplies one cairo pixel (premultiplied ARGB in a native word) into straight RGBA
// bytes, rounding as cairo's own PNG writer does, so that the file decodes to the same
// pixels it always did.
void straightRgba(uint32_t pixel, png_byte* out) {
  const uint32_t alpha = pixel >> 24;
  // Fully clear pixels carry no colour, and returning here also keeps the divisions below from
  // dividing by zero.
  if (alpha == 0) {
    out[0] = out[1] = out[2] = out[3] = 0;
    return;
  }
  // Adding alpha / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 = 128.
  out[0] = static_cast<png_byte>((((pixel >> 16) & 0xFF) * 255 + alpha / 2) / alpha);
  out[1] = static_cast<png_byte>((((pixel >> 8) & 0xFF) * 255 + alpha / 2) / alpha);
  out[2] = static_cast<png_byte>(((pixel & 0xFF) * 255 + alpha / 2) / alpha);
  out[3] = static_cast<png_byte>(alpha);
}

// libpng requires its error handler not to return. This one saves the message in the string
// registered at creation, then jumps back to the setjmp in writePng.
void pngError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

}  // namespace

bool writePng(cairo_surface_t* surface, const std::string& path, std::string* error) {
  if (!ensureParentDir(path, error)) return false;
  cairo_surface_flush(surface);
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  // The loops below read 32-bit pixels, so surfaces in other formats go to cairo's own writer.
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
    cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
      *error = "cannot write " + path + ": " + cairo_status_to_string(st);
      return false;
    }
    return true;
  }
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Like cairo's writer: a picture without a single see-through pixel is stored as RGB.
  bool alpha = false;
  // RGB24 skips the scan because cairo leaves its top byte undefined; for ARGB32 the scan stops at
  // the first pixel that isn't opaque.
  for (int y = 0; format == CAIRO_FORMAT_ARGB32 && !alpha && y < h; ++y) {
    const uint32_t* px = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w && !alpha; ++x) alpha = (px[x] >> 24) != 0xFF;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  std::string reason;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, pngError, pngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Allocated before setjmp, as a long jump past a live vector's construction would skip its
  // destructor.
  std::vector<png_byte> row(static_cast<std::size_t>(w) * (alpha ? 4 : 3));
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Written for the reader's speed, not the file's size: unfiltered rows and the fastest
    // deflate level decode three to six times faster than the adaptive filters at the
    // default level (a picture decoded at a screen's entry delays that screen), for files
    // about a third larger.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
      const uint32_t* px = reinterpret_cast<const uint32_t*>(data + y * stride);
      png_byte* out = row.data();
      for (int x = 0; x < w; ++x) {
        if (alpha) {
          straightRgba(px[x], out);
          out += 4;
        } else {
          *out++ = static_cast<png_byte>((px[x] >> 16) & 0xFF);
          *out++ = static_cast<png_byte>((px[x] >> 8) & 0xFF);
          *out++ = static_cast<png_byte>(px[x] & 0xFF);
        }
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, info);
  } else {
    ok = false;
  }
  // Reached after success and after a jump alike, so the libpng structs are released either way.
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // Closing flushes buffered bytes, so a full disk may show up only here.
  if (std::fclose(f) != 0) ok = false;
  if (!ok) {
    *error = "cannot write " + path + (reason.empty() ? std::string() : ": " + reason);
    // The removal's own error is ignored, which keeps the write failure as the reported one.
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  return ok;
}

bool haveJpeg() {
#ifdef TC_ASSETGEN_HAVE_JPEG
  return true;
#else
  return false;
#endif
}

// Without libjpeg the same path receives PNG bytes and quality has no effect.
bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality,
               std::string* error) {
#ifdef TC_ASSETGEN_HAVE_JPEG
  if (!ensureParentDir(path, error)) return false;
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; quality follows because this call
  // would reset it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint32_t* px = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
    for (int x = 0; x < w; ++x) {
      // Premultiplied ARGB on black: the colour channels are what shows.
      row[3 * x] = (px[x] >> 16) & 0xFF;
      row[3 * x + 1] = (px[x] >> 8) & 0xFF;
      row[3 * x + 2] = px[x] & 0xFF;
    }
    JSAMPROW rp = row.data();
    jpeg_write_scanlines(&cinfo, &rp, 1);
  }
  // Flushes the remaining compressed data to f, so it must come before fclose.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
  return true;
#else
  (void)quality;
  return writePng(surface, path, error);
#endif
}

IntRect trimRect(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Starts as an inside-out box that the first visible pixel replaces; x1 stays -1 if there is
  // none.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const uint32_t* px = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x)
      if ((px[x] >> 24) != 0) {
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
      }
  }
  IntRect r;
  if (x1 < 0) {
    r = {w / 2 - 1, h / 2 - 1, 2, 2};
  } else {
    // x1 and y1 are inclusive, hence the + 1.
    r = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  // Keep the margins on both sides of equal parity so the centre offset is whole.
  if ((w - r.w) % 2 != 0) {
    // An odd total margin means at least one free column, so growing left when the right edge is
    // reached stays inside the surface. With w = 100, a box at x = 10 of width 31 becomes 32,
    // moving its centre offset from -24.5 to -24.
    if (r.x + r.w < w)
      ++r.w;
    else
      --r.x, ++r.w;
  }
  if ((h - r.h) % 2 != 0) {
    if (r.y + r.h < h)
      ++r.h;
    else
      --r.y, ++r.h;
  }
  return r;
}

}  // namespace assetgen
