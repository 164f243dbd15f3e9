// A still of the match scene on a 640 x 960 screen, composed from the pack's pictures
// with the match's placement rules (projection, the world layer's 2.2 zoom about the
// screen centre and its offset), so that sizes can be judged together.
#include "preview.h"

#include <cmath>

#include "canvas.h"
#include "catalogue.h"
#include "image_io.h"

namespace assetgen {

namespace {

constexpr double kW = 640, kH = 960;

const Entry* find(const std::string& name) {
  for (const Entry& e : catalogue())
    if (e.name == name && e.kind != EntryKind::Sound && e.kind != EntryKind::Font) return &e;
  return nullptr;
}

// Projects a world point (whole units) with the match's fixed camera; returns screen
// pixels, y down.
void project(double x, double y, double z, double* sx, double* sy) {
  static const int M[3][4] = {{21, 0, 8193, -234}, {1380, 6976, -3, -177}, {-6976, 1380, 18, -2747422}};
  long p[3] = {static_cast<long>(x * 8192), static_cast<long>(y * 8192), static_cast<long>(z * 8192)};
  long v[3];
  for (int r = 0; r < 3; ++r) {
    long s = 0;
    for (int j = 0; j < 3; ++j) s += (M[r][j] * p[j]) >> 13;
    v[r] = s + M[r][3];
  }
  long X = v[0] / 8192, Y = v[1] / 8192, Z = v[2] / 8192;
  long F = static_cast<long>(kH * 0.7), S = 150;
  long D = F - Z;
  if (D == 0) D = 1;
  *sx = static_cast<long>(S * X * F / D / 100) + kW * 0.5;
  *sy = static_cast<long>(-S * Y * F / D / 100) + kH * 0.5;
}

// Draws a catalogue picture centred on (x, y) of the inner world layer (engine
// coordinates, y up) at the given scale, through the world layer's zoom.
void drawInner(Canvas& c, const std::string& name, double x, double y, double scale, unsigned tint = 0,
               bool flip = false) {
  const Entry* e = find(name);
  if (!e) return;
  Canvas pic(e->width, e->height);
  e->paint(pic);
  if (tint) {
    // Multiply by the tint where the picture is; the mask is a copy (cairo cannot read
    // the surface it draws on).
    Canvas mask(e->width, e->height);
    cairo_set_source_surface(mask.cr(), pic.surface(), 0, 0);
    cairo_paint(mask.cr());
    cairo_t* t = pic.cr();
    cairo_set_operator(t, CAIRO_OPERATOR_MULTIPLY);
    Rgb col = rgb(tint);
    cairo_set_source_rgb(t, col.r, col.g, col.b);
    cairo_mask_surface(t, mask.surface(), 0, 0);
  }
  const double zoom = 2.2, offset = (kW - 480) * -0.201;
  double ex = kW / 2 + (x - kW / 2) * zoom;
  double ey = kH / 2 + (y - kH / 2) * zoom + offset;
  double s = scale * zoom;
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, ex, kH - ey);
  cairo_scale(cr, flip ? -s : s, s);
  cairo_set_source_surface(cr, pic.surface(), -e->width / 2.0, -e->height / 2.0);
  cairo_paint(cr);
  cairo_restore(cr);
}

void drawScreen(Canvas& c, const std::string& name, double x, double y, double scale = 1) {
  const Entry* e = find(name);
  if (!e) return;
  Canvas pic(e->width, e->height);
  e->paint(pic);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, x, kH - y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, pic.surface(), -e->width / 2.0, -e->height / 2.0);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

bool writeMatchPreview(const std::string& path, int bowlerFrame, const std::string& batPart,
                       std::string* error) {
  Canvas c(static_cast<int>(kW), static_cast<int>(kH));
  // Ground: tiles, texture, pitch.
  for (int y = 0; y < kH; y += 64)
    for (int x = 0; x < kW; x += 64) drawScreen(c, "ground_patch.png", x + 32, y + 32);
  drawScreen(c, "ground_texture_1.png", kW / 2, kH / 2);
  drawScreen(c, "grp_pitch.png", kW * 0.5, kH * 0.4);
  const double crease = static_cast<int>(1.15 * (kH * 0.4 + 250));
  double bx, by, rx, ry, dx, dy;
  project(crease, 0, 0, &bx, &by);
  project(-436, 31, -30, &rx, &ry);
  project(-436, 0, 0, &dx, &dy);
  // Crease lines with their stumps, at the two creases.
  drawInner(c, "bg_grp_pitchline_up.png", bx, kH - by, 0.4545);
  drawInner(c, "grp_pitchline_up.png", bx, kH - by, 0.4545);
  drawInner(c, "grp_stumps_0.png", bx, kH - by + 12 * 0.4545 + 100 * 0.4545 * 0.8 / 2, 0.4545 * 0.8, 0x000001);
  drawInner(c, "bg_grp_pitchline_down.png", dx, kH - dy, 0.4545);
  drawInner(c, "grp_pitchline_down.png", dx, kH - dy, 0.4545);
  drawInner(c, "grp_stumps_0.png", dx, kH - dy + 100 * 0.4545 * 0.8 / 2, 0.4545 * 0.8, 0x000001);
  // Keeper behind the batsman, batsman, bowler, umpire.
  const double keeperY = kH - by + 12 * 0.4545 + 0.35 * 120 * 0.4512;
  drawInner(c, "keeper_1_1.png", kW * 0.48, keeperY, 0.4512, 0x6FB6F5);
  drawInner(c, "keeper_1_2.png", kW * 0.48, keeperY, 0.4512);
  drawInner(c, "bat2_" + batPart + "_1.png", bx, kH - (by - 35), 0.47, 0xDA4451);
  drawInner(c, "bat2_" + batPart + "_2.png", bx, kH - (by - 35), 0.47);
  static const int fx[] = {6, -1, -3, 8, 11, 13, 5, 5, 5};
  static const int fy[] = {-24, -1, -1, 5, 13, 19, 24, 24, 24};
  int f = bowlerFrame < 0 ? 0 : (bowlerFrame > 8 ? 8 : bowlerFrame);
  double bowlX = rx - (fx[f] - 16), bowlY = kH - (ry - (fy[f] - 5));
  std::string frame = "fast_bowler1_" + std::to_string(f);
  drawInner(c, frame + "_1.png", bowlX, bowlY, 0.47, 0x6FB6F5);
  drawInner(c, frame + "_2.png", bowlX, bowlY, 0.47);
  drawInner(c, "umpier.png", kW * 0.5 + 0.07 * 110 * 0.564, kH - ry - 0.2 * 170 * 0.564, 0.564);
  drawInner(c, "bn_ball_select_2.png", rx, kH - ry, 0.07);
  // HUD corners.
  drawScreen(c, "n_hud_3.png", 0.51 * 300, kH - 0.51 * 110);
  drawScreen(c, "n_hud_1.png", kW - 120, kH - 45 - 10);
  return writePng(c.surface(), path, error);
}

bool writeReplayPreview(const std::string& path, std::string* error) {
  // The no-ball review's television: the ground, both feet pieces centred on it (the
  // kit piece tinted), the set over them; the OUT replay above, the NOT OUT one below.
  Canvas c(static_cast<int>(kW), static_cast<int>(kH));
  c.fillRect(0, 0, kW, kH, rgb(0x0E2450));
  for (int row = 0; row < 2; ++row) {
    const bool notOut = row == 1;
    const double y = kH * (row ? 0.3 : 0.7);
    drawScreen(c, "n_nbr_ground.png", kW / 2, y);
    for (int piece = 1; piece <= 2; ++piece) {
      std::string name = std::string(notOut ? "n_nbr_notout_foot_2_" : "n_nbr_out_foot_2_") +
                         std::to_string(piece) + ".png";
      const Entry* e = find(name);
      if (!e) continue;
      Canvas pic(e->width, e->height);
      e->paint(pic);
      if (piece == 1) {
        Canvas mask(e->width, e->height);
        cairo_set_source_surface(mask.cr(), pic.surface(), 0, 0);
        cairo_paint(mask.cr());
        cairo_set_operator(pic.cr(), CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgb(pic.cr(), 0.05, 0.72, 0.12);
        cairo_mask_surface(pic.cr(), mask.surface(), 0, 0);
      }
      cairo_set_source_surface(c.cr(), pic.surface(), kW / 2 - e->width / 2.0, kH - y - e->height / 2.0);
      cairo_paint(c.cr());
    }
    drawScreen(c, "n_nbr_tv.png", kW / 2, y);
  }
  return writePng(c.surface(), path, error);
}

bool writeWheelPreview(const std::string& path, std::string* error) {
  // The wheel as the spin screen loads it: segment i at its offset from the centre,
  // turned by i x 60 degrees, the pointer ring over it. Layout "even": kinds 1 2 3 5 6 3.
  Canvas c(static_cast<int>(kW), static_cast<int>(kH));
  c.fillRect(0, 0, kW, kH, rgb(0x20103A));
  drawScreen(c, "sp_event_wheel.png", kW / 2, kH / 2);
  const Entry* wheel = find("sp_event_wheel.png");
  const double w = wheel ? wheel->width : 480;
  const int cOff = static_cast<int>(w * 0.27), dOff = static_cast<int>(w * 0.14);
  const double off[6][2] = {{0, 1.0 * cOff}, {1.0 * cOff, 1.0 * dOff}, {1.0 * cOff, -1.0 * dOff},
                            {0, -1.0 * cOff}, {-1.0 * cOff, -1.0 * dOff}, {-1.0 * cOff, 1.0 * dOff}};
  const char* kinds[6] = {"wheel_item_1_5_xruns.png", "wheel_item_extra_runs.png", "img_cric_coins.png",
                          "wheel_item_easy_over.png", "wheel_item_godmode.png", "img_cric_coins.png"};
  for (int i = 0; i < 6; ++i) {
    const Entry* e = find(kinds[i]);
    if (!e) continue;
    Canvas pic(e->width, e->height);
    e->paint(pic);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, kW / 2 + off[i][0], kH / 2 - off[i][1]);
    cairo_rotate(cr, i * M_PI / 3);  // clockwise on screen, as the engine turns nodes
    cairo_set_source_surface(cr, pic.surface(), -e->width / 2.0, -e->height / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  drawScreen(c, "sp_event_wheel_over.png", kW / 2, kH / 2);
  return writePng(c.surface(), path, error);
}

}  // namespace assetgen
