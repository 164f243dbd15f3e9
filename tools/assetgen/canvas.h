// Drawing helpers of the asset generator: a cairo image surface with the shapes,
// gradients and text that the stand-in art is made of. Text uses the DejaVu faces
// loaded straight from their files, so the output does not depend on the font setup
// of the machine.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace assetgen {

/// 0xRRGGBB colour with an alpha.
struct Rgb {
  double r, g, b;
};
Rgb rgb(unsigned hex);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black

/// Loads the two faces once; returns false with a message when a file is missing.
bool loadFonts(const std::string& regularPath, const std::string& boldPath, std::string* error);
void releaseFonts();

/// Deterministic random numbers (xorshift), seeded from a name.
class Rng {
 public:
  explicit Rng(const std::string& seed);
  explicit Rng(uint64_t seed);
  uint32_t next();
  double uniform(double lo, double hi);
  int range(int lo, int hi);  // inclusive

 private:
  uint64_t s_;
};

/// An ARGB32 image being painted. Owns its surface and cairo context.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return w_; }
  int height() const { return h_; }
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }

  // ---- colour and paths ----
  void colour(Rgb c, double alpha = 1.0);
  void colour(unsigned hex, double alpha = 1.0) { colour(rgb(hex), alpha); }
  void roundRectPath(double x, double y, double w, double h, double r);
  void circlePath(double cx, double cy, double r);
  void ellipsePath(double cx, double cy, double rx, double ry);
  void starPath(double cx, double cy, double outer, double inner, int points, double rotation);
  void polygonPath(const double* xy, int points);

  // ---- filled shapes ----
  void fillRoundRect(double x, double y, double w, double h, double r, Rgb c, double alpha = 1);
  void fillCircle(double cx, double cy, double r, Rgb c, double alpha = 1);
  void fillEllipse(double cx, double cy, double rx, double ry, Rgb c, double alpha = 1);
  void fillRect(double x, double y, double w, double h, Rgb c, double alpha = 1);
  /// Fills the current path with a vertical gradient from top colour to bottom colour.
  void fillPathVertical(double y0, double y1, Rgb top, Rgb bottom, double alpha = 1);
  void fillPathRadial(double cx, double cy, double r, Rgb inner, Rgb outer, double aIn = 1,
                      double aOut = 1);
  void strokePath(Rgb c, double width, double alpha = 1);
  void line(double x0, double y0, double x1, double y1, Rgb c, double width, double alpha = 1);

  /// A glossy rounded panel: gradient body, darker rim, light top sheen.
  void panel(double x, double y, double w, double h, double r, Rgb base, double rim = 4);
  /// A button face (panel look), darker when pressed and shifted down by two pixels.
  void button(double x, double y, double w, double h, Rgb base, bool pressed);

  // ---- text ----
  /// Draws text centred on (cx, cy); '\n' breaks lines. Returns the width drawn.
  double text(const std::string& s, double cx, double cy, double size, Rgb c, bool bold = true,
              double alpha = 1.0);
  /// Text with a dark outline (stroke) beneath it.
  void outlinedText(const std::string& s, double cx, double cy, double size, Rgb fill, Rgb edge,
                    double edgeWidth, bool bold = true);
  /// Largest size (not above maxSize) at which s fits in maxWidth.
  double fitTextSize(const std::string& s, double maxWidth, double maxSize, bool bold = true);

  /// Clears to fully transparent.
  void clear();

 private:
  void selectFont(double size, bool bold);
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace assetgen
