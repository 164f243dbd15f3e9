#include "image_io.h"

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
  if (parent.empty()) return true;
  std::filesystem::create_directories(parent, ec);
  if (ec) {
    *error = "cannot create folder " + parent.string() + ": " + ec.message();
    return false;
  }
  return true;
}

bool writePng(cairo_surface_t* surface, const std::string& path, std::string* error) {
  if (!ensureParentDir(path, error)) return false;
  cairo_surface_flush(surface);
  cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
  if (st != CAIRO_STATUS_SUCCESS) {
    *error = "cannot write " + path + ": " + cairo_status_to_string(st);
    return false;
  }
  return true;
}

bool haveJpeg() {
#ifdef TC_ASSETGEN_HAVE_JPEG
  return true;
#else
  return false;
#endif
}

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
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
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
    r = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  // Keep the margins on both sides of equal parity so the centre offset is whole.
  if ((w - r.w) % 2 != 0) {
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
