/*
 * Packs painted frames into one sheet image and describes it in an XML property list. The size of
 * the trimmed frames sets a sheet width, the packer stores each frame's place in the frame itself,
 * and both the drawing and the list then read those places, so packing has to come first. The list
 * is written only once the image is on disk. The surfaces are released at the end whether or not
 * the writing worked.
 */
#include "sheets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>

namespace assetgen {

namespace {

constexpr int kPad = 2;  // empty pixels between frames, so filtering never bleeds

// Sorts indices instead of frames, so the caller's order survives, and frames of equal height keep
// their given order. Returns the height used, padding included: at width 20, trims of 10x8 and
// 10x5 do not fit side by side (14 + 10 + 2 > 20), so the second goes to y = 12 and the height is
// 12 + 5 + 2 = 19.
int shelfPack(std::vector<SheetFrame>& frames, int width) {
  std::vector<size_t> order(frames.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return frames[a].trim.h > frames[b].trim.h;
  });
  int x = kPad, y = kPad, rowH = 0;
  for (size_t i : order) {
    SheetFrame& f = frames[i];
    // The second test keeps a frame that is too wide by itself from opening a new row after an
    // empty one.
    if (x + f.trim.w + kPad > width && x > kPad) {
      y += rowH + kPad;
      x = kPad;
      rowH = 0;
    }
    f.placed = {x, y, f.trim.w, f.trim.h};
    x += f.trim.w + kPad;
    rowH = std::max(rowH, f.trim.h);
  }
  return y + rowH + kPad;
}

std::string xmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

bool writeSheet(const std::string& dir, const std::string& base, std::vector<SheetFrame>& frames,
                std::string* error) {
  long area = 0;
  int widest = 0;
  for (const SheetFrame& f : frames) {
    area += static_cast<long>(f.trim.w + kPad) * (f.trim.h + kPad);
    widest = std::max(widest, f.trim.w + 2 * kPad);
  }
  // Roughly square sheets, never wider than 2048 unless a single frame needs it.
  int width = std::max(widest, std::min(2048, static_cast<int>(std::sqrt(area * 1.15)) + 1));
  int height = shelfPack(frames, width);

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (const SheetFrame& f : frames) {
    cairo_save(cr);
    // The SOURCE operator also copies transparent pixels, so without this clip each paint would
    // wipe the frames drawn before it.
    cairo_rectangle(cr, f.placed.x, f.placed.y, f.placed.w, f.placed.h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, f.surface, f.placed.x - f.trim.x, f.placed.y - f.trim.y);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  bool ok = writePng(sheet, dir + "/" + base + ".png", error);
  cairo_surface_destroy(sheet);

  if (ok) {
    std::string plist;
    plist += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    plist += "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    char buf[512];
    for (const SheetFrame& f : frames) {
      const int sw = cairo_image_surface_get_width(f.surface);
      const int sh = cairo_image_surface_get_height(f.surface);
      // Offset of the trimmed centre from the source centre, y up; whole by construction.
      const int ox = (2 * f.trim.x + f.trim.w - sw) / 2;
      const int oy = (sh - 2 * f.trim.y - f.trim.h) / 2;
      std::snprintf(buf, sizeof buf,
                    "    <key>%s</key>\n    <dict>\n"
                    "      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
                    "      <key>offset</key><string>{%d,%d}</string>\n"
                    "      <key>rotated</key><false/>\n"
                    "      <key>sourceSize</key><string>{%d,%d}</string>\n"
                    "    </dict>\n",
                    xmlEscape(f.name).c_str(), f.placed.x, f.placed.y, f.placed.w, f.placed.h,
                    ox, oy, sw, sh);
      plist += buf;
    }
    std::snprintf(buf, sizeof buf,
                  "  </dict>\n  <key>metadata</key>\n  <dict>\n"
                  "    <key>format</key><integer>2</integer>\n"
                  "    <key>textureFileName</key><string>%s.png</string>\n"
                  "    <key>size</key><string>{%d,%d}</string>\n"
                  "  </dict>\n</dict>\n</plist>\n",
                  xmlEscape(base).c_str(), width, height);
    plist += buf;
    std::string path = dir + "/" + base + ".plist";
    std::ofstream out(path, std::ios::binary);
    out << plist;
    if (!out) {
      *error = "cannot write " + path;
      ok = false;
    }
  }
  for (SheetFrame& f : frames) {
    cairo_surface_destroy(f.surface);
    f.surface = nullptr;
  }
  return ok;
}

}  // namespace assetgen
