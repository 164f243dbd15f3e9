/*
 * Draws shapes, gradients and text onto an in-memory cairo image. The path methods only append to
 * the context's current path; a fill or stroke then paints that path and empties it, so a shape
 * that needs both has its path laid twice. The two font faces are shared by every canvas: load
 * them before drawing text and release them after the last canvas is gone. The random generator
 * stands apart from the canvas and repeats its sequence for the same seed.
 */
#include "canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace assetgen {

namespace {
FT_Library g_ft = nullptr;
FT_Face g_regularFace = nullptr, g_boldFace = nullptr;
cairo_font_face_t* g_regular = nullptr;
cairo_font_face_t* g_bold = nullptr;

// Empty lines in the middle are kept but a final newline adds none: "a\n\nb" gives three lines,
// "a\n" gives one. Empty text still gives one empty line, so callers have at least one to lay out.
std::vector<std::string> splitLines(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string line;
  while (std::getline(ss, line, '\n')) out.push_back(line);
  if (out.empty()) out.push_back("");
  return out;
}
}  // namespace

Rgb rgb(unsigned hex) {
  return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
}
// Linear in each channel and t is not clamped: 0 gives a, 1 gives b, and a channel of 0.2 mixed
// towards 1 with t = 0.25 gives 0.4.
Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

bool loadFonts(const std::string& regularPath, const std::string& boldPath, std::string* error) {
  if (g_regular) return true;
  if (FT_Init_FreeType(&g_ft) != 0) {
    *error = "cannot start FreeType";
    return false;
  }
  if (FT_New_Face(g_ft, regularPath.c_str(), 0, &g_regularFace) != 0) {
    *error = "cannot open font " + regularPath;
    return false;
  }
  if (FT_New_Face(g_ft, boldPath.c_str(), 0, &g_boldFace) != 0) {
    *error = "cannot open font " + boldPath;
    return false;
  }
  // g_regular doubles as the loaded flag. It is set only after both files have opened, so a later
  // call returns true at once and ignores its paths.
  g_regular = cairo_ft_font_face_create_for_ft_face(g_regularFace, 0);
  g_bold = cairo_ft_font_face_create_for_ft_face(g_boldFace, 0);
  return true;
}

void releaseFonts() {
  if (g_regular) cairo_font_face_destroy(g_regular);
  if (g_bold) cairo_font_face_destroy(g_bold);
  g_regular = g_bold = nullptr;
  // Cairo's caches can still hold fonts built on the FreeType faces, so they are emptied before
  // those faces are closed. This needs every other cairo object, canvases included, to be
  // destroyed already.
  cairo_debug_reset_static_data();
  if (g_regularFace) FT_Done_Face(g_regularFace);
  if (g_boldFace) FT_Done_Face(g_boldFace);
  g_regularFace = g_boldFace = nullptr;
  if (g_ft) FT_Done_FreeType(g_ft);
  g_ft = nullptr;
}

Rng::Rng(const std::string& seed) : s_(1469598103934665603ull) {
  // The unsigned char matters: with a signed one, bytes above 127 would be sign-extended and the
  // seed would differ between platforms.
  for (unsigned char c : seed) s_ = (s_ ^ c) * 1099511628211ull;
  // Zero must be avoided because the shifts and xors in next() would turn it into zero for ever.
  if (s_ == 0) s_ = 1;
}
Rng::Rng(uint64_t seed) : s_(seed ? seed : 1) {}
uint32_t Rng::next() {
  s_ ^= s_ << 13;
  s_ ^= s_ >> 7;
  s_ ^= s_ << 17;
  // Returns bits 16 to 47 of the state; the full 64 bits carry on to the next call.
  return static_cast<uint32_t>(s_ >> 16);
}
double Rng::uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }
// Needs hi >= lo, since hi = lo - 1 would divide by zero. For range(2, 5), a raw value of 10 gives
// 10 % 4 = 2, so the result is 4.
int Rng::range(int lo, int hi) { return lo + static_cast<int>(next() % (hi - lo + 1)); }

Canvas::Canvas(int width, int height)
    : w_(width),
      h_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
  // Without hinting, glyph advances scale with the font size instead of snapping to whole pixels,
  // which keeps centring and fitTextSize consistent.
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr_, fo);
  cairo_font_options_destroy(fo);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  clear();
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::clear() {
  // The save and restore keep the CLEAR operator from staying on the context, where it would make
  // later drawing erase.
  cairo_save(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Canvas::colour(Rgb c, double alpha) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }

void Canvas::roundRectPath(double x, double y, double w, double h, double r) {
  // A radius above half the shorter side would make the corner arcs overlap: w = 20, h = 10, r = 8
  // is cut to 5. Cairo joins the four arcs with the straight sides.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr_, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr_);
}

void Canvas::circlePath(double cx, double cy, double r) {
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr_);
}

void Canvas::ellipsePath(double cx, double cy, double rx, double ry) {
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  cairo_scale(cr_, rx, ry);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr_);
  // The path survives the restore, but the scale does not, so a later stroke has an even width.
  // Neither radius may be zero, as cairo rejects that scale and the context stops drawing.
  cairo_restore(cr_);
}

void Canvas::starPath(double cx, double cy, double outer, double inner, int points,
                      double rotation) {
  cairo_new_sub_path(cr_);
  for (int i = 0; i < points * 2; ++i) {
    // Subtracting a quarter turn puts the first tip at the top. Tips and notches alternate, so 5
    // points make 10 vertices 36 degrees apart.
    double a = rotation - M_PI / 2 + i * M_PI / points;
    double r = (i % 2 == 0) ? outer : inner;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr_, x, y);
    else
      cairo_line_to(cr_, x, y);
  }
  cairo_close_path(cr_);
}

void Canvas::polygonPath(const double* xy, int points) {
  cairo_new_sub_path(cr_);
  cairo_move_to(cr_, xy[0], xy[1]);
  for (int i = 1; i < points; ++i) cairo_line_to(cr_, xy[2 * i], xy[2 * i + 1]);
  cairo_close_path(cr_);
}

void Canvas::fillRoundRect(double x, double y, double w, double h, double r, Rgb c,
                           double alpha) {
  roundRectPath(x, y, w, h, r);
  colour(c, alpha);
  cairo_fill(cr_);
}

void Canvas::fillCircle(double cx, double cy, double r, Rgb c, double alpha) {
  circlePath(cx, cy, r);
  colour(c, alpha);
  cairo_fill(cr_);
}

void Canvas::fillEllipse(double cx, double cy, double rx, double ry, Rgb c, double alpha) {
  ellipsePath(cx, cy, rx, ry);
  colour(c, alpha);
  cairo_fill(cr_);
}

void Canvas::fillRect(double x, double y, double w, double h, Rgb c, double alpha) {
  cairo_rectangle(cr_, x, y, w, h);
  colour(c, alpha);
  cairo_fill(cr_);
}

void Canvas::fillPathVertical(double y0, double y1, Rgb top, Rgb bottom, double alpha) {
  // y0 and y1 are canvas coordinates, not relative to the path; beyond them the end colours
  // continue.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr_, p);
  cairo_fill(cr_);
  cairo_pattern_destroy(p);
}

void Canvas::fillPathRadial(double cx, double cy, double r, Rgb inner, Rgb outer, double aIn,
                            double aOut) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, aIn);
  cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, aOut);
  cairo_set_source(cr_, p);
  cairo_fill(cr_);
  cairo_pattern_destroy(p);
}

void Canvas::strokePath(Rgb c, double width, double alpha) {
  colour(c, alpha);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
}

void Canvas::line(double x0, double y0, double x1, double y1, Rgb c, double width,
                  double alpha) {
  cairo_move_to(cr_, x0, y0);
  cairo_line_to(cr_, x1, y1);
  strokePath(c, width, alpha);
}

void Canvas::panel(double x, double y, double w, double h, double r, Rgb base, double rim) {
  // Rim, body, sheen: reads as a raised plate at any size.
  roundRectPath(x, y, w, h, r);
  colour(darker(base, 0.45));
  cairo_fill(cr_);
  roundRectPath(x + rim, y + rim, w - 2 * rim, h - 2 * rim, std::max(1.0, r - rim));
  fillPathVertical(y, y + h, lighter(base, 0.25), darker(base, 0.15));
  // The sheen is inset twice as far at the sides as the body. With h = 92 and rim = 4 it is (92 -
  // 12) * 0.42 = 33.6 high. Both its size and the body's stay positive only when w exceeds four
  // rims and h three.
  roundRectPath(x + rim * 2, y + rim * 1.5, w - 4 * rim, (h - 3 * rim) * 0.42,
                std::max(1.0, r - rim * 2));
  fillPathVertical(y, y + h * 0.5, {1, 1, 1}, {1, 1, 1}, 0.18);
}

void Canvas::button(double x, double y, double w, double h, Rgb base, bool pressed) {
  // Both looks stay inside the same x, y, w, h box. The normal plate ends 4 above the bottom and
  // shows that much shadow; the pressed one starts 4 lower and leaves 1.
  double r = std::min(h * 0.35, 22.0);
  // A drop shadow under the normal look; the pressed look sits on it.
  fillRoundRect(x + 1, y + 4, w - 2, h - 4, r, {0, 0, 0}, 0.35);
  if (pressed)
    panel(x + 1, y + 4, w - 2, h - 5, r, darker(base, 0.25), 3);
  else
    panel(x, y, w, h - 4, r, base, 3);
}

void Canvas::selectFont(double size, bool bold) {
  cairo_font_face_t* face = bold ? g_bold : g_regular;
  if (face)
    cairo_set_font_face(cr_, face);
  else
    cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, size);
}

double Canvas::text(const std::string& s, double cx, double cy, double size, Rgb c, bool bold,
                    double alpha) {
  selectFont(size, bold);
  std::vector<std::string> lines = splitLines(s);
  cairo_font_extents_t fe;
  cairo_font_extents(cr_, &fe);
  double lineH = size * 1.15;
  double total = lineH * lines.size();
  double widest = 0;
  colour(c, alpha);
  for (size_t i = 0; i < lines.size(); ++i) {
    cairo_text_extents_t te;
    cairo_text_extents(cr_, lines[i].c_str(), &te);
    widest = std::max(widest, te.x_advance);
    // Stacks the lines around cy, then shifts from line centre to baseline. For cy = 50, size 20
    // and two lines, lineH is 23 and the centres are 38.5 and 61.5; with ascent 19 and descent 5
    // each baseline lies 7 lower.
    double baseline = cy - total / 2 + lineH * i + lineH / 2 + (fe.ascent - fe.descent) / 2;
    cairo_move_to(cr_, cx - te.x_advance / 2, baseline);
    cairo_show_text(cr_, lines[i].c_str());
  }
  return widest;
}

void Canvas::outlinedText(const std::string& s, double cx, double cy, double size, Rgb fill,
                          Rgb edge, double edgeWidth, bool bold) {
  selectFont(size, bold);
  std::vector<std::string> lines = splitLines(s);
  cairo_font_extents_t fe;
  cairo_font_extents(cr_, &fe);
  double lineH = size * 1.15;
  double total = lineH * lines.size();
  // All edges are stroked before anything is filled, so one line's edge cannot cover the letters
  // of its neighbour.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < lines.size(); ++i) {
      cairo_text_extents_t te;
      cairo_text_extents(cr_, lines[i].c_str(), &te);
      double baseline = cy - total / 2 + lineH * i + lineH / 2 + (fe.ascent - fe.descent) / 2;
      cairo_move_to(cr_, cx - te.x_advance / 2, baseline);
      cairo_text_path(cr_, lines[i].c_str());
    }
    if (pass == 0) {
      colour(edge);
      // The stroke is centred on the glyph outline and the fill hides its inner half, so doubling
      // leaves edgeWidth visible outside.
      cairo_set_line_width(cr_, edgeWidth * 2);
      cairo_stroke(cr_);
    } else {
      colour(fill);
      cairo_fill(cr_);
    }
  }
}

double Canvas::fitTextSize(const std::string& s, double maxWidth, double maxSize, bool bold) {
  double size = maxSize;
  // Tries sizes one unit apart and stops at 6 or below without measuring, so the result may still
  // be too wide: from 8 it measures 8 and 7, then returns 6. A maxSize of 6 or less comes back
  // unchanged.
  for (; size > 6; size -= 1) {
    selectFont(size, bold);
    double widest = 0;
    for (const std::string& l : splitLines(s)) {
      cairo_text_extents_t te;
      cairo_text_extents(cr_, l.c_str(), &te);
      widest = std::max(widest, te.x_advance);
    }
    if (widest <= maxWidth) break;
  }
  return size;
}

}  // namespace assetgen
