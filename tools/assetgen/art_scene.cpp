// The ground the match is played on, the pitch and its markings, stumps, ball, the menu
// and intro backgrounds, the replay's television and the help pictures.
#include <cmath>
#include <map>

#include "art.h"

namespace assetgen {

using namespace palette;

namespace {

double W(Canvas& c) { return c.width(); }
double H(Canvas& c) { return c.height(); }

const Rgb kGrass = rgb(0x3E8E3A), kGrassDark = rgb(0x2F7A2E), kSoil = rgb(0xD9B77E);

// Fine speckle over the whole canvas: grass blades or soil grain.
void speckle(Canvas& c, const std::string& seed, int count, Rgb col, double alpha, double size) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    double x = rng.uniform(0, W(c)), y = rng.uniform(0, H(c));
    c.fillRect(x, y, size, size * rng.uniform(1, 2.5), col, alpha * rng.uniform(0.4, 1));
  }
}

// Half-width of the pitch on screen at the pitch picture's row py (0 = top). The pitch
// picture spans screen rows 634 (top) to 134 (bottom) of the 960 design when the match
// puts it at 0.4 of the height; the camera narrows the pitch towards the batsman.
double pitchHalfWidth(double py) { return 72.0 + 0.29 * py; }

void pitch(Canvas& c) {
  const double cx = W(c) / 2, h = H(c);
  auto outline = [&](double grow) {
    const double xy[] = {cx - pitchHalfWidth(0) - grow, -1, cx + pitchHalfWidth(0) + grow, -1,
                         cx + pitchHalfWidth(h) + grow, h + 1, cx - pitchHalfWidth(h) - grow, h + 1};
    c.polygonPath(xy, 4);
  };
  outline(3);
  c.colour(rgb(0xB89560));
  cairo_fill(c.cr());
  outline(0);
  c.fillPathVertical(0, h, rgb(0xD8BD8A), rgb(0xE6C992));
  cairo_save(c.cr());
  outline(0);
  cairo_clip(c.cr());
  speckle(c, "pitch", 2500, rgb(0x9C7A48), 0.35, 1.2);
  // Worn patches where the batsman stands and where the bowler lands.
  c.fillEllipse(cx, 30, 46, 22, rgb(0xB59461), 0.5);
  c.fillEllipse(cx - 20, 440, 70, 30, rgb(0xB59461), 0.4);
  // Creases: the batsman's popping crease at row 21, the bowler's at row 439.
  c.fillRect(0, 20, W(c), 3, {1, 1, 1}, 0.95);
  c.fillRect(0, 5, W(c), 2, {1, 1, 1}, 0.8);
  c.fillRect(0, 438, W(c), 4, {1, 1, 1}, 0.95);
  c.fillRect(0, 470, W(c), 3, {1, 1, 1}, 0.8);
  for (int s = -1; s <= 1; s += 2) {
    c.line(cx + s * pitchHalfWidth(0) * 0.78, 0, cx + s * pitchHalfWidth(40) * 0.78, 40, {1, 1, 1}, 2, 0.9);
    c.line(cx + s * pitchHalfWidth(420) * 0.8, 420, cx + s * pitchHalfWidth(h) * 0.8, h, {1, 1, 1}, 3, 0.9);
  }
  cairo_restore(c.cr());
}

void groundTexture(Canvas& c, int variant) {
  const double w = W(c), h = H(c);
  // Mowing stripes over the tiled grass, lighter and darker bands.
  const int bands = 12;
  for (int i = 0; i < bands; ++i) {
    double y0 = h * i / bands;
    if (variant == 1) {
      c.fillRect(0, y0, w, h / bands + 0.5, i % 2 ? rgb(0x9BE07F) : rgb(0x1F5A1C), 0.12);
    } else {
      for (int j = 0; j < 8; ++j)
        c.fillRect(w * j / 8, y0, w / 8 + 0.5, h / bands + 0.5, (i + j) % 2 ? rgb(0x9BE07F) : rgb(0x1F5A1C),
                   0.1);
    }
  }
  // The thirty-yard circle, dashed, around the pitch.
  cairo_t* cr = c.cr();
  double dash[] = {18, 14};
  cairo_set_dash(cr, dash, 2, 0);
  c.ellipsePath(w / 2, h * 0.56, w * 0.47, h * 0.4);
  c.strokePath({1, 1, 1}, 3, 0.35);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// Stands, a crowd, floodlights and the field, for the menu backgrounds and the intro.
void stadium(Canvas& c, const std::string& seed, double fieldTop, bool lights) {
  const double w = W(c), h = H(c);
  Rng rng(seed);
  cairo_rectangle(c.cr(), 0, 0, w, h);
  c.fillPathVertical(0, fieldTop, rgb(0x081634), rgb(0x23508F));
  for (int i = 0; i < 120; ++i)
    c.fillCircle(rng.uniform(0, w), rng.uniform(0, fieldTop * 0.4), rng.uniform(0.6, 1.8), {1, 1, 1},
                 rng.uniform(0.3, 0.9));
  // Tiers of stands from both sides towards the middle.
  for (int tier = 0; tier < 4; ++tier) {
    double top = fieldTop * (0.32 + tier * 0.16);
    double bottom = top + fieldTop * 0.18;
    Rgb tierCol = mix(rgb(0x1A2B50), rgb(0x3A4F80), tier / 3.0);
    const double xy[] = {0, top, w * 0.5, top + fieldTop * 0.1, w, top, w, bottom, w * 0.5, bottom + fieldTop * 0.1,
                         0, bottom};
    c.polygonPath(xy, 6);
    c.colour(tierCol);
    cairo_fill(c.cr());
    // The crowd: coloured dots along the tier.
    int dots = static_cast<int>(w / 5);
    for (int i = 0; i < dots * 2; ++i) {
      double x = rng.uniform(0, w);
      double t = std::abs(x - w * 0.5) / (w * 0.5);
      double y0 = top + fieldTop * 0.1 * (1 - t);
      double y = rng.uniform(y0 + 3, y0 + (bottom - top) - 3);
      static const unsigned shirts[] = {0xF5B31E, 0xE8317A, 0x6FB6F5, 0xFFFFFF, 0x2E9E44, 0xD23A2E, 0xF07A1A};
      c.fillCircle(x, y, rng.uniform(1.5, 3.2) * w / 640, rgb(shirts[rng.next() % 7]), 0.55);
    }
  }
  // Advertising boards and the field.
  c.fillRect(0, fieldTop - h * 0.025, w, h * 0.025, rgb(0x1E6FD0));
  for (int i = 0; i < 8; ++i)
    c.fillRect(w * i / 8 + 4, fieldTop - h * 0.022, w / 8 - 8, h * 0.019, i % 2 ? rgb(kGold) : rgb(0xFFFFFF), 0.9);
  cairo_rectangle(c.cr(), 0, fieldTop, w, h - fieldTop);
  c.fillPathVertical(fieldTop, h, rgb(0x2E7D2B), rgb(0x4FA84A));
  for (int i = 0; i < 10; ++i)
    c.fillRect(0, fieldTop + (h - fieldTop) * i / 10, w, (h - fieldTop) / 20, rgb(0x9BE07F), 0.08);
  if (lights) {
    for (int s = 0; s < 2; ++s) {
      double x = s ? w * 0.9 : w * 0.1;
      c.line(x, fieldTop * 0.1, x, fieldTop * 0.45, rgb(0x90A0B8), w * 0.008);
      c.fillRoundRect(x - w * 0.05, fieldTop * 0.04, w * 0.1, fieldTop * 0.07, 4, rgb(0xE8F0FF));
      c.circlePath(x, fieldTop * 0.075, w * 0.14);
      c.fillPathRadial(x, fieldTop * 0.075, w * 0.14, {1, 1, 0.9}, {1, 1, 0.9}, 0.5, 0);
    }
  }
}

void tv(Canvas& c) {
  const double w = W(c), h = H(c);
  // A bezel round a see-through screen the size of the replay ground (400 x 260).
  cairo_t* cr = c.cr();
  c.roundRectPath(0, 10, w, h - 10, 26);
  c.roundRectPath(20, 30, 400, 260, 8);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  c.fillPathVertical(10, h, rgb(0x3A3F4A), rgb(0x15181E));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  c.roundRectPath(20, 30, 400, 260, 8);
  c.strokePath(rgb(0x0A0A0A), 4);
  c.fillRoundRect(26, 14, 92, 14, 5, rgb(kRed));
  c.text("REPLAY", 72, 21, 11, {1, 1, 1});
  c.fillCircle(w - 30, 20, 4, rgb(0x40FF60));
}

void replayGround(Canvas& c) {
  const double w = W(c), h = H(c);
  // Far background: the blurred boundary, then the pitch surface from row 150 down.
  cairo_rectangle(c.cr(), 0, 0, w, 150);
  c.fillPathVertical(0, 150, rgb(0x2F6E2C), rgb(0x4FA84A));
  cairo_rectangle(c.cr(), 0, 150, w, h - 150);
  c.fillPathVertical(150, h, rgb(0xCBAE78), rgb(0xE6C992));
  cairo_save(c.cr());
  cairo_rectangle(c.cr(), 0, 150, w, h - 150);
  cairo_clip(c.cr());
  speckle(c, "replay", 900, rgb(0x9C7A48), 0.35, 1.6);
  cairo_restore(c.cr());
  // The popping crease, crossing the surface at x = 200 (edges 192 and 208).
  const double xy[] = {194, 150, 206, 150, 208, h, 192, h};
  c.polygonPath(xy, 4);
  c.colour({1, 1, 1}, 0.95);
  cairo_fill(c.cr());
}

void helpPicture(Canvas& c, int page) {
  const double w = W(c), h = H(c);
  c.fillRoundRect(0, 0, w, h, 24, rgb(kGold));
  c.roundRectPath(6, 6, w - 12, h - 12, 20);
  c.fillPathVertical(0, h, rgb(0x2F6FD0), rgb(0x0E2450));
  cairo_save(c.cr());
  c.roundRectPath(6, 6, w - 12, h - 12, 20);
  cairo_clip(c.cr());
  const double cx = w / 2, cy = h / 2;
  switch (page) {
    case 0: {  // tournament: a trophy over a leaderboard
      for (int i = 0; i < 3; ++i) {
        double bh = 60 + (i == 1 ? 50 : (i == 0 ? 25 : 0));
        c.fillRoundRect(cx - 120 + i * 84, h - 40 - bh, 72, bh, 6, i == 1 ? rgb(kGold) : rgb(kSky));
        c.outlinedText(std::to_string(i == 1 ? 1 : (i == 0 ? 2 : 3)), cx - 84 + i * 84, h - 60, 30, {1, 1, 1},
                       rgb(kNavy), 2);
      }
      c.fillEllipse(cx, 80, 44, 36, rgb(kGold));
      c.fillRect(cx - 8, 110, 16, 24, rgb(kGold));
      c.fillRoundRect(cx - 30, 130, 60, 14, 4, darker(rgb(kGold), 0.4));
      break;
    }
    case 1: {  // quick play: ball heading for a target
      for (int r = 5; r >= 1; --r) c.fillCircle(cx + 70, cy, r * 22, r % 2 ? rgb(kRed) : Rgb{1, 1, 1});
      drawBall(c, cx - 90, cy + 20, 30);
      for (int i = 0; i < 4; ++i) c.line(cx - 190, cy + 5 + i * 10, cx - 130, cy + 5 + i * 10, {1, 1, 1}, 4, 0.7);
      break;
    }
    case 2: {  // versus: two players facing each other
      for (int s = -1; s <= 1; s += 2) {
        double x = cx + s * 110;
        c.fillCircle(x, cy - 40, 34, s < 0 ? rgb(0xC68642) : rgb(0x8D5524));
        c.fillRoundRect(x - 50, cy, 100, 120, 30, s < 0 ? rgb(kSky) : rgb(kRed));
      }
      c.outlinedText("VS", cx, cy, 70, rgb(kGold), rgb(kInk), 4);
      break;
    }
    case 3: {  // the spin wheel
      for (int i = 0; i < 6; ++i) {
        cairo_move_to(c.cr(), cx, cy);
        cairo_arc(c.cr(), cx, cy, 120, i * M_PI / 3, (i + 1) * M_PI / 3);
        cairo_close_path(c.cr());
        c.colour(i % 2 ? rgb(kOrange) : rgb(0x8E44AD));
        cairo_fill(c.cr());
      }
      c.fillCircle(cx, cy, 24, rgb(kGold));
      const double ptr[] = {cx - 16, cy - 150, cx + 16, cy - 150, cx, cy - 110};
      c.polygonPath(ptr, 3);
      c.colour({1, 1, 1});
      cairo_fill(c.cr());
      break;
    }
    case 4: {  // score multiplier
      c.outlinedText("1.5X", cx, cy - 20, 110, rgb(kGold), rgb(kInk), 5);
      c.outlinedText("RUNS FOR 3 OVERS", cx, cy + 80, 30, {1, 1, 1}, rgb(kInk), 2);
      break;
    }
    case 5: {  // extra wicket
      drawStumps(c, cx - 40, cy + 100, 170, 110, {1, 1, 1}, false);
      c.outlinedText("+1", cx + 110, cy - 40, 90, rgb(kGold), rgb(kInk), 4);
      break;
    }
    default: {  // no advertisements
      c.fillRoundRect(cx - 140, cy - 80, 280, 160, 16, {1, 1, 1});
      c.outlinedText("AD", cx, cy, 90, rgb(0x999999), rgb(0x666666), 2);
      c.circlePath(cx, cy, 120);
      c.strokePath(rgb(kRed), 20);
      c.line(cx - 85, cy + 85, cx + 85, cy - 85, rgb(kRed), 20);
      break;
    }
  }
  cairo_restore(c.cr());
}

std::map<std::string, Painter> build() {
  std::map<std::string, Painter> m;
  m["ground_patch.png"] = [](Canvas& c) {
    c.fillRect(0, 0, W(c), H(c), kGrass);
    speckle(c, "grass-light", 260, rgb(0x64B45A), 0.6, 1.2);
    speckle(c, "grass-dark", 260, kGrassDark, 0.7, 1.2);
  };
  m["ground_texture_1.png"] = [](Canvas& c) { groundTexture(c, 1); };
  m["ground_texture_2.png"] = [](Canvas& c) { groundTexture(c, 2); };
  m["tavrin_game_name.png"] = [](Canvas& c) {
    c.outlinedText("TAVRIN\nCRICKET", W(c) / 2, H(c) * 0.5, 90, rgb(0xFFFFFF), rgb(0x1F5A1C), 3);
  };
  m["game_play_honor.png"] = [](Canvas& c) {
    c.outlinedText("PRESENTED BY\nTAVRIN", W(c) / 2, H(c) * 0.5, 70, rgb(0xFFFFFF), rgb(0x1F5A1C), 3);
  };
  m["grp_pitch.png"] = pitch;
  m["grp_pitchline_up.png"] = [](Canvas& c) {
    c.fillRect(0, H(c) / 2 - 1.5, W(c), 3, {1, 1, 1});
    c.fillRect(8, 0, 3, H(c), {1, 1, 1});
    c.fillRect(W(c) - 11, 0, 3, H(c), {1, 1, 1});
  };
  m["grp_pitchline_down.png"] = [](Canvas& c) {
    c.fillRect(0, H(c) / 2 - 2.5, W(c), 5, {1, 1, 1});
    c.fillRect(14, 0, 5, H(c), {1, 1, 1});
    c.fillRect(W(c) - 19, 0, 5, H(c), {1, 1, 1});
  };
  m["bg_grp_pitchline_up.png"] = [](Canvas& c) {
    c.fillEllipse(W(c) / 2, H(c) / 2, W(c) / 2, H(c) / 2, rgb(0xB59461), 0.55);
  };
  m["bg_grp_pitchline_down.png"] = [](Canvas& c) {
    c.fillEllipse(W(c) / 2, H(c) / 2, W(c) / 2, H(c) / 2, rgb(0xB59461), 0.55);
  };
  m["grp_stumps_0.png"] = [](Canvas& c) {
    drawStumps(c, W(c) / 2, H(c) - 1, H(c) * 0.86, W(c) * 0.9, rgb(0xF3E2C0), false);
  };
  m["grp_stumps_1.png"] = [](Canvas& c) {
    drawStumps(c, W(c) / 2, H(c) - 1, H(c) * 0.78, W(c) * 0.9, rgb(0xF3E2C0), true);
  };
  m["bn_ball_select_2.png"] = [](Canvas& c) { drawBall(c, W(c) / 2, H(c) / 2, W(c) * 0.46); };
  m["ball_shadow.png"] = [](Canvas& c) {
    c.ellipsePath(W(c) / 2, H(c) / 2, W(c) * 0.48, H(c) * 0.45);
    c.fillPathRadial(W(c) / 2, H(c) / 2, W(c) * 0.48, {0, 0, 0}, {0, 0, 0}, 0.6, 0.05);
  };
  m["ball marker.png"] = [](Canvas& c) {
    // White, so the match's red and green tints show.
    c.circlePath(W(c) / 2, H(c) / 2, W(c) * 0.4);
    c.strokePath({1, 1, 1}, 3);
    c.fillCircle(W(c) / 2, H(c) / 2, W(c) * 0.14, {1, 1, 1});
  };
  m["n_bg_common.jpg"] = [](Canvas& c) {
    stadium(c, "menu", H(c) * 0.62, true);
    // A soft glow behind the logo area.
    c.circlePath(W(c) / 2, H(c) * 0.2, W(c) * 0.6);
    c.fillPathRadial(W(c) / 2, H(c) * 0.2, W(c) * 0.6, rgb(0x6FB6F5), rgb(0x6FB6F5), 0.35, 0);
    c.fillRect(0, 0, W(c), H(c), {0, 0, 0}, 0.15);
  };
  m["start_intro_bg.jpg"] = [](Canvas& c) {
    stadium(c, "intro", H(c) * 0.58, false);
    // Light fittings where the intro makes its lights twinkle.
    const int lx[] = {40, 332, 308, 68, 276, 880, 1148, 1272, 1088, 1288};
    const int ly[] = {419, 355, 695, 1023, 1091, 427, 347, 691, 947, 1131};
    for (int i = 0; i < 10; ++i) {
      c.fillRoundRect(lx[i] - 22, ly[i] - 14, 44, 28, 6, rgb(0x303848));
      c.fillRoundRect(lx[i] - 18, ly[i] - 10, 36, 20, 4, rgb(0xD8E4F8));
    }
    c.outlinedText("TAVRIN CRICKET", W(c) / 2, H(c) * 0.12, 110, rgb(kGold), rgb(kInk), 6);
    // The stage the cheerleaders dance on: their feet come to about 0.68 of the height.
    const double sx = W(c) / 2, sy = H(c) * 0.68;
    c.fillRoundRect(sx - W(c) * 0.24, sy, W(c) * 0.48, H(c) * 0.045, 18, rgb(0x0E2450));
    c.ellipsePath(sx, sy, W(c) * 0.24, H(c) * 0.022);
    c.fillPathVertical(sy - H(c) * 0.022, sy + H(c) * 0.022, rgb(0x3A7BD5), rgb(0x1E4F9A));
    for (int i = 0; i < 9; ++i)
      c.fillCircle(sx - W(c) * 0.2 + i * W(c) * 0.05, sy + H(c) * 0.03, 7, rgb(kGold));
    const double px = W(c) / 2, py = H(c) * 0.82;
    const double xy[] = {px - 60, py - 150, px + 60, py - 150, px + 110, py + 250, px - 110, py + 250};
    c.polygonPath(xy, 4);
    c.colour(kSoil, 0.9);
    cairo_fill(c.cr());
  };
  m["n_nbr_ground.png"] = replayGround;
  m["n_nbr_tv.png"] = tv;
  m["n_nbr_tv_shadow.png"] = [](Canvas& c) {
    c.ellipsePath(W(c) / 2, H(c) / 2, W(c) * 0.48, H(c) * 0.4);
    c.fillPathRadial(W(c) / 2, H(c) / 2, W(c) * 0.48, {0, 0, 0}, {0, 0, 0}, 0.5, 0);
  };
  const char* help[] = {"help_images/tounaments.png", "help_images/quick-play.png",  "help_images/versus.png",
                        "help_images/wheel.png",      "help_images/1.5x-runs.png",   "help_images/extra-wicket.png",
                        "help_images/no-ads.png"};
  // The help page centres its text a fixed distance below the picture, so a long text
  // reaches up into the picture's lower part: the drawing keeps to the upper part.
  constexpr double kHelpDrawnShare = 0.78;
  for (int i = 0; i < 7; ++i)
    m[help[i]] = [i](Canvas& c) {
      cairo_save(c.cr());
      cairo_translate(c.cr(), c.width() * (1 - kHelpDrawnShare) / 2, 0);
      cairo_scale(c.cr(), kHelpDrawnShare, kHelpDrawnShare);
      helpPicture(c, i);
      cairo_restore(c.cr());
    };
  return m;
}

}  // namespace

Painter sceneArt(const std::string& name) {
  static const std::map<std::string, Painter> painters = build();
  auto it = painters.find(name);
  return it == painters.end() ? Painter() : it->second;
}

}  // namespace assetgen
