// Celebrations and moving pictures: the six, four and out texts frame by frame, the
// celebration backdrop, confetti, the flash light, the spin wheel and the offer-wall bubble.
#include <cmath>
#include <cstdio>
#include <map>

#include "art.h"
#include "game/assets/asset_names.h"

namespace assetgen {

using namespace palette;

namespace {

double W(Canvas& c) { return c.width(); }
double H(Canvas& c) { return c.height(); }

// One frame of a text animation: `t` runs 0..1 through the frames that bring the text in,
// `out` 0..1 through those that take it away (0 while it comes in or holds).
void textFrame(Canvas& c, const std::string& text, Rgb fill, Rgb edge, Rgb glow, double t, double out) {
  const double w = W(c), h = H(c), cx = w / 2, cy = h / 2;
  // The size eases out as the text comes in: t = 0 gives 0.35, t = 0.5 gives 0.84 and t = 1 gives
  // full size. While it leaves, out takes over and swells it to 1.25.
  double scale = out > 0 ? 1.0 + 0.25 * out : 0.35 + 0.65 * (1 - std::pow(1 - t, 2));
  // Coming in, opacity starts at 0.3 and is full from t = 0.7; leaving, it falls to 0.15 at out =
  // 1, so the last frame is still faintly visible.
  double alpha = out > 0 ? 1.0 - 0.85 * out : std::min(1.0, 0.3 + t);
  // A burst of rays behind the letters as they land.
  if (t >= 1) {
    cairo_t* cr = c.cr();
    // t stays at 1 after the landing, so the rays also show through the hold and the exit. Each is
    // half as wide as its spacing, which leaves equal gaps, and out turns and lengthens them.
    for (int i = 0; i < 16; ++i) {
      double a0 = i * M_PI / 8 + out * 0.4, a1 = a0 + M_PI / 16;
      double r = h * (0.55 + 0.4 * out);
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, cx + std::cos(a0) * r * 2.2, cy + std::sin(a0) * r);
      cairo_line_to(cr, cx + std::cos(a1) * r * 2.2, cy + std::sin(a1) * r);
      cairo_close_path(cr);
      c.colour(glow, 0.35 * alpha);
      cairo_fill(cr);
    }
  }
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  // Edge and fill are painted into a group first and faded together; fading them one by one would
  // let the dark edge show through the letters.
  cairo_push_group(cr);
  // The fit leaves room for the exit swell: 0.8 of the width times 1.25 is just the full width.
  double size = c.fitTextSize(text, w * 0.8, h * 0.75);
  c.outlinedText(text, 0, 0, size, fill, edge, size * 0.08);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  if (out > 0) {
    // Sparks flying off as the text leaves.
    Rng rng("sparks" + text);
    // The seed depends on the text but not on out, so each frame draws the same angles and factors
    // and only the distance grows. That makes the sparks seem to travel from frame to frame; an
    // extra draw in this loop would shift the later ones.
    for (int i = 0; i < 30; ++i) {
      double a = rng.uniform(0, 2 * M_PI), d = rng.uniform(0.3, 1.0) * (0.4 + out) * h;
      c.fillCircle(cx + std::cos(a) * d * 1.8, cy + std::sin(a) * d, rng.uniform(2, 5), glow, 1 - out);
    }
  }
}

// The file numbers of a text animation: frames before the hold come in, frames after go.
Painter textAnimation(int type, int fileNumber) {
  const int holdIndex = assets::textAnimationHoldIndex(type);
  // File numbers don't repeat the held picture, so the hold's length is taken off the frame count
  // to get the last file.
  const int lastFile = assets::textAnimationFrames(type) - assets::textAnimationHoldLength(type);
  double t = std::min(1.0, static_cast<double>(fileNumber) / holdIndex);
  // With a hold at file 8 and a last file 12, file 10 would give t = 1 and out = 0.5. Numbers past
  // the last file would push out above 1, beyond the range textFrame expects.
  double out = fileNumber > holdIndex ? static_cast<double>(fileNumber - holdIndex) / (lastFile - holdIndex) : 0;
  std::string text;
  Rgb fill, edge, glow;
  if (type == 1) {
    text = "SIX!", fill = lighter(rgb(kGold), 0.3), edge = rgb(0x7A1A00), glow = rgb(kOrange);
  } else if (type == 2) {
    text = "FOUR!", fill = rgb(0xFFFFFF), edge = rgb(0x0E3A80), glow = rgb(kSky);
  } else {
    text = "OUT!", fill = rgb(0xFFFFFF), edge = rgb(0x8A0A0A), glow = rgb(kRed);
  }
  // Captured by value, because the painter runs after this function's locals are gone.
  return [=](Canvas& c) { textFrame(c, text, fill, edge, glow, t, out); };
}

void celebration(Canvas& c) {
  const double w = W(c), h = H(c), cx = w / 2, cy = h * 0.45;
  cairo_t* cr = c.cr();
  for (int i = 0; i < 24; ++i) {
    double a0 = i * M_PI / 12, a1 = a0 + M_PI / 24;
    cairo_move_to(cr, cx, cy);
    // The rays are as long as the canvas is high, so from a centre at 0.45 of the height they run
    // past its top and bottom edges and no ends show there.
    cairo_line_to(cr, cx + std::cos(a0) * h, cy + std::sin(a0) * h);
    cairo_line_to(cr, cx + std::cos(a1) * h, cy + std::sin(a1) * h);
    cairo_close_path(cr);
    c.colour(rgb(kGold), 0.18);
    cairo_fill(cr);
  }
  c.circlePath(cx, cy, w * 0.7);
  c.fillPathRadial(cx, cy, w * 0.7, rgb(0xFFE9A0), rgb(kGold), 0.45, 0);
  Rng rng("celebration");
  for (int i = 0; i < 80; ++i) {
    static const unsigned cols[] = {0xF5B31E, 0xE8317A, 0x6FB6F5, 0x2E9E44, 0xFFFFFF};
    double x = rng.uniform(0, w), y = rng.uniform(0, h);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Half a turn covers every look of a rectangle centred on the origin.
    cairo_rotate(cr, rng.uniform(0, M_PI));
    c.fillRect(-4, -2, 8, 4, rgb(cols[rng.next() % 5]), 0.8);
    cairo_restore(cr);
  }
}

void confetti(Canvas& c) {
  Rng rng("confetti");
  cairo_t* cr = c.cr();
  static const unsigned cols[] = {0xF5B31E, 0xE8317A, 0x6FB6F5, 0x2E9E44, 0xFFFFFF, 0xD23A2E, 0x8E44AD};
  for (int i = 0; i < 260; ++i) {
    double x = rng.uniform(0, W(c)), y = rng.uniform(0, H(c));
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rng.uniform(0, M_PI));
    double s = rng.uniform(4, 9);
    // Every fourth piece is a disc, 65 of the 260. The modulus in both branches must match the
    // length of cols.
    if (i % 4 == 0)
      c.fillCircle(0, 0, s * 0.5, rgb(cols[rng.next() % 7]));
    else
      c.fillRect(-s, -s * 0.35, 2 * s, s * 0.7, rgb(cols[rng.next() % 7]));
    cairo_restore(cr);
  }
}

void flashLight(Canvas& c) {
  const double cx = W(c) / 2, cy = H(c) / 2, r = W(c) / 2;
  c.circlePath(cx, cy, r);
  c.fillPathRadial(cx, cy, r, {1, 1, 0.92}, {1, 1, 0.8}, 0.95, 0);
  c.starPath(cx, cy, r * 0.95, r * 0.08, 4, 0);
  c.colour({1, 1, 1}, 0.9);
  cairo_fill(c.cr());
  c.fillCircle(cx, cy, r * 0.18, {1, 1, 1});
}

// The wheel: six sectors, segment i centred i x 60 degrees clockwise from the top.
void wheel(Canvas& c) {
  const double cx = W(c) / 2, cy = H(c) / 2, r = W(c) / 2 - 4;
  cairo_t* cr = c.cr();
  c.fillCircle(cx, cy, r + 2, darker(rgb(kGold), 0.5));
  static const unsigned cols[] = {0xD23A2E, 0x2F6FD0, 0x2E9E44, 0xF07A1A, 0x8E44AD, 0x17A2B8};
  for (int i = 0; i < 6; ++i) {
    // Clockwise from the top, in cairo's angle (0 = +x, clockwise positive, y down).
    double mid = -M_PI / 2 + i * M_PI / 3;
    cairo_move_to(cr, cx, cy);
    // cairo_arc joins the current point to the start of the arc, so the move to the centre makes
    // this a closed wedge. Sector 0 spans -120 to -60 degrees.
    cairo_arc(cr, cx, cy, r * 0.93, mid - M_PI / 6, mid + M_PI / 6);
    cairo_close_path(cr);
    c.fillPathRadial(cx, cy, r, lighter(rgb(cols[i]), 0.3), darker(rgb(cols[i]), 0.15));
    // Just the starting edge is stroked; the sector's other edge is the next one's starting edge.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(mid - M_PI / 6) * r * 0.93, cy + std::sin(mid - M_PI / 6) * r * 0.93);
    c.strokePath(rgb(kGold), 4);
  }
  c.circlePath(cx, cy, r * 0.96);
  // The rim covers 0.925 r to 0.995 r, so it overlaps the sectors' outer ends at 0.93 r and leaves
  // no gap.
  c.strokePath(rgb(kGold), r * 0.07);
  for (int i = 0; i < 24; ++i) {
    double a = i * M_PI / 12;
    c.fillCircle(cx + std::cos(a) * r * 0.96, cy + std::sin(a) * r * 0.96, r * 0.022, i % 2 ? Rgb{1, 1, 1} : rgb(0xFFF3B0));
  }
  c.fillCircle(cx, cy, r * 0.12, rgb(kGold));
  c.fillCircle(cx, cy, r * 0.08, darker(rgb(kGold), 0.3));
}

// The ring over the wheel, with the pointer where the won segment stops: 60 degrees
// clockwise from the top.
void wheelOver(Canvas& c) {
  const double cx = W(c) / 2, cy = H(c) / 2, r = W(c) / 2 - 6;
  c.circlePath(cx, cy, r);
  c.strokePath(rgb(0x3E0E66), 14);
  c.circlePath(cx, cy, r);
  c.strokePath(rgb(kGold), 5);
  // This is -30 degrees, up and to the right: the middle of segment 1 on a wheel that has not been
  // turned.
  double a = -M_PI / 2 + M_PI / 3;
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
  // Turning by a + 90 degrees points the local +y axis at the hub, so the triangle's tip at (0,
  // 26) faces inwards.
  cairo_rotate(cr, a + M_PI / 2);
  const double xy[] = {-20, -22, 20, -22, 0, 26};
  c.polygonPath(xy, 3);
  c.colour(rgb(kRed));
  // The path is kept for the white outline that follows.
  cairo_fill_preserve(cr);
  c.strokePath({1, 1, 1}, 3);
  cairo_restore(cr);
}

void bubble(Canvas& c, int index) {
  const double cx = W(c) / 2, cy = H(c) / 2, r = W(c) * 0.44;
  static const unsigned cols[] = {0x6FB6F5, 0xE8317A, 0x2E9E44, 0xF5B31E, 0x8E44AD};
  // Colours repeat every five, and adding 5 keeps index 0 in range: 1 gives entry 0, 6 gives 0
  // again and 0 gives 4.
  Rgb col = rgb(cols[(index - 1 + 5) % 5]);
  c.circlePath(cx, cy, r);
  // The gradient's centre sits up and to the left for a lit look. The far rim is about 1.42 r from
  // it, so a radius of 1.5 r still covers the whole disc.
  c.fillPathRadial(cx - r * 0.3, cy - r * 0.3, r * 1.5, lighter(col, 0.6), col, 0.85, 0.75);
  c.circlePath(cx, cy, r);
  c.strokePath({1, 1, 1}, 3, 0.9);
  // A gift box inside.
  c.fillRoundRect(cx - r * 0.4, cy - r * 0.2, r * 0.8, r * 0.6, 4, rgb(kRed));
  c.fillRect(cx - r * 0.08, cy - r * 0.2, r * 0.16, r * 0.6, rgb(kGold));
  // The lid reaches down to 0.16 r above the centre, over the box's top edge at 0.2 r, and so must
  // be painted after the box and its ribbon.
  c.fillRoundRect(cx - r * 0.46, cy - r * 0.34, r * 0.92, r * 0.18, 4, rgb(0xE04A3E));
  c.fillEllipse(cx - r * 0.16, cy - r * 0.42, r * 0.16, r * 0.09, rgb(kGold));
  c.fillEllipse(cx + r * 0.16, cy - r * 0.42, r * 0.16, r * 0.09, rgb(kGold));
  c.fillEllipse(cx - r * 0.45, cy - r * 0.5, r * 0.2, r * 0.12, {1, 1, 1}, 0.7);
}

// Burst frame n of 7: the bubble swells, cracks and scatters.
void bubbleBurst(Canvas& c, int n) {
  const double cx = W(c) / 2, cy = H(c) / 2, r0 = W(c) * 0.44;
  // Frame 1 gives t = 0 and frame 7 gives t = 1.
  double t = (n - 1) / 6.0;
  if (n <= 2) {
    double r = r0 * (1 + 0.05 * n);
    // The cap keeps the swollen bubble inside the canvas: at frame 2 the radius is 0.484 of the
    // width, which passes the cap on canvases under about 62 pixels wide.
    c.circlePath(cx, cy, std::min(r, W(c) / 2 - 1));
    c.fillPathRadial(cx - r * 0.3, cy - r * 0.3, r * 1.5, rgb(0xD8ECFF), rgb(kSky), 0.85, 0.7);
    c.circlePath(cx, cy, std::min(r, W(c) / 2 - 1));
    c.strokePath({1, 1, 1}, 3);
    return;
  }
  Rng rng("burst");
  for (int i = 0; i < 14; ++i) {
    double a = i * 2 * M_PI / 14 + rng.uniform(-0.1, 0.1);
    // With a fixed seed the drops keep their angles and drift outwards, from 0.77 r0 at frame 3 to
    // 1.1 r0 at frame 7, shrinking to a radius of 1 on the way.
    double d = r0 * (0.6 + 0.5 * t);
    double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
    c.fillCircle(x, y, std::max(1.0, 8 * (1 - t)), lighter(rgb(kSky), 0.4), 1 - t * 0.8);
  }
  drawStar(c, cx, cy, r0 * (0.3 + 0.4 * t), lighter(rgb(kGold), 0.3));
  // The white core shrinks and fades to nothing by frame 7.
  c.fillCircle(cx, cy, r0 * 0.2 * (1 - t), {1, 1, 1}, 1 - t);
}

}  // namespace

Painter effectArt(const std::string& name) {
  int n = 0;
  // A result of 1 means the number was read; leading zeros are accepted, so 03 gives 3.
  if (std::sscanf(name.c_str(), "six_anim/six_%d.png", &n) == 1) return textAnimation(1, n);
  if (std::sscanf(name.c_str(), "four_anim/four_%d.png", &n) == 1) return textAnimation(2, n);
  if (std::sscanf(name.c_str(), "out_anim/%d.png", &n) == 1) return textAnimation(3, n);
  if (std::sscanf(name.c_str(), "bubble/bubble_%d.png", &n) == 1) return [n](Canvas& c) { bubble(c, n); };
  // This cannot take the names with an underscore matched above, since %d does not read one.
  if (std::sscanf(name.c_str(), "bubble/bubble%d.png", &n) == 1) return [n](Canvas& c) { bubbleBurst(c, n); };
  // Painters that need no number are returned as plain functions; the numbered ones need a lambda
  // to carry it.
  if (name == "bg_celeb.png") return celebration;
  if (name == "bg_alpha.png") return [](Canvas& c) { c.fillRect(0, 0, W(c), H(c), {0, 0, 0}, 0.62); };
  if (name == "confetti/confetti.png") return confetti;
  if (name == "flash_light.png") return flashLight;
  if (name == "sp_event_wheel.png") return wheel;
  if (name == "sp_event_wheel_over.png") return wheelOver;
  return Painter();
}

}  // namespace assetgen
