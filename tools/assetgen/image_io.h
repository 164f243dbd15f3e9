// Writing the generated pictures: PNG through libpng (unfiltered, fast deflate: quick to
// decode), JPEG through libjpeg when the
// build has it (PNG bytes otherwise; image loaders detect the format by content), and
// the transparent-border trim used for sheet frames.
#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
};

/// Creates the parent folders of path; false with a message on failure.
bool ensureParentDir(const std::string& path, std::string* error);
/// Writes `surface` as a PNG (RGBA, or RGB for an opaque cairo surface) holding exactly the
/// pixels cairo's own writer would; false with a message on failure (no file left behind).
bool writePng(cairo_surface_t* surface, const std::string& path, std::string* error);
/// Writes an opaque JPEG (alpha is dropped) at the given quality.
bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality,
               std::string* error);
/// Smallest rectangle holding every pixel with alpha above zero, grown by a pixel where
/// needed so that (width - w) and (height - h) are even, which keeps the centre offset of
/// a trimmed frame a whole number. A fully transparent surface trims to a 2 x 2 centre.
IntRect trimRect(cairo_surface_t* surface);
/// True when the build can write real JPEG files.
bool haveJpeg();

}  // namespace assetgen
