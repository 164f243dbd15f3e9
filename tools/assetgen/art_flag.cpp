// The fourteen sides' flags: simplified, but each with the colours and main figure that
// make it recognisable at the small size the set-up screens show.
#include <cmath>
#include <map>

#include "art.h"

namespace assetgen {

namespace {

// Splits the height evenly over the colours, top to bottom. Each band is 0.5 taller than its
// share, so rounding leaves no seam between neighbours; the next band paints over the excess, and
// the last one's runs off the canvas. An empty list paints nothing.
void hBands(Canvas& c, std::initializer_list<unsigned> colours) {
  double h = c.height() / static_cast<double>(colours.size());
  int i = 0;
  for (unsigned col : colours) c.fillRect(0, i++ * h, c.width(), h + 0.5, rgb(col));
}

// Works like hBands but from left to right, with the same 0.5 overlap hiding seams.
void vBands(Canvas& c, std::initializer_list<unsigned> colours) {
  double w = c.width() / static_cast<double>(colours.size());
  int i = 0;
  for (unsigned col : colours) c.fillRect(i++ * w, 0, w + 0.5, c.height(), rgb(col));
}

// A simplified union flag in the rectangle (x, y, w, h).
void unionFlag(Canvas& c, double x, double y, double w, double h) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  // The thick diagonals end at the corners and would spill outside the rectangle, which matters
  // when the flag fills only a quarter of a larger one. The clip cuts them off, and the restore at
  // the end lifts it for later drawing.
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  c.fillRect(x, y, w, h, rgb(0x012169));
  // All widths derive from t. With h = 50, t is 10: white diagonals 10 wide, red ones 4, the white
  // cross 17 and the red cross 10. Each white goes down before its red, and the upright cross
  // after the diagonals, so it covers their meeting point.
  double t = h * 0.2;
  c.line(x, y, x + w, y + h, {1, 1, 1}, t);
  c.line(x + w, y, x, y + h, {1, 1, 1}, t);
  c.line(x, y, x + w, y + h, rgb(0xC8102E), t * 0.4);
  c.line(x + w, y, x, y + h, rgb(0xC8102E), t * 0.4);
  c.fillRect(x + w / 2 - t * 0.85, y, t * 1.7, h, {1, 1, 1});
  c.fillRect(x, y + h / 2 - t * 0.85, w, t * 1.7, {1, 1, 1});
  c.fillRect(x + w / 2 - t * 0.5, y, t, h, rgb(0xC8102E));
  c.fillRect(x, y + h / 2 - t * 0.5, w, t, rgb(0xC8102E));
  cairo_restore(cr);
}

// The crescent is a full disc with a smaller one in the ground colour laid over its upper right,
// so ground must match what is already painted behind it.
void crescentAndStar(Canvas& c, double cx, double cy, double r, Rgb col, Rgb ground) {
  c.fillCircle(cx, cy, r, col);
  c.fillCircle(cx + r * 0.32, cy - r * 0.22, r * 0.82, ground);
  // The star lies wholly inside the bitten-out area, so it has to be drawn after the ground disc
  // or it would be hidden.
  c.starPath(cx + r * 0.55, cy - r * 0.35, r * 0.32, r * 0.13, 5, 0.3);
  c.colour(col);
  cairo_fill(c.cr());
}

// Maps each image name to a painter that scales its figure from the canvas size, then wraps every
// painter with the rim.
std::map<std::string, Painter> build() {
  std::map<std::string, Painter> m;
  m["flg_ind.png"] = [](Canvas& c) {
    hBands(c, {0xFF9933, 0xFFFFFF, 0x138808});
    double cx = c.width() / 2, cy = c.height() / 2, r = c.height() * 0.13;
    c.circlePath(cx, cy, r);
    c.strokePath(rgb(0x000080), r * 0.22);
    // Each line is a full diameter, so 12 of them, 15 degrees apart, give 24 spokes.
    for (int i = 0; i < 12; ++i) {
      double a = i * M_PI / 12;
      c.line(cx - r * std::cos(a), cy - r * std::sin(a), cx + r * std::cos(a), cy + r * std::sin(a),
             rgb(0x000080), r * 0.09);
    }
  };
  m["flg_pak.png"] = [](Canvas& c) {
    c.fillRect(0, 0, c.width(), c.height(), rgb(0x01411C));
    c.fillRect(0, 0, c.width() * 0.25, c.height(), {1, 1, 1});
    crescentAndStar(c, c.width() * 0.6, c.height() * 0.52, c.height() * 0.28, {1, 1, 1}, rgb(0x01411C));
  };
  m["flg_afg.png"] = [](Canvas& c) {
    vBands(c, {0x000000, 0xD32011, 0x007A36});
    double cx = c.width() / 2, cy = c.height() / 2, r = c.height() * 0.22;
    c.circlePath(cx, cy, r);
    c.strokePath({1, 1, 1}, r * 0.16);
    c.fillRoundRect(cx - r * 0.35, cy - r * 0.3, r * 0.7, r * 0.6, r * 0.1, {1, 1, 1});
  };
  m["flg_aus.png"] = [](Canvas& c) {
    double w = c.width(), h = c.height();
    c.fillRect(0, 0, w, h, rgb(0x012169));
    unionFlag(c, 0, 0, w / 2, h / 2);
    drawStar(c, w * 0.25, h * 0.75, h * 0.14, {1, 1, 1});
    // Each row holds x as a fraction of the width, y as a fraction of the height, and a size as a
    // fraction of the height.
    const double stars[][3] = {{0.75, 0.22, 0.07}, {0.62, 0.48, 0.07}, {0.88, 0.42, 0.07}, {0.75, 0.82, 0.08}};
    for (const auto& s : stars) {
      c.starPath(w * s[0], h * s[1], h * s[2], h * s[2] * 0.45, 7, 0);
      c.colour({1, 1, 1});
      cairo_fill(c.cr());
    }
  };
  m["flg_ban.png"] = [](Canvas& c) {
    c.fillRect(0, 0, c.width(), c.height(), rgb(0x006A4E));
    c.fillCircle(c.width() * 0.45, c.height() / 2, c.height() * 0.3, rgb(0xF42A41));
  };
  m["flg_eng.png"] = [](Canvas& c) {
    double w = c.width(), h = c.height();
    c.fillRect(0, 0, w, h, {1, 1, 1});
    c.fillRect(w / 2 - h * 0.1, 0, h * 0.2, h, rgb(0xCE1124));
    c.fillRect(0, h / 2 - h * 0.1, w, h * 0.2, rgb(0xCE1124));
  };
  m["flg_ire.png"] = [](Canvas& c) { vBands(c, {0x169B62, 0xFFFFFF, 0xFF883E}); };
  m["flg_nz.png"] = [](Canvas& c) {
    double w = c.width(), h = c.height();
    c.fillRect(0, 0, w, h, rgb(0x012169));
    unionFlag(c, 0, 0, w / 2, h / 2);
    const double stars[][3] = {{0.75, 0.2, 0.08}, {0.64, 0.45, 0.08}, {0.86, 0.4, 0.07}, {0.75, 0.8, 0.09}};
    for (const auto& s : stars) {
      // The white star is 1.35 times the red one and shares its centre, so painting red second
      // leaves a white outline.
      drawStar(c, w * s[0], h * s[1], h * s[2] * 1.35, {1, 1, 1});
      drawStar(c, w * s[0], h * s[1], h * s[2], rgb(0xC8102E));
    }
  };
  m["flg_sa.png"] = [](Canvas& c) {
    double w = c.width(), h = c.height();
    c.fillRect(0, 0, w, h / 2, rgb(0xE03C31));
    c.fillRect(0, h / 2, w, h / 2, rgb(0x001489));
    // The lying Y: white edge, green band, gold edge round the black triangle.
    cairo_t* cr = c.cr();
    // Strokes both arms and the stem at one width; the second arm starts a new subpath and joins
    // the first at the fork.
    auto y = [&](double band, Rgb col) {
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, w * 0.42, h / 2);
      cairo_line_to(cr, w, h / 2);
      cairo_move_to(cr, 0, h);
      cairo_line_to(cr, w * 0.42, h / 2);
      c.strokePath(col, band);
    };
    // The wide stroke must come first: green at 0.2 h over white at 0.34 h leaves a white edge of
    // 0.07 h on each side.
    y(h * 0.34, {1, 1, 1});
    y(h * 0.2, rgb(0x007749));
    const double tri[] = {0, h * 0.18, w * 0.3, h / 2, 0, h * 0.82};
    c.polygonPath(tri, 3);
    c.colour(rgb(0xFFB81C));
    cairo_fill(cr);
    const double inner[] = {0, h * 0.27, w * 0.22, h / 2, 0, h * 0.73};
    c.polygonPath(inner, 3);
    c.colour({0, 0, 0});
    cairo_fill(cr);
  };
  m["flg_sco.png"] = [](Canvas& c) {
    double w = c.width(), h = c.height();
    c.fillRect(0, 0, w, h, rgb(0x005EB8));
    c.line(0, 0, w, h, {1, 1, 1}, h * 0.18);
    c.line(w, 0, 0, h, {1, 1, 1}, h * 0.18);
  };
  m["flg_sl.png"] = [](Canvas& c) {
    double w = c.width(), h = c.height();
    c.fillRect(0, 0, w, h, rgb(0xFFBE29));
    // b is both the outer border and the gap between the two strips and the large panel. The panel
    // starts at 2b + 0.26w and its width is chosen to end at w - b.
    double b = h * 0.08;
    c.fillRect(b, b, w * 0.13, h - 2 * b, rgb(0x00534E));
    c.fillRect(b + w * 0.13, b, w * 0.13, h - 2 * b, rgb(0xEB7400));
    c.fillRect(b * 2 + w * 0.26, b, w - b * 3 - w * 0.26, h - 2 * b, rgb(0x8D153A));
    // The lion, as a gold figure with a raised sword.
    double lx = w * 0.66, ly = h * 0.55;
    c.fillEllipse(lx, ly, w * 0.14, h * 0.16, rgb(0xFFBE29));
    c.fillCircle(lx - w * 0.1, ly - h * 0.16, h * 0.1, rgb(0xFFBE29));
    c.line(lx + w * 0.06, ly - h * 0.05, lx + w * 0.12, ly - h * 0.32, rgb(0xFFBE29), h * 0.05);
    // i % 2 picks the column and i / 2 the row, so 0 to 3 run top left, top right, bottom left,
    // bottom right.
    for (int i = 0; i < 4; ++i)
      c.fillRect(b * 2 + w * 0.26 + (i % 2) * (w - b * 5 - w * 0.3), b + (i / 2) * (h - 2 * b - h * 0.12), h * 0.1,
                 h * 0.12, rgb(0xFFBE29));
  };
  m["flg_uae.png"] = [](Canvas& c) {
    hBands(c, {0x00732F, 0xFFFFFF, 0x000000});
    // Painted after the bands, so it covers their left ends.
    c.fillRect(0, 0, c.width() * 0.26, c.height(), rgb(0xFF0000));
  };
  m["flg_wi.png"] = [](Canvas& c) {
    double w = c.width(), h = c.height();
    c.fillRect(0, 0, w, h, rgb(0x7B1230));
    // Sun over an island with a palm tree.
    c.fillCircle(w * 0.5, h * 0.45, h * 0.28, rgb(0xF6C02B));
    c.fillEllipse(w * 0.5, h * 0.82, w * 0.3, h * 0.12, rgb(0x3BAA4A));
    c.line(w * 0.52, h * 0.8, w * 0.48, h * 0.34, rgb(0x5A3A1A), h * 0.05);
    for (int i = 0; i < 5; ++i) {
      // The leaves fan from -171 to -12.6 degrees in steps of 39.6. Since y grows downwards,
      // negative angles point up; the added h * 0.08 below makes the tips droop, so the outermost
      // ones end lower than the trunk's top.
      double a = -M_PI * 0.95 + i * M_PI * 0.22;
      c.line(w * 0.48, h * 0.34, w * 0.48 + std::cos(a) * w * 0.16, h * 0.34 + std::sin(a) * h * 0.18 + h * 0.08,
             rgb(0x1E7A2E), h * 0.05);
    }
  };
  m["flg_zim.png"] = [](Canvas& c) {
    double w = c.width(), h = c.height();
    hBands(c, {0x006400, 0xFFD200, 0xD40000, 0x000000, 0xD40000, 0xFFD200, 0x006400});
    const double tri[] = {0, 0, w * 0.42, h / 2, 0, h};
    c.polygonPath(tri, 3);
    c.colour({1, 1, 1});
    // Keeps the path after filling so that the black outline can be stroked along the same
    // triangle.
    cairo_fill_preserve(c.cr());
    c.strokePath({0, 0, 0}, h * 0.03);
    drawStar(c, w * 0.13, h / 2, h * 0.16, rgb(0xD40000));
    c.fillRoundRect(w * 0.1, h * 0.42, w * 0.07, h * 0.16, 2, rgb(0xFFD200));
  };
  // A fine dark rim on every flag, so light flags stand out on light swatches.
  for (auto& [name, paint] : m) {
    // The painter is copied before its map entry is replaced, and the wrapper owns that copy.
    // Capturing the entry by reference instead would make the wrapper call itself.
    Painter inner = paint;
    paint = [inner](Canvas& c) {
      inner(c);
      cairo_rectangle(c.cr(), 0.5, 0.5, c.width() - 1, c.height() - 1);
      c.strokePath({0, 0, 0}, 1, 0.6);
    };
  }
  return m;
}

}  // namespace

// Builds the table once, on the first call, and returns a copy of the painter. The name must match
// a key exactly, extension included; an unknown one yields a default-constructed Painter.
Painter flagArt(const std::string& name) {
  static const std::map<std::string, Painter> painters = build();
  auto it = painters.find(name);
  return it == painters.end() ? Painter() : it->second;
}

}  // namespace assetgen
