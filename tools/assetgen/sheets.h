// Sprite sheets: trimmed frames packed into one PNG with an XML property list that
// names each frame's rectangle, trim offset and untrimmed size.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "image_io.h"

namespace assetgen {

/// One painted frame before packing. Owns its surface.
struct SheetFrame {
  std::string name;
  cairo_surface_t* surface = nullptr;  // the untrimmed picture
  IntRect trim;                        // its non-transparent part
  IntRect placed;                      // where the trimmed part sits in the sheet
};

/// Packs the frames into rows (tallest first), writes `<dir>/<base>.png` and
/// `<dir>/<base>.plist`, and releases the surfaces. The frame order in the property list
/// is the order given.
bool writeSheet(const std::string& dir, const std::string& base, std::vector<SheetFrame>& frames,
                std::string* error);

}  // namespace assetgen
