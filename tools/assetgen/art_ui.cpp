// Menus, message screens and HUD: buttons in normal and pressed looks, panels, plates and
// icons. Where the game writes a caption on a picture the picture is left without text.
#include <cmath>
#include <functional>
#include <map>

#include "art.h"

namespace assetgen {

using namespace palette;

// ---- shared small drawings ---------------------------------------------------------------

void drawCoin(Canvas& c, double cx, double cy, double r) {
  // The layers go from back to front: an offset shadow, a dark disc that stays visible as the rim,
  // a gradient face at 0.9 r, a thin ring and the letter. Everything scales with r except the
  // stroke floors, which keep small coins legible: at r = 10 the ring would be 0.7 wide and is
  // drawn at 1.
  c.fillCircle(cx + r * 0.06, cy + r * 0.1, r, {0, 0, 0}, 0.3);
  c.fillCircle(cx, cy, r, darker(rgb(kGold), 0.35));
  c.circlePath(cx, cy, r * 0.9);
  // The gradient's centre lies up and to the left of the coin, about 0.42 r away. The far edge of
  // the 0.9 r face is thus about 1.32 r from it, so a reach of 1.3 r brings the darkest tone right
  // at the lower right edge.
  c.fillPathRadial(cx - r * 0.3, cy - r * 0.3, r * 1.3, lighter(rgb(kGold), 0.55), rgb(0xD08A10));
  c.circlePath(cx, cy, r * 0.68);
  c.strokePath(darker(rgb(kGold), 0.3), std::max(1.0, r * 0.07));
  c.outlinedText("V", cx, cy + r * 0.02, r * 0.95, lighter(rgb(kGold), 0.6), darker(rgb(kGold), 0.5),
                 std::max(0.5, r * 0.05));
}

// (x0, y0) is the free end of the handle, not the middle of the bat. The bat is drawn along +x in
// a turned frame, with the angle in radians; as y points down, a negative angle lifts the blade,
// and -M_PI / 4 points it to the upper right. The save and restore keep the turn away from the
// caller's later drawing.
void drawBat(Canvas& c, double x0, double y0, double angle, double length, double width) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, x0, y0);
  cairo_rotate(cr, angle);
  // Handle from the origin along +x, then the blade.
  double handle = length * 0.3;
  // The handle runs 2 units into the blade, which is painted after it and hides the overlap, so no
  // gap opens at the joint. With length 100 the handle covers 0 to 32 and the blade 30 to 100.
  c.roundRectPath(0, -width * 0.18, handle + 2, width * 0.36, width * 0.15);
  c.colour(rgb(0x2A2A2A));
  cairo_fill(cr);
  c.roundRectPath(handle, -width / 2, length - handle, width, width * 0.3);
  c.colour(rgb(0xE3C38A));
  // The path has to survive the fill, because the same outline is stroked next; cairo_fill would
  // clear it.
  cairo_fill_preserve(cr);
  c.strokePath(rgb(0x8A6A3A), std::max(1.0, width * 0.12));
  c.line(handle + 2, 0, length - width * 0.4, 0, rgb(0xC9A56A), std::max(1.0, width * 0.15));
  cairo_restore(cr);
}

void drawBall(Canvas& c, double cx, double cy, double r) {
  c.circlePath(cx, cy, r);
  c.fillPathRadial(cx - r * 0.35, cy - r * 0.35, r * 1.4, rgb(0xF0504A), rgb(0x7A0E0C));
  cairo_t* cr = c.cr();
  // The seam is an arc of a larger circle centred 1.55 r to the left with radius 1.35 r, so it
  // crosses the ball's middle row at cx - 0.2 r. Its ends fall about 1.01 r from the ball's
  // centre, just outside, and the clip trims them flush with the edge.
  cairo_save(cr);
  c.circlePath(cx, cy, r);
  cairo_clip(cr);
  // The seam.
  cairo_arc(cr, cx - r * 1.55, cy, r * 1.35, -0.7, 0.7);
  c.strokePath(rgb(0xF6E7C8), std::max(1.0, r * 0.09));
  cairo_restore(cr);
  c.fillEllipse(cx - r * 0.38, cy - r * 0.42, r * 0.28, r * 0.18, {1, 1, 1}, 0.55);
}

// baseY is the row of the stumps' feet and everything rises from there. The bails go above
// `height`, so the caller must leave room: with height and width 100 the intact bails reach 109
// above baseY, and the flying ones are centred at 112 and 118. The outer edges of the intact
// stumps are 0.92 of width apart.
void drawStumps(Canvas& c, double cx, double baseY, double height, double width, Rgb colour,
                bool broken) {
  double sw = width * 0.2;
  for (int i = -1; i <= 1; ++i) {
    double x = cx + i * width * 0.36;
    if (broken && i != 0) {
      cairo_t* cr = c.cr();
      cairo_save(cr);
      // Moving the origin to the stump's foot before turning keeps the foot planted while the top
      // swings. The sign of i makes the left stump lean left and the right one lean right, each by
      // 0.35 radians; the middle stump takes the other branch and stays upright.
      cairo_translate(cr, x, baseY);
      cairo_rotate(cr, i * 0.35);
      c.fillRoundRect(-sw / 2, -height, sw, height, sw / 2, colour);
      cairo_restore(cr);
    } else {
      c.fillRoundRect(x - sw / 2, baseY - height, sw, height, sw / 2, colour);
    }
  }
  if (broken) {
    // Bails flying off.
    cairo_t* cr = c.cr();
    for (int i = 0; i < 2; ++i) {
      cairo_save(cr);
      // Each bail is drawn centred on the moved origin, so it turns about its own middle. The
      // first goes to the left and slightly higher, the second to the right, with opposite tilts.
      cairo_translate(cr, cx + (i ? 0.3 : -0.25) * width, baseY - height * (i ? 1.12 : 1.18));
      cairo_rotate(cr, i ? 0.8 : -0.6);
      c.fillRoundRect(-width * 0.22, -sw * 0.3, width * 0.44, sw * 0.6, sw * 0.3, colour);
      cairo_restore(cr);
    }
  } else {
    // The two bails cover cx - 0.42 to cx - 0.02 and cx + 0.02 to cx + 0.42 of the width, leaving
    // a small gap over the middle stump. They overlap the stump tops by a tenth of a stump's
    // width, so they appear to rest on them.
    c.fillRoundRect(cx - width * 0.42, baseY - height - sw * 0.45, width * 0.4, sw * 0.55, sw * 0.25,
                    colour);
    c.fillRoundRect(cx + width * 0.02, baseY - height - sw * 0.45, width * 0.4, sw * 0.55, sw * 0.25,
                    colour);
  }
}

void drawEnergyBolt(Canvas& c, double cx, double cy, double s, Rgb colour) {
  // Corners are listed in order round the outline as shares of s from the centre; another order
  // would make the edges cross. The bolt is s high and 0.64 s wide. The count given to polygonPath
  // must match the number of x, y pairs here.
  const double xy[] = {cx + 0.12 * s, cy - 0.5 * s, cx - 0.32 * s, cy + 0.08 * s, cx - 0.02 * s,
                       cy + 0.08 * s, cx - 0.14 * s, cy + 0.5 * s,  cx + 0.32 * s, cy - 0.1 * s,
                       cx + 0.02 * s, cy - 0.1 * s};
  c.polygonPath(xy, 6);
  c.colour(colour);
  cairo_fill_preserve(c.cr());
  c.strokePath(darker(colour, 0.45), std::max(1.0, s * 0.04));
}

// The tick is an open path of two strokes that is 0.78 s wide and 0.6 s high. `width` is in canvas
// units and not a share of s, so a caller that scales the tick must scale the width as well.
void drawTick(Canvas& c, double cx, double cy, double s, Rgb colour, double width) {
  cairo_t* cr = c.cr();
  cairo_move_to(cr, cx - 0.38 * s, cy + 0.02 * s);
  cairo_line_to(cr, cx - 0.1 * s, cy + 0.3 * s);
  cairo_line_to(cr, cx + 0.4 * s, cy - 0.3 * s);
  c.strokePath(colour, width);
}

void drawCross(Canvas& c, double cx, double cy, double s, Rgb colour, double width) {
  // The two diagonals cover 0.6 s in each direction, so the cross is smaller than the s it is
  // given, before the line width is added.
  c.line(cx - 0.3 * s, cy - 0.3 * s, cx + 0.3 * s, cy + 0.3 * s, colour, width);
  c.line(cx + 0.3 * s, cy - 0.3 * s, cx - 0.3 * s, cy + 0.3 * s, colour, width);
}

void drawStar(Canvas& c, double cx, double cy, double r, Rgb colour) {
  // The inner corners lie at 0.45 of the outer radius; a larger share makes the star blunter, a
  // smaller one makes its arms thinner.
  c.starPath(cx, cy, r, r * 0.45, 5, 0);
  c.colour(colour);
  cairo_fill(c.cr());
}

// Draws over the whole canvas, sized by its shorter side, and takes no position. When pressed, the
// disc moves down 1.5 and darkens while the shadow stays where it was, which makes the button seem
// to sink. On a 64 px square r is 30 and the face inside the rim has radius 27.
void drawRoundButton(Canvas& c, Rgb base, bool pressed) {
  double w = c.width(), h = c.height();
  double r = std::min(w, h) / 2 - 2;
  double cx = w / 2, cy = h / 2 + (pressed ? 1.5 : 0);
  c.fillCircle(w / 2 + 1, h / 2 + 2.5, r, {0, 0, 0}, 0.35);
  Rgb b = pressed ? darker(base, 0.25) : base;
  c.fillCircle(cx, cy, r, darker(b, 0.5));
  c.circlePath(cx, cy, r * 0.9);
  c.fillPathVertical(cy - r, cy + r, lighter(b, 0.35), darker(b, 0.15));
  // The gloss is a translucent white ellipse confined to the upper half: it runs from 0.76 r to
  // 0.08 r above the centre, and moves with cy when the button is pressed.
  c.ellipsePath(cx, cy - r * 0.42, r * 0.62, r * 0.34);
  c.fillPathVertical(cy - r, cy, {1, 1, 1}, {1, 1, 1}, 0.25);
}

namespace {

double W(Canvas& c) { return c.width(); }
double H(Canvas& c) { return c.height(); }

// Main-menu spacing the pictures answer for (the menu places these buttons closer than
// their picture sizes): the share of a mode button's height left clear above and below,
// the tournament plate's top and height as shares of its picture, and the disk of a
// drop-down member as a share of its picture.
constexpr double kModeButtonBand = 0.07;
// With these two values the plate of a 100 px high picture covers rows 4 to 82 and leaves 18 clear
// below. Raising either one brings the plate closer to the button beneath it.
constexpr double kTournamentPlateTop = 0.04;
constexpr double kTournamentPlateShare = 0.78;
// Neighbours 0.75 of a picture height apart leave room only for a share below 0.75. At 0.66,
// pictures 100 px high show disks of at most 66 px with centres 75 px apart, so at least 9 px
// stays open between them.
constexpr double kDropDownDisk = 0.66;
// Used for the height of the logo drawing only; its painter then pushes the result to the bottom
// of the picture instead of centring it as inset does.
constexpr double kLogoDrawnShare = 0.7;

// `inner` drawn scaled by `share` about the picture's centre, the rest left clear.
Painter inset(Painter inner, double share) {
  // The wrapped painter goes on drawing for the full canvas and the transform shrinks the result,
  // fixed pixel sizes included. On a picture 200 wide a share of 0.66 gives 132 px starting at 34.
  // `inner` is captured by value, so an entry can be wrapped and stored back under its own name.
  return [inner, share](Canvas& c) {
    cairo_save(c.cr());
    cairo_translate(c.cr(), W(c) * (1 - share) / 2, H(c) * (1 - share) / 2);
    cairo_scale(c.cr(), share, share);
    inner(c);
    cairo_restore(c.cr());
  };
}

// A rounded plate with a soft border, for value boxes and captions.
void plate(Canvas& c, Rgb base, double alpha = 1.0, double radiusFactor = 0.3) {
  // The corner radius follows the shorter side: 200 x 40 with a factor of 0.45 gives 18. The face
  // lies 2 px inside the dark border and its radius is 2 less to keep the corners parallel, with a
  // floor of 1 for tiny plates. Below alpha 1 the border colour also shows through the face.
  double w = W(c), h = H(c), r = std::min(w, h) * radiusFactor;
  c.fillRoundRect(1, 1, w - 2, h - 2, r, darker(base, 0.5), alpha);
  c.roundRectPath(3, 3, w - 6, h - 6, std::max(1.0, r - 2));
  c.fillPathVertical(0, h, lighter(base, 0.15), darker(base, 0.1), alpha);
}

// A big translucent dialog panel with a gold trim.
void dialogPanel(Canvas& c, double top = 0) {
  // `top` moves the panel down and shortens it by the same amount, so its lower edge stays at the
  // bottom of the picture. The shadow ends 4 px below the gold plate, the blue face sits 6 px
  // inside the gold, and the thin trim line another 10 px inside the face.
  double w = W(c), h = H(c) - top;
  c.fillRoundRect(2, top + 6, w - 4, h - 8, 34, {0, 0, 0}, 0.4);
  c.fillRoundRect(0, top, w, h - 6, 34, rgb(kGold));
  c.roundRectPath(6, top + 6, w - 12, h - 18, 28);
  c.fillPathVertical(top, top + h, rgb(0x24508F), rgb(0x0E2450));
  c.roundRectPath(16, top + 16, w - 32, h - 38, 20);
  c.strokePath(lighter(rgb(kNavy), 0.35), 2, 0.8);
}

// Draws the round button and then hands the glyph its centre and the canvas's shorter side to
// scale by. The shift of 1.5 must equal the one in drawRoundButton, or the glyph would slide
// across the face when pressed. The glyph is called before this returns, so it may hold references
// to the caller's locals.
void iconButton(Canvas& c, Rgb base, bool pressed, const std::function<void(double, double, double)>& glyph) {
  drawRoundButton(c, base, pressed);
  double s = std::min(W(c), H(c));
  glyph(W(c) / 2, H(c) / 2 + (pressed ? 1.5 : 0), s);
}

void heading(Canvas& c, const std::string& text, Rgb fill, Rgb ribbon) {
  double w = W(c), h = H(c);
  // A ribbon behind bold outlined letters.
  const double xy[] = {0, h * 0.25, w * 0.08, h * 0.5, 0, h * 0.8, w, h * 0.8, w * 0.92, h * 0.5, w, h * 0.25};
  // The tails are painted first and the ribbon's body covers their middle. The notches reach in to
  // 0.08 of the width, past the body's edge at 0.06, so each tail shows as separate upper and
  // lower points.
  c.polygonPath(xy, 6);
  c.colour(darker(ribbon, 0.3));
  cairo_fill(c.cr());
  c.roundRectPath(w * 0.06, h * 0.12, w * 0.88, h * 0.72, h * 0.2);
  c.fillPathVertical(h * 0.12, h * 0.84, lighter(ribbon, 0.2), darker(ribbon, 0.15));
  double size = c.fitTextSize(text, w * 0.8, h * 0.5);
  // 0.48 h is the middle of the ribbon's body, which runs from 0.12 h to 0.84 h; centring on the
  // picture would set the letters slightly low.
  c.outlinedText(text, w / 2, h * 0.48, size, fill, darker(ribbon, 0.6), size * 0.08);
}

void textPicture(Canvas& c, const std::string& text, Rgb fill, Rgb edge) {
  // Nothing is painted behind the letters, so the rest of the picture stays transparent. The
  // outline is 0.09 of the text size but at least 1.5: text of size 10 gets 1.5 instead of 0.9.
  double size = c.fitTextSize(text, W(c) * 0.94, H(c) * 0.78);
  c.outlinedText(text, W(c) / 2, H(c) / 2, size, fill, edge, std::max(1.5, size * 0.09));
}

void digitsStrip(Canvas& c, Rgb fill, Rgb edge) {
  // The strip is ten equal cells with digit d centred in cell d, so a digit can be found by its
  // position alone. On a strip of 300 x 40 a cell is 30 wide, the 7 is centred at 225 and the size
  // is min(38, 43.5) = 38, the same for all ten digits.
  double cw = W(c) / 10.0;
  for (int d = 0; d < 10; ++d) {
    double size = std::min(H(c) * 0.95, cw * 1.45);
    c.outlinedText(std::to_string(d), cw * d + cw / 2, H(c) / 2, size, fill, edge, size * 0.07);
  }
}

void clockGlyph(Canvas& c, double cx, double cy, double r, Rgb col) {
  // The rim is stroked on the edge of the disc, half of it outside, so the clock reaches 1.09 r
  // and needs that much room.
  c.fillCircle(cx, cy, r, {1, 1, 1});
  c.circlePath(cx, cy, r);
  c.strokePath(col, r * 0.18);
  c.line(cx, cy, cx, cy - r * 0.6, col, r * 0.14);
  c.line(cx, cy, cx + r * 0.45, cy + r * 0.2, col, r * 0.14);
}

void umpireFace(Canvas& c, double cx, double cy, double s, int mood) {
  // mood 0 neutral, 1 out (finger up), 2 not out (arms wide)
  Rgb skin = rgb(0xC98D5E), coat = rgb(0xF2F2F2), hat = rgb(0xF4F1E6);
  // The parts are placed in shares of s around (cx, cy) and painted from back to front, with the
  // hat over the head. The figure is not centred on cy: it goes from 0.5 s above, at the hat, to
  // 0.62 s below, at the hem of the coat.
  c.fillRoundRect(cx - s * 0.42, cy + s * 0.12, s * 0.84, s * 0.5, s * 0.2, coat);
  c.fillRoundRect(cx - s * 0.08, cy + s * 0.12, s * 0.16, s * 0.34, s * 0.05, rgb(0x222222));
  c.fillCircle(cx, cy - s * 0.1, s * 0.25, skin);
  c.fillEllipse(cx, cy - s * 0.33, s * 0.36, s * 0.09, hat);
  c.fillRoundRect(cx - s * 0.2, cy - s * 0.5, s * 0.4, s * 0.2, s * 0.08, hat);
  c.fillRect(cx - s * 0.2, cy - s * 0.36, s * 0.4, s * 0.04, rgb(0x1B3A6B));
  c.fillCircle(cx - s * 0.09, cy - s * 0.12, s * 0.03, rgb(0x222222));
  c.fillCircle(cx + s * 0.09, cy - s * 0.12, s * 0.03, rgb(0x222222));
  cairo_t* cr = c.cr();
  // Cairo's angles grow clockwise on screen because y points down, so 0.2 to M_PI - 0.2 passes
  // through the bottom of the circle and makes a smile. The face is the same for every mood; only
  // the arms differ.
  cairo_arc(cr, cx, cy - s * 0.02, s * 0.08, 0.2, M_PI - 0.2);
  c.strokePath(rgb(0x5A2A1A), s * 0.025);
  // The sleeve comes first, then the finger in skin colour from its end, then the hand over the
  // joint. A mood other than 1 or 2 draws no arms.
  if (mood == 1) {
    c.line(cx + s * 0.36, cy + s * 0.22, cx + s * 0.4, cy - s * 0.3, coat, s * 0.14);
    c.line(cx + s * 0.4, cy - s * 0.3, cx + s * 0.4, cy - s * 0.48, skin, s * 0.07);
    c.fillCircle(cx + s * 0.4, cy - s * 0.3, s * 0.07, skin);
  } else if (mood == 2) {
    // With both arms out the hands reach 0.59 s to each side. The caller passes 0.8 of the
    // picture's shorter side as s, which makes that about 0.47 of the side and keeps the hands
    // inside the picture.
    c.line(cx - s * 0.36, cy + s * 0.22, cx - s * 0.5, cy + s * 0.1, coat, s * 0.14);
    c.line(cx + s * 0.36, cy + s * 0.22, cx + s * 0.5, cy + s * 0.1, coat, s * 0.14);
    c.fillCircle(cx - s * 0.52, cy + s * 0.1, s * 0.07, skin);
    c.fillCircle(cx + s * 0.52, cy + s * 0.1, s * 0.07, skin);
  }
}

// Fills the table from picture name to painter. Nothing is drawn here; a painter runs when it is
// given a canvas, after this function has returned, so painters capture what they need by value.
// The order of statements matters: some entries wrap or copy earlier ones, and m[...] on a name
// not yet set would quietly add an empty painter.
std::map<std::string, Painter> build() {
  std::map<std::string, Painter> m;
  // The helper itself can hold m by reference because it is used only inside build(), but the
  // painters it stores outlive the call and therefore copy base.
  auto btn = [&](const std::string& normal, const std::string& pressed, unsigned base) {
    m[normal] = [base](Canvas& c) { c.button(0, 0, W(c), H(c), rgb(base), false); };
    m[pressed] = [base](Canvas& c) { c.button(0, 0, W(c), H(c), rgb(base), true); };
  };
  auto roundPair = [&](const std::string& normal, const std::string& pressed, unsigned base,
                       std::function<void(Canvas&, double, double, double)> glyph) {
    // The stored painter owns a copy of glyph. The inner lambda only adds the canvas argument, as
    // iconButton passes just the position and size, and it can use references because iconButton
    // calls it at once.
    m[normal] = [base, glyph](Canvas& c) {
      iconButton(c, rgb(base), false, [&](double x, double y, double s) { glyph(c, x, y, s); });
    };
    m[pressed] = [base, glyph](Canvas& c) {
      iconButton(c, rgb(base), true, [&](double x, double y, double s) { glyph(c, x, y, s); });
    };
  };
  auto dropDownPair = [&](const std::string& normal, const std::string& pressed, unsigned base,
                          std::function<void(Canvas&, double, double, double)> glyph) {
    // The full-size pair is registered first and each entry is then replaced by its shrunken
    // version. The pressed shift shrinks as well, from 1.5 to about 1 px.
    roundPair(normal, pressed, base, glyph);
    m[normal] = inset(m[normal], kDropDownDisk);
    m[pressed] = inset(m[pressed], kDropDownDisk);
  };

  // ---- plain buttons (the game writes their captions) ----
  btn("n_btn_small.png", "n_btn_small_2.png", kGreen);
  btn("n_btn_back.png", "n_btn_back_2.png", kOrange);
  btn("btn_lbd_winners.png", "btn_lbd_winners_2.png", kBlue);
  // The spin pair carries its own caption, so it does not go through btn. When pressed, the word
  // moves down from 0.45 to 0.5 of the height and turns from white to light gold.
  m["btn_spin.png"] = [](Canvas& c) {
    c.button(0, 0, W(c), H(c), rgb(kRed), false);
    c.outlinedText("SPIN", W(c) / 2, H(c) * 0.45, H(c) * 0.45, {1, 1, 1}, darker(rgb(kRed), 0.5), 3);
  };
  m["btn_spin_2.png"] = [](Canvas& c) {
    c.button(0, 0, W(c), H(c), rgb(kRed), true);
    c.outlinedText("SPIN", W(c) / 2, H(c) * 0.5, H(c) * 0.45, lighter(rgb(kGold), 0.5),
                   darker(rgb(kRed), 0.6), 3);
  };
  for (int pressed = 0; pressed < 2; ++pressed) {
    // Normal and pressed names do not follow one pattern: the main menu button has no suffix in
    // its normal look, while the tournament button has _1. Each pair is therefore spelled out in
    // full.
    m[pressed ? "btn_main_menu_2.png" : "btn_main_menu.png"] = [pressed](Canvas& c) {
      // The menu stacks these 0.95 of their height apart: the plate leaves a clear band
      // above and below so two stacked buttons stand apart.
      const double band = kModeButtonBand * H(c);
      // On a picture 100 px high the plate covers rows 7 to 93. The next button starts 95 lower,
      // with its plate at 102, so 9 px stay clear between them.
      c.button(0, band, W(c), H(c) - 2 * band, rgb(kSky), pressed);
      // A round seat where the menu puts the mode icon: (0.95 x the icon's 64 px, 0.57 h),
      // clear of the captions, which begin at a quarter of the width.
      c.fillCircle(61, H(c) * 0.43 + (pressed ? 2 : 0), H(c) * 0.29, rgb(kNavy), 0.85);
    };
    m[pressed ? "btn_tournament_2.png" : "btn_tournament_1.png"] = [pressed](Canvas& c) {
      // It stands 0.95 of a quick-play button's height above that button: its plate keeps to
      // the upper part of the picture, clear of the button below.
      double w = W(c), h = H(c) * kTournamentPlateShare;
      // h above is the height of the plate, not of the picture, and after the translation
      // everything is measured from the plate's top. A picture 200 px high gets a plate of 156 px
      // from row 8 to row 164.
      const double top = kTournamentPlateTop * H(c);
      cairo_save(c.cr());
      cairo_translate(c.cr(), 0, top);
      c.button(0, 0, w, h, rgb(kGold), pressed);
      // dy lowers the trophy and both captions together for the pressed look; a part added to this
      // plate needs it too, or it would stand still while the others move.
      double dy = pressed ? 2 : 0;
      // A trophy on the left, the title on the right.
      Rgb gold = lighter(rgb(kGold), 0.3), rim = darker(rgb(kGold), 0.5);
      double tx = h * 0.55, ty = h * 0.45 + dy;
      c.roundRectPath(tx - h * 0.22, ty - h * 0.3, h * 0.44, h * 0.34, h * 0.15);
      c.colour(gold);
      cairo_fill_preserve(c.cr());
      c.strokePath(rim, 3);
      c.fillRect(tx - h * 0.05, ty + h * 0.04, h * 0.1, h * 0.14, gold);
      c.fillRoundRect(tx - h * 0.16, ty + h * 0.16, h * 0.32, h * 0.09, 3, rim);
      // The handles are half circles centred on the cup's left and right sides. The first runs
      // through M_PI and bulges left, the second runs through 0 and bulges right.
      cairo_arc(c.cr(), tx - h * 0.22, ty - h * 0.16, h * 0.09, M_PI * 0.5, M_PI * 1.5);
      c.strokePath(gold, 5);
      cairo_arc(c.cr(), tx + h * 0.22, ty - h * 0.16, h * 0.09, -M_PI * 0.5, M_PI * 0.5);
      c.strokePath(gold, 5);
      c.outlinedText("TOURNAMENT", w * 0.6, h * 0.36 + dy, h * 0.2, {1, 1, 1}, rgb(kInk), 2.5);
      c.outlinedText("WIN REAL PRIZES", w * 0.6, h * 0.62 + dy, h * 0.11, rgb(kInk), lighter(rgb(kGold), 0.4), 1);
      cairo_restore(c.cr());
    };
  }
  btn("n_icon_inapp_bg.png", "n_icon_inapp_bg_2.png", 0x3C8FE0);
  m["n_btn_tab.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    // The panel is 4 px shorter than the picture and the shadow starts 4 px lower, so the shadow
    // shows along the bottom edge.
    c.fillRoundRect(0, 4, w, h - 4, h * 0.4, {0, 0, 0}, 0.35);
    c.panel(0, 0, w, h - 4, h * 0.4, rgb(kOrange), 3);
  };
  m["bg_item_icon.png"] = [](Canvas& c) {
    plate(c, rgb(0x2A5AA8), 1.0, 0.18);
    c.roundRectPath(10, 10, W(c) - 20, H(c) - 20, 14);
    c.strokePath(rgb(kSky), 2, 0.7);
  };

  // ---- round icon buttons ----
  roundPair("n_bn_pause.png", "n_bn_pause_2.png", kBlue, [](Canvas& c, double x, double y, double s) {
    // The bars cover x - 0.17 s to x - 0.05 s and x + 0.05 s to x + 0.17 s, which keeps the pair
    // centred with a gap of 0.1 s.
    c.fillRoundRect(x - s * 0.17, y - s * 0.2, s * 0.12, s * 0.4, 2, {1, 1, 1});
    c.fillRoundRect(x + s * 0.05, y - s * 0.2, s * 0.12, s * 0.4, 2, {1, 1, 1});
  });
  roundPair("n_bn_replay.png", "n_bn_replay_2.png", kBlue, [](Canvas& c, double x, double y, double s) {
    // The arc goes clockwise from -18 to 279 degrees and leaves 63 degrees open at the upper
    // right, where the arrowhead is placed. Changing either angle means moving the triangle too.
    cairo_arc(c.cr(), x, y, s * 0.2, -M_PI * 0.1, M_PI * 1.55);
    c.strokePath({1, 1, 1}, s * 0.08);
    const double xy[] = {x + s * 0.08, y - s * 0.3, x + s * 0.3, y - s * 0.12, x + s * 0.06, y - s * 0.06};
    c.polygonPath(xy, 3);
    c.colour({1, 1, 1});
    cairo_fill(c.cr());
  });
  roundPair("n_btn_score_board.png", "n_btn_score_board_2.png", kBlue,
            [](Canvas& c, double x, double y, double s) {
              for (int i = 0; i < 3; ++i)
                c.fillRoundRect(x - s * 0.22, y - s * 0.2 + i * s * 0.15, s * 0.44, s * 0.08, 2, {1, 1, 1});
            });
  roundPair("n_btn_close.png", "n_btn_close_2.png", kRed, [](Canvas& c, double x, double y, double s) {
    drawCross(c, x, y, s * 0.7, {1, 1, 1}, s * 0.1);
  });
  roundPair("btn_newsboard.png", "btn_newsboard2.png", kOrange, [](Canvas& c, double x, double y, double s) {
    c.fillRoundRect(x - s * 0.24, y - s * 0.18, s * 0.48, s * 0.36, 4, {1, 1, 1});
    for (int i = 0; i < 3; ++i)
      c.fillRect(x - s * 0.17, y - s * 0.1 + i * s * 0.09, s * 0.34, s * 0.04, rgb(kOrange));
  });
  dropDownPair("btn_settings.png", "btn_settings_2.png", 0x5A6F8A, [](Canvas& c, double x, double y, double s) {
    // An eight-pointed star with a shallow difference between its radii reads as a gear. The hub
    // is painted in the button's base colour so that it looks like a hole; the two colour values
    // have to change together.
    c.starPath(x, y, s * 0.3, s * 0.22, 8, 0.2);
    c.colour({1, 1, 1});
    cairo_fill(c.cr());
    c.fillCircle(x, y, s * 0.1, rgb(0x5A6F8A));
  });
  dropDownPair("btn_help.png", "btn_help_2.png", kBlue, [](Canvas& c, double x, double y, double s) {
    c.outlinedText("?", x, y, s * 0.55, {1, 1, 1}, rgb(kNavy), 2);
  });
  dropDownPair("btn_edit_profile.png", "btn_edit_profile_2.png", kBlue, [](Canvas& c, double x, double y, double s) {
    c.fillCircle(x, y - s * 0.1, s * 0.12, {1, 1, 1});
    c.ellipsePath(x, y + s * 0.18, s * 0.22, s * 0.12);
    c.colour({1, 1, 1});
    cairo_fill(c.cr());
  });
  // The sound buttons show a state and have no pressed look. The speaker's outline is repeated in
  // bn_sound_off.png with the same corners, so the speaker does not jump when one picture replaces
  // the other.
  m["bn_sound_on.png"] = [](Canvas& c) {
    iconButton(c, rgb(kGreen), false, [&](double x, double y, double s) {
      const double xy[] = {x - s * 0.24, y - s * 0.08, x - s * 0.12, y - s * 0.08, x + s * 0.02, y - s * 0.22,
                           x + s * 0.02, y + s * 0.22, x - s * 0.12, y + s * 0.08, x - s * 0.24, y + s * 0.08};
      c.polygonPath(xy, 6);
      c.colour({1, 1, 1});
      cairo_fill(c.cr());
      // Both waves are arcs of 0.8 radians above and below the middle row, opening away from the
      // speaker, with a shared centre and radii of 0.14 s and 0.24 s.
      cairo_arc(c.cr(), x + s * 0.04, y, s * 0.14, -0.8, 0.8);
      c.strokePath({1, 1, 1}, s * 0.05);
      cairo_arc(c.cr(), x + s * 0.04, y, s * 0.24, -0.8, 0.8);
      c.strokePath({1, 1, 1}, s * 0.05);
    });
  };
  m["bn_sound_off.png"] = [](Canvas& c) {
    iconButton(c, rgb(0x7A7A7A), false, [&](double x, double y, double s) {
      const double xy[] = {x - s * 0.24, y - s * 0.08, x - s * 0.12, y - s * 0.08, x + s * 0.02, y - s * 0.22,
                           x + s * 0.02, y + s * 0.22, x - s * 0.12, y + s * 0.08, x - s * 0.24, y + s * 0.08};
      c.polygonPath(xy, 6);
      c.colour({1, 1, 1});
      cairo_fill(c.cr());
      drawCross(c, x + s * 0.18, y, s * 0.35, rgb(kRed), s * 0.06);
    });
  };
  for (int pressed = 0; pressed < 2; ++pressed)
    m[pressed ? "btn_mm_leaderboard_2.png" : "btn_mm_leaderboard_1.png"] = [pressed](Canvas& c) {
      iconButton(c, rgb(kGold), pressed, [&](double x, double y, double s) {
        // All three bars end at y + 0.2 s, so a change to a bar's top needs the opposite change to
        // its height. The middle bar is the tallest and the star sits just above it.
        c.fillRect(x - s * 0.25, y, s * 0.14, s * 0.2, rgb(kNavy));
        c.fillRect(x - s * 0.07, y - s * 0.16, s * 0.14, s * 0.36, rgb(kNavy));
        c.fillRect(x + s * 0.11, y - s * 0.06, s * 0.14, s * 0.26, rgb(kNavy));
        drawStar(c, x, y - s * 0.27, s * 0.08, {1, 1, 1});
      });
    };
  m["btn_mm_leaderboard_win.png"] = [](Canvas& c) {
    c.fillRoundRect(0, 0, W(c), H(c), H(c) * 0.45, rgb(kRed));
    c.outlinedText("WIN!", W(c) / 2, H(c) / 2, H(c) * 0.55, {1, 1, 1}, darker(rgb(kRed), 0.5), 2);
  };
  // Registered at full size here; the loop after the logout entry shrinks the sound and login
  // pictures together. They must not also go through dropDownPair, since shrinking twice would
  // leave a share of about 0.44.
  m["fb/fb_login_button.png"] = [](Canvas& c) {
    iconButton(c, rgb(0x3B5998), false, [&](double x, double y, double s) {
      c.outlinedText("f", x, y + s * 0.04, s * 0.62, {1, 1, 1}, rgb(0x3B5998), 1);
    });
  };
  m["fb/fb_logout_button.png"] = [](Canvas& c) {
    iconButton(c, rgb(0x3B5998), false, [&](double x, double y, double s) {
      c.outlinedText("f", x - s * 0.08, y + s * 0.04, s * 0.55, {1, 1, 1}, rgb(0x3B5998), 1);
      c.line(x + s * 0.08, y, x + s * 0.28, y, {1, 1, 1}, s * 0.06);
      c.line(x + s * 0.28, y, x + s * 0.2, y - s * 0.08, {1, 1, 1}, s * 0.06);
      c.line(x + s * 0.28, y, x + s * 0.2, y + s * 0.08, {1, 1, 1}, s * 0.06);
    });
  };
  // The drop-down members stand 0.75 of a button's height apart: each draws its disk
  // smaller than its picture, so the column reads as separate buttons.
  for (const char* member : {"bn_sound_on.png", "bn_sound_off.png", "fb/fb_login_button.png",
                             "fb/fb_logout_button.png"})
    m[member] = inset(m[member], kDropDownDisk);
  for (int pressed = 0; pressed < 2; ++pressed)
    m[pressed ? "fb/fb_invite_button_2.png" : "fb/fb_invite_button.png"] = [pressed](Canvas& c) {
      double w = W(c), h = H(c);
      c.button(0, 0, w, h, rgb(0x3B5998), pressed);
      // People on the upper part; the game writes the caption low on the button.
      double dy = pressed ? 2 : 0;
      // Three figures stand 0.28 h apart around the middle. The outer two are drawn at 0.75
      // opacity so that the middle one stands out.
      for (int i = -1; i <= 1; ++i) {
        double x = w / 2 + i * h * 0.28, y = h * 0.32 + dy;
        c.fillCircle(x, y - h * 0.06, h * 0.07, {1, 1, 1}, i == 0 ? 1.0 : 0.75);
        c.ellipsePath(x, y + h * 0.1, h * 0.12, h * 0.07);
        c.colour({1, 1, 1}, i == 0 ? 1.0 : 0.75);
        cairo_fill(c.cr());
      }
    };

  // ---- dialogs and panels ----
  m["n_bg_challenge.png"] = [](Canvas& c) { dialogPanel(c); };
  m["n_bg_ach_pruns.png"] = [](Canvas& c) {
    dialogPanel(c);
    // Laurels behind the card's middle.
    for (int s = -1; s <= 1; s += 2)
      for (int i = 0; i < 7; ++i) {
        // The angles run from -0.9 to 0.9 radians in steps of 0.3, and s mirrors the leaves to the
        // other side. Both coordinates use a radius taken from the width, so the leaves follow a
        // true circle whatever the picture's height.
        double a = -0.9 + i * 0.3;
        double x = W(c) / 2 + s * (W(c) * 0.38) * std::cos(a), y = H(c) * 0.42 + (W(c) * 0.38) * std::sin(a);
        c.fillEllipse(x, y, 14, 7, rgb(kGold), 0.35);
      }
  };
  // As wide as the design, so the screens that centre their parts on half its width centre
  // them on the screen; the panel itself is drawn a little inside.
  m["n_bg_info_common.png"] = inset(Painter([](Canvas& c) { dialogPanel(c); }), 0.94);
  m["n_bg_inapp.png"] = [](Canvas& c) { dialogPanel(c); };
  m["bg_score_board.png"] = [](Canvas& c) { dialogPanel(c); };
  m["bg_minipopup.png"] = [](Canvas& c) { dialogPanel(c); };
  m["n_bg_challenge_top.png"] = [](Canvas& c) { dialogPanel(c); };
  m["n_bg_runs_combined.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    c.fillRoundRect(0, 4, w, h - 4, 30, {0, 0, 0}, 0.4);
    c.fillRoundRect(0, 0, w, h - 4, 30, rgb(kGold));
    c.roundRectPath(5, 5, w - 10, h - 14, 26);
    c.fillPathVertical(0, h, rgb(0x3A7BD5), rgb(0x143A78));
  };
  m["n_bg_runs_out.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    c.fillRoundRect(0, 0, w, h, 26, darker(rgb(kRed), 0.4));
    c.roundRectPath(5, 5, w - 10, h - 10, 22);
    c.fillPathVertical(0, h, rgb(0xC8402F), rgb(0x6E120C));
  };
  m["bg_header.png"] = [](Canvas& c) {
    c.roundRectPath(0, 0, W(c), H(c), H(c) * 0.5);
    c.fillPathVertical(0, H(c), rgb(0xFFC940), rgb(0xD98A00));
  };
  m["bg_lbl_rect.png"] = [](Canvas& c) {
    c.roundRectPath(0, 0, W(c), H(c), 18);
    c.fillPathVertical(0, H(c), rgb(0x10264E), rgb(0x050E20), 0.92);
    c.fillRect(0, 0, W(c), 5, rgb(kGold));
    c.fillRect(0, H(c) - 5, W(c), 5, rgb(kGold));
  };
  m["n_bg_score_data.png"] = [](Canvas& c) { plate(c, rgb(0x0C1E3E), 0.95, 0.35); };
  m["text-box.png"] = [](Canvas& c) { plate(c, rgb(kOrange), 1.0, 0.45); };
  m["text-bg.png"] = [](Canvas& c) { plate(c, rgb(0x0C1E3E), 0.9, 0.45); };
  m["big-text-box.png"] = [](Canvas& c) { plate(c, rgb(kRed), 1.0, 0.4); };
  m["n_ach_label.png"] = [](Canvas& c) { plate(c, rgb(kOrange), 1.0, 0.45); };
  m["bg_game_mode.png"] = [](Canvas& c) { plate(c, rgb(kRed), 0.95, 0.45); };
  m["n_bg_top_bar.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    // The fill stops at h - 6 and the gold line covers h - 8 to h - 4, so the two overlap without
    // a seam. The last four rows are a translucent shadow.
    cairo_rectangle(c.cr(), 0, 0, w, h - 6);
    c.fillPathVertical(0, h, rgb(0x24508F), rgb(0x0E2450));
    c.fillRect(0, h - 8, w, 4, rgb(kGold));
    c.fillRect(0, h - 4, w, 4, {0, 0, 0}, 0.35);
  };
  m["bg_real_prizes.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    c.fillRoundRect(0, 0, w, h, 22, darker(rgb(kGold), 0.4));
    c.roundRectPath(4, 4, w - 8, h - 8, 18);
    // Plain: the mode screen writes its description across the whole plate.
    c.fillPathVertical(0, h, rgb(0xE0452F), rgb(0x8A1A10));
  };
  m["energy_timer.png"] = [](Canvas& c) {
    plate(c, rgb(0x0C1E3E), 0.95, 0.45);
    // The clock takes the left end of the plate and its radius follows the height, so a wider
    // picture leaves more free space to its right.
    clockGlyph(c, W(c) * 0.16, H(c) / 2, H(c) * 0.3, rgb(kNavy));
  };
  m["energy_icon.png"] = [](Canvas& c) {
    double s = std::min(W(c), H(c));
    c.fillCircle(W(c) / 2, H(c) / 2, s * 0.46, darker(rgb(kGold), 0.5));
    c.circlePath(W(c) / 2, H(c) / 2, s * 0.42);
    c.fillPathRadial(W(c) * 0.4, H(c) * 0.35, s * 0.6, rgb(0x7FE07F), rgb(0x1E8A2E));
    drawEnergyBolt(c, W(c) / 2, H(c) / 2, s * 0.7, lighter(rgb(kGold), 0.4));
  };
  m["n_bg_coins.png"] = m["n_bg_coins_2.png"] = Painter();
  for (int pressed = 0; pressed < 2; ++pressed)
    m[pressed ? "n_bg_coins_2.png" : "n_bg_coins.png"] = [pressed](Canvas& c) {
      double w = W(c), h = H(c);
      c.button(0, 0, w, h, rgb(kNavy), pressed);
      // The cream field, the coin and the caption all move by dy with the pressed button. The coin
      // is placed and sized by the height, which keeps it round at the left end, while the field
      // and caption follow the width.
      double dy = pressed ? 2 : 0;
      // The balance is written in black low on the right; a light field holds it.
      c.fillRoundRect(w * 0.34, h * 0.5 + dy, w * 0.6, h * 0.38, h * 0.15, rgb(kCream));
      drawCoin(c, h * 0.5, h * 0.45 + dy, h * 0.32);
      c.text("COINS", w * 0.64, h * 0.3 + dy, h * 0.2, lighter(rgb(kGold), 0.3));
    };
  m["img_coins_label.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    // The pill covers only the left 0.8 of the picture and the coin is set against the right end,
    // partly over it. At 160 x 40 the pill ends at 128 and the coin spans 122 to 158.
    c.fillRoundRect(0, 0, w * 0.8, h, h * 0.45, rgb(0x06142C), 0.9);
    c.roundRectPath(0, 0, w * 0.8, h, h * 0.45);
    c.strokePath(rgb(kGold), 2);
    drawCoin(c, w - h * 0.5, h / 2, h * 0.45);
  };
  m["toastpopup.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    c.roundRectPath(w * 0.18, 4, w * 0.66, h - 8, h * 0.35);
    c.fillPathVertical(0, h, rgb(0x1C3566), rgb(0x0A1630), 0.95);
    // The outline is built a second time for the stroke. The painters here do not count on a path
    // outliving a fill unless they call cairo_fill_preserve.
    c.roundRectPath(w * 0.18, 4, w * 0.66, h - 8, h * 0.35);
    c.strokePath(rgb(kGold), 3);
    drawCoin(c, w * 0.27, h / 2, h * 0.28);
  };
  m["bg_color_change.png"] = [](Canvas& c) {
    plate(c, rgb(0x0C1E3E), 0.9, 0.2);
    c.roundRectPath(8, 8, W(c) - 16, H(c) - 16, 16);
    c.strokePath(rgb(kGold), 2, 0.8);
  };
  m["n_pic_base.png"] = [](Canvas& c) {
    // A light disc: the card tints it with the team's colour.
    double s = std::min(W(c), H(c));
    c.fillCircle(W(c) / 2, H(c) / 2, s * 0.48, rgb(0xB8B8B8));
    c.circlePath(W(c) / 2, H(c) / 2, s * 0.44);
    c.fillPathRadial(W(c) * 0.45, H(c) * 0.4, s * 0.6, {1, 1, 1}, rgb(0xD8D8D8));
  };
  m["n_shield.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    cairo_t* cr = c.cr();
    // Builds the shield clockwise from the top middle, down to the point and back up the left
    // side. The parameter is a distance from the picture's edge and hides the function inset
    // within this lambda. cairo_new_path drops any leftover path, so no stray line joins the
    // outline.
    auto shield = [&](double inset) {
      cairo_new_path(cr);
      cairo_move_to(cr, w / 2, inset);
      cairo_curve_to(cr, w * 0.7, inset + h * 0.06, w - inset, inset + h * 0.04, w - inset, inset + h * 0.06);
      cairo_line_to(cr, w - inset, h * 0.5);
      cairo_curve_to(cr, w - inset, h * 0.78, w * 0.7, h * 0.9, w / 2, h - inset);
      cairo_curve_to(cr, w * 0.3, h * 0.9, inset, h * 0.78, inset, h * 0.5);
      cairo_line_to(cr, inset, inset + h * 0.06);
      cairo_curve_to(cr, inset, inset + h * 0.04, w * 0.3, inset + h * 0.06, w / 2, inset);
      cairo_close_path(cr);
    };
    // The three layers go from the largest to the smallest, each covering the middle of the last.
    // Insets of 2, 10 and 22 leave 8 px of dark edge and 12 px of gold at the sides.
    shield(2);
    c.colour(darker(rgb(kGold), 0.35));
    cairo_fill(cr);
    shield(10);
    c.fillPathVertical(0, h, lighter(rgb(kGold), 0.35), darker(rgb(kGold), 0.2));
    shield(22);
    c.fillPathVertical(0, h, rgb(0x2A5AA8), rgb(0x0E2450));
  };
  m["n_icon_bat_circle.png"] = [](Canvas& c) {
    double s = std::min(W(c), H(c));
    c.fillCircle(W(c) / 2, H(c) / 2, s * 0.47, rgb(kGold));
    c.fillCircle(W(c) / 2, H(c) / 2, s * 0.41, rgb(kNavy));
    // The bat starts low on the left and points up at 45 degrees. On a 100 px square it runs from
    // (28, 72) to about (72, 28), so it is centred although drawBat takes the end of the handle.
    drawBat(c, W(c) * 0.28, H(c) * 0.72, -M_PI / 4, s * 0.62, s * 0.14);
  };
  m["n_text_runs.png"] = [](Canvas& c) { textPicture(c, "RUNS", rgb(kGold), rgb(kInk)); };
  m["lbl_you_win.png"] = [](Canvas& c) { heading(c, "YOU WIN!", {1, 1, 1}, rgb(kGreen)); };
  m["lbl_you_lost.png"] = [](Canvas& c) { heading(c, "YOU LOST", {1, 1, 1}, rgb(kRed)); };
  m["lbl_tie.png"] = [](Canvas& c) { heading(c, "MATCH TIED", {1, 1, 1}, rgb(kBlue)); };
  m["lbl_well_played.png"] = [](Canvas& c) { heading(c, "WELL PLAYED", {1, 1, 1}, rgb(kOrange)); };
  m["lbl_wide_ball.png"] = [](Canvas& c) { textPicture(c, "WIDE BALL", rgb(kGold), rgb(kInk)); };
  m["n_text_daily_bonus.png"] = [](Canvas& c) { heading(c, "DAILY BONUS", lighter(rgb(kGold), 0.5), rgb(kRed)); };
  m["n_img_purchase_coins.png"] = [](Canvas& c) { textPicture(c, "GET COINS", rgb(kGold), rgb(kInk)); };
  m["bg_score_board_title.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    c.fillRoundRect(0, 4, w, h - 4, h * 0.4, {0, 0, 0}, 0.35);
    c.panel(0, 0, w, h - 4, h * 0.4, rgb(kOrange), 3);
  };
  m["bg_scorecard_1.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    c.fillRoundRect(0, 0, w, h, 14, rgb(0xDDE6F5));
    c.roundRectPath(3, 3, w - 6, h - 6, 12);
    c.fillPathVertical(0, h, rgb(0xF4F7FC), rgb(0xC9D6EC));
  };
  m["bg_scorecard_2.png"] = [](Canvas& c) { plate(c, rgb(kNavy), 1.0, 0.25); };
  m["bg_scorecard_3.png"] = [](Canvas& c) { plate(c, rgb(0x355C9E), 1.0, 0.25); };
  // The disc's size comes from the width alone, so the height must be at least 0.9 of the width
  // for it to fit. The same holds for the other small icons below that scale by W(c) only.
  m["icon_green_dot.png"] = [](Canvas& c) {
    c.circlePath(W(c) / 2, H(c) / 2, W(c) * 0.45);
    c.fillPathRadial(W(c) * 0.4, H(c) * 0.35, W(c) * 0.6, rgb(0x9CFF9C), rgb(0x138A23));
  };
  m["icon_red_dot.png"] = [](Canvas& c) {
    c.circlePath(W(c) / 2, H(c) / 2, W(c) * 0.45);
    c.fillPathRadial(W(c) * 0.4, H(c) * 0.35, W(c) * 0.6, rgb(0xFF9C9C), rgb(0x9A1313));
  };
  m["icon_bat.png"] = [](Canvas& c) { drawBat(c, W(c) * 0.2, H(c) * 0.8, -M_PI / 4, W(c) * 0.85, W(c) * 0.2); };
  m["icon_ball.png"] = [](Canvas& c) { drawBall(c, W(c) / 2, H(c) / 2, W(c) * 0.4); };
  m["icon_4s.png"] = [](Canvas& c) {
    c.fillCircle(W(c) / 2, H(c) / 2, W(c) * 0.46, rgb(kBlue));
    c.outlinedText("4s", W(c) / 2, H(c) / 2, H(c) * 0.45, {1, 1, 1}, rgb(kNavy), 1.5);
  };
  m["icon_6s.png"] = [](Canvas& c) {
    c.fillCircle(W(c) / 2, H(c) / 2, W(c) * 0.46, rgb(kRed));
    c.outlinedText("6s", W(c) / 2, H(c) / 2, H(c) * 0.45, {1, 1, 1}, darker(rgb(kRed), 0.5), 1.5);
  };
  m["numbers.png"] = [](Canvas& c) { digitsStrip(c, lighter(rgb(kGold), 0.3), rgb(kInk)); };
  m["numbers_2.png"] = [](Canvas& c) { digitsStrip(c, {1, 1, 1}, rgb(kRed)); };
  m["numbers_small.png"] = [](Canvas& c) { digitsStrip(c, {1, 1, 1}, rgb(kNavy)); };
  m["img_cric_coins_small.png"] = [](Canvas& c) { drawCoin(c, W(c) / 2, H(c) / 2, W(c) * 0.42); };
  m["img_cric_coins.png"] = [](Canvas& c) {
    // The last coin is painted over the first two, so the large one in the middle appears in
    // front.
    drawCoin(c, W(c) * 0.36, H(c) * 0.62, W(c) * 0.26);
    drawCoin(c, W(c) * 0.64, H(c) * 0.6, W(c) * 0.26);
    drawCoin(c, W(c) * 0.5, H(c) * 0.4, W(c) * 0.3);
  };
  // This copies the painter stored just above, so it has to come after it; earlier, the lookup
  // would have added and copied an empty painter.
  m["fb/fb_cric_coins.png"] = m["img_cric_coins.png"];
  m["icon_tick.png"] = [](Canvas& c) {
    c.fillCircle(W(c) / 2, H(c) / 2, W(c) * 0.46, rgb(kGreen));
    drawTick(c, W(c) / 2, H(c) / 2, W(c) * 0.7, {1, 1, 1}, W(c) * 0.12);
  };
  // The common disc for the bonus icons: shadow, dark rim and shaded face. The painters that use
  // it capture it by value because they are run after build() has ended.
  auto badge = [](Canvas& c, Rgb base) {
    double s = std::min(W(c), H(c));
    c.fillCircle(W(c) / 2, H(c) / 2 + 2, s * 0.46, {0, 0, 0}, 0.3);
    c.fillCircle(W(c) / 2, H(c) / 2, s * 0.46, darker(base, 0.45));
    c.circlePath(W(c) / 2, H(c) / 2, s * 0.41);
    c.fillPathRadial(W(c) * 0.4, H(c) * 0.35, s * 0.6, lighter(base, 0.35), darker(base, 0.1));
  };
  auto noAds = [badge](Canvas& c) {
    badge(c, rgb(kBlue));
    double s = std::min(W(c), H(c));
    c.outlinedText("ADS", W(c) / 2, H(c) / 2, s * 0.28, {1, 1, 1}, rgb(kNavy), 1.5);
    c.circlePath(W(c) / 2, H(c) / 2, s * 0.32);
    c.strokePath(rgb(kRed), s * 0.07);
    // The strike's ends are about 0.31 s from the centre, just short of the ring's radius of 0.32
    // s, so the line meets the ring without poking out.
    c.line(W(c) / 2 - s * 0.22, H(c) / 2 + s * 0.22, W(c) / 2 + s * 0.22, H(c) / 2 - s * 0.22, rgb(kRed), s * 0.07);
  };
  auto x15 = [badge](Canvas& c) {
    badge(c, rgb(kOrange));
    double s = std::min(W(c), H(c));
    c.outlinedText("1.5X", W(c) / 2, H(c) * 0.46, s * 0.3, {1, 1, 1}, darker(rgb(kOrange), 0.5), 2);
    c.outlinedText("RUNS", W(c) / 2, H(c) * 0.7, s * 0.14, {1, 1, 1}, darker(rgb(kOrange), 0.5), 1);
  };
  auto extraWicket = [badge](Canvas& c) {
    badge(c, rgb(kGreen));
    double s = std::min(W(c), H(c));
    // The stumps stand on 0.72 of the height and rise 0.42 s, which on a square picture brings
    // their tops to 0.3, level with the centre of the "+1" beside them.
    drawStumps(c, W(c) / 2, H(c) * 0.72, s * 0.42, s * 0.34, {1, 1, 1}, false);
    c.outlinedText("+1", W(c) * 0.72, H(c) * 0.3, s * 0.24, lighter(rgb(kGold), 0.3), rgb(kInk), 1.5);
  };
  // One painter is stored under several names, so a change to noAds, x15 or extraWicket alters
  // every picture assigned from it here.
  m["icon_noads.png"] = noAds;
  m["icon_15X.png"] = x15;
  m["icon_extra_w.png"] = extraWicket;
  m["fb/fb_no_ads.png"] = noAds;
  m["fb/fb_15x.png"] = x15;
  m["fb/fb_extra_life.png"] = extraWicket;
  m["wheel_item_1_5_xruns.png"] = x15;
  m["wheel_item_extra_runs.png"] = [badge](Canvas& c) {
    badge(c, rgb(kBlue));
    double s = std::min(W(c), H(c));
    drawBat(c, W(c) * 0.26, H(c) * 0.64, -M_PI / 4, s * 0.55, s * 0.12);
    c.outlinedText("RUNS", W(c) / 2, H(c) * 0.78, s * 0.15, {1, 1, 1}, rgb(kNavy), 1);
  };
  m["wheel_item_easy_over.png"] = [badge](Canvas& c) {
    badge(c, rgb(kGreen));
    double s = std::min(W(c), H(c));
    drawBall(c, W(c) / 2, H(c) * 0.4, s * 0.16);
    c.outlinedText("EASY", W(c) / 2, H(c) * 0.68, s * 0.17, {1, 1, 1}, darker(rgb(kGreen), 0.5), 1);
  };
  m["wheel_item_godmode.png"] = [badge](Canvas& c) {
    badge(c, rgb(0x8E44AD));
    double s = std::min(W(c), H(c));
    drawStumps(c, W(c) / 2, H(c) * 0.62, s * 0.3, s * 0.26, {1, 1, 1}, false);
    // On a square picture the ring runs from 0.2 to 0.8 of the height and encloses the stumps. Its
    // lowest point falls where the caption is centred, so the caption is drawn last to lie over
    // it.
    c.circlePath(W(c) / 2, H(c) * 0.5, s * 0.3);
    c.strokePath(lighter(rgb(kGold), 0.3), s * 0.05);
    c.outlinedText("SAFE", W(c) / 2, H(c) * 0.8, s * 0.14, {1, 1, 1}, rgb(kInk), 1);
  };
  m["img_challange_alert.png"] = [](Canvas& c) {
    double s = std::min(W(c), H(c));
    c.starPath(W(c) / 2, H(c) / 2, s * 0.48, s * 0.36, 12, 0);
    c.colour(rgb(kRed));
    cairo_fill(c.cr());
    c.fillCircle(W(c) / 2, H(c) / 2, s * 0.33, rgb(kGold));
    c.outlinedText("!", W(c) / 2, H(c) / 2, s * 0.5, {1, 1, 1}, rgb(kRed), 2);
  };
  m["img_challange_alert_shadow.png"] = [](Canvas& c) {
    // The path is an ellipse but the gradient is a circle with the ellipse's half-width as radius,
    // so the shadow fades out fully only at the left and right ends. At 100 x 40 the top edge, 16
    // from the centre, still has about 0.36 of opacity.
    c.ellipsePath(W(c) / 2, H(c) / 2, W(c) * 0.46, H(c) * 0.4);
    c.fillPathRadial(W(c) / 2, H(c) / 2, W(c) * 0.46, {0, 0, 0}, {0, 0, 0}, 0.55, 0.0);
  };
  m["n_ch_hud.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    c.fillRoundRect(0, 0, w, h, 16, rgb(0x202020), 0.85);
    c.roundRectPath(3, 3, w - 6, h - 6, 14);
    c.strokePath({1, 1, 1}, 2, 0.9);
    // The dividers split the box into three fields of 36, 32 and 32 percent of the width; whatever
    // is placed over them has to use the same shares.
    c.line(w * 0.36, 10, w * 0.36, h - 10, {1, 1, 1}, 2, 0.6);
    c.line(w * 0.68, 10, w * 0.68, h - 10, {1, 1, 1}, 2, 0.6);
  };
  m["n_hud_3.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    // Starting 20 px outside the picture cuts off the top and left borders, so only the lower
    // right corner looks rounded and the panel can sit in a corner. The right edge ends at w - 4
    // and the lower one at h - 6, which leaves room for the 3 px stroke.
    c.roundRectPath(-20, -20, w + 20 - 4, h + 20 - 6, 28);
    c.fillPathVertical(0, h, rgb(0x24508F), rgb(0x0E2450), 0.92);
    c.roundRectPath(-20, -20, w + 20 - 4, h + 20 - 6, 28);
    c.strokePath(rgb(kGold), 3);
    c.fillRoundRect(14, h * 0.56, w * 0.6, h * 0.32, 10, {0, 0, 0}, 0.35);
  };
  m["n_hud_1.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    // The rectangle ends at w + 24, and with a radius of 24 its right corners begin exactly at the
    // picture's edge. The visible right side is thus cut square, without a border, while the left
    // side stays rounded.
    c.roundRectPath(4, 4, w + 20, h - 8, 24);
    c.fillPathVertical(0, h, rgb(0x24508F), rgb(0x0E2450), 0.92);
    c.roundRectPath(4, 4, w + 20, h - 8, 24);
    c.strokePath(rgb(kGold), 3);
  };
  m["n_hud_2.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    c.roundRectPath(4, 4, w + 20, h - 8, 20);
    c.fillPathVertical(0, h, rgb(0x1A2A48), rgb(0x0A1428), 0.88);
    c.roundRectPath(4, 4, w + 20, h - 8, 20);
    c.strokePath(rgb(kSky), 2);
  };
  m["n_bg_over_indicator.png"] = [](Canvas& c) {
    c.fillRoundRect(0, 0, W(c), H(c), H(c) / 2, {0, 0, 0}, 0.55);
    // The outline is set in by 1 px so that its 2 px stroke stays wholly on the picture; half of
    // it would be lost at the edge otherwise.
    c.roundRectPath(1, 1, W(c) - 2, H(c) - 2, H(c) / 2);
    c.strokePath({1, 1, 1}, 2, 0.5);
  };
  m["n_bg_ball_indicator.png"] = [](Canvas& c) {
    c.circlePath(W(c) / 2, H(c) / 2, W(c) * 0.44);
    c.fillPathRadial(W(c) * 0.4, H(c) * 0.35, W(c) * 0.6, rgb(0x3A6FC0), rgb(0x10305E));
    c.circlePath(W(c) / 2, H(c) / 2, W(c) * 0.44);
    c.strokePath({1, 1, 1}, 2, 0.8);
  };
  m["icon_umpire.png"] = [](Canvas& c) {
    double s = std::min(W(c), H(c));
    c.fillCircle(W(c) / 2, H(c) / 2, s * 0.48, rgb(kGold));
    c.fillCircle(W(c) / 2, H(c) / 2, s * 0.44, rgb(0x2A5AA8));
    // On a square picture the umpire's coat would reach below the bottom edge, to about 1.08 of
    // the height. The clip to the inner disc turns the figure into a bust and leaves the gold rim
    // uncovered.
    cairo_save(c.cr());
    c.circlePath(W(c) / 2, H(c) / 2, s * 0.44);
    cairo_clip(c.cr());
    umpireFace(c, W(c) / 2, H(c) * 0.58, s * 0.8, 0);
    cairo_restore(c.cr());
  };
  m["icon_umpire_out.png"] = [](Canvas& c) {
    double s = std::min(W(c), H(c));
    c.fillRoundRect(4, 4, W(c) - 8, H(c) - 8, 20, darker(rgb(kRed), 0.2), 0.9);
    umpireFace(c, W(c) / 2, H(c) * 0.52, s * 0.8, 1);
    // The caption comes after the figure because it lies over the lower part of the coat.
    c.outlinedText("OUT", W(c) / 2, H(c) * 0.9, s * 0.16, {1, 1, 1}, rgb(kInk), 1.5);
  };
  m["icon_umpire_not_out.png"] = [](Canvas& c) {
    double s = std::min(W(c), H(c));
    c.fillRoundRect(4, 4, W(c) - 8, H(c) - 8, 20, darker(rgb(kGreen), 0.2), 0.9);
    umpireFace(c, W(c) / 2, H(c) * 0.52, s * 0.8, 2);
    c.outlinedText("NOT OUT", W(c) / 2, H(c) * 0.9, s * 0.14, {1, 1, 1}, rgb(kInk), 1.5);
  };
  m["signal_out.png"] = [](Canvas& c) {
    c.fillRoundRect(4, 4, W(c) - 8, H(c) - 8, 24, rgb(kRed), 0.95);
    c.outlinedText("OUT", W(c) / 2, H(c) / 2, c.fitTextSize("OUT", W(c) * 0.8, H(c) * 0.4), {1, 1, 1},
                   rgb(kInk), 3);
  };
  m["signal_not_out.png"] = [](Canvas& c) {
    c.fillRoundRect(4, 4, W(c) - 8, H(c) - 8, 24, rgb(kGreen), 0.95);
    // The size is fitted to the one word "NOT" with 0.3 of the height allowed, which leaves room
    // for the second line.
    c.outlinedText("NOT\nOUT", W(c) / 2, H(c) / 2, c.fitTextSize("NOT", W(c) * 0.7, H(c) * 0.3), {1, 1, 1},
                   rgb(kInk), 3);
  };
  m["n_nbr_spr_dp1.png"] = [](Canvas& c) {
    double s = std::min(W(c), H(c));
    c.fillCircle(W(c) / 2, H(c) / 2, s * 0.4, rgb(0x0A1630), 0.92);
    c.circlePath(W(c) / 2, H(c) / 2, s * 0.4);
    c.strokePath(rgb(kGold), 4);
  };
  m["n_nbr_spr_dp2.png"] = [](Canvas& c) {
    // A ring of dashes of rising brightness: it spins while the decision is pending.
    double s = std::min(W(c), H(c));
    for (int i = 0; i < 12; ++i) {
      // Twelve dashes 30 degrees apart fill the circle, clockwise on screen. Opacity climbs from
      // 0.25 at i = 0 to 1 at i = 11, so the brightest dash is next to the faintest. They start at
      // 0.42 s, outside the 0.4 s disc of n_nbr_spr_dp1.png.
      double a = i * M_PI / 6;
      double x0 = W(c) / 2 + std::cos(a) * s * 0.42, y0 = H(c) / 2 + std::sin(a) * s * 0.42;
      double x1 = W(c) / 2 + std::cos(a) * s * 0.48, y1 = H(c) / 2 + std::sin(a) * s * 0.48;
      c.line(x0, y0, x1, y1, rgb(kGold), s * 0.04, 0.25 + 0.75 * i / 11.0);
    }
  };
  m["third_umpire_honor.png"] = [](Canvas& c) {
    plate(c, rgb(kNavy), 0.95, 0.3);
    c.outlinedText("THIRD UMPIRE", W(c) / 2, H(c) / 2, c.fitTextSize("THIRD UMPIRE", W(c) * 0.85, H(c) * 0.35),
                   lighter(rgb(kGold), 0.3), rgb(kInk), 1.5);
  };
  m["white-line.png"] = [](Canvas& c) {
    cairo_rectangle(c.cr(), 0, 0, W(c), H(c));
    // The line is clear at the top and bottom and brightest halfway, which takes three colour
    // stops, so the pattern is made directly in cairo. The context keeps its own reference to the
    // source; this one has to be released after use.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, H(c));
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(c.cr(), p);
    cairo_fill(c.cr());
    cairo_pattern_destroy(p);
  };
  for (int pressed = 0; pressed < 2; ++pressed)
    m[pressed ? "box-bg_2.png" : "box-bg_1.png"] = [pressed](Canvas& c) {
      double w = W(c), h = H(c);
      c.fillRoundRect(2, 6, w - 4, h - 6, 26, {0, 0, 0}, 0.35);
      Rgb base = pressed ? rgb(0x1D4C92) : rgb(0x2F6FD0);
      // Pressed, the plate drops by 3 while the shadow stays, so the strip of shadow below it
      // shrinks from 6 px to 3.
      double dy = pressed ? 3 : 0;
      c.fillRoundRect(0, dy, w, h - 6, 26, lighter(base, 0.6));
      c.roundRectPath(5, 5 + dy, w - 10, h - 16, 22);
      c.fillPathVertical(0, h, lighter(base, 0.2), darker(base, 0.3));
    };
  m["video-icon.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    c.fillRoundRect(w * 0.06, h * 0.14, w * 0.66, h * 0.72, h * 0.14, {1, 1, 1});
    // The triangle's tip lies at 0.7 w, just inside the body that ends at 0.72 w, so the two white
    // shapes join into one camera.
    const double xy[] = {w * 0.7, h * 0.5, w * 0.95, h * 0.22, w * 0.95, h * 0.78};
    c.polygonPath(xy, 3);
    c.colour({1, 1, 1});
    cairo_fill(c.cr());
    const double play[] = {w * 0.3, h * 0.32, w * 0.3, h * 0.68, w * 0.52, h * 0.5};
    c.polygonPath(play, 3);
    c.colour(rgb(kRed));
    cairo_fill(c.cr());
  };
  m["icon_shop_watch_video.png"] = [](Canvas& c) {
    double s = std::min(W(c), H(c));
    // This icon is laid out from the top left corner in shares of the shorter side and is not
    // centred, so it fills the picture only if that is square. The shop, coin pile, friends and
    // quick play icons below work the same way.
    c.fillRoundRect(s * 0.1, s * 0.2, s * 0.62, s * 0.5, 8, rgb(kRed));
    const double xy[] = {s * 0.32, s * 0.32, s * 0.32, s * 0.58, s * 0.52, s * 0.45};
    c.polygonPath(xy, 3);
    c.colour({1, 1, 1});
    cairo_fill(c.cr());
    drawCoin(c, s * 0.72, s * 0.7, s * 0.2);
  };
  m["icon_shop_tavrin_shop.png"] = [](Canvas& c) {
    double s = std::min(W(c), H(c));
    c.fillRoundRect(s * 0.14, s * 0.36, s * 0.72, s * 0.5, 8, rgb(kOrange));
    // M_PI to 2 * M_PI is the upper half of the circle; centred on the bag's top edge, it forms
    // the handle.
    cairo_arc(c.cr(), s / 2, s * 0.36, s * 0.18, M_PI, 2 * M_PI);
    c.strokePath(darker(rgb(kOrange), 0.4), s * 0.06);
    c.outlinedText("%", s / 2, s * 0.61, s * 0.3, {1, 1, 1}, darker(rgb(kOrange), 0.5), 1.5);
  };
  for (int k = 1; k <= 3; ++k)
    m["n_icon_inapp_" + std::to_string(k) + ".png"] = [k](Canvas& c) {
      double s = std::min(W(c), H(c));
      const int coins = k == 1 ? 2 : (k == 2 ? 4 : 6);
      // Coins are drawn from the last to the first, so coin 0 ends up in front. The remainder
      // picks one of three columns, the integer division i / 3 picks the row, and odd coins are
      // raised a little: coin 4 lands at x = 0.5 s, y = 0.5 s.
      for (int i = coins - 1; i >= 0; --i) {
        double x = s * (0.3 + 0.4 * ((i % 3) / 2.0)), y = s * (0.7 - 0.2 * (i / 3) - 0.05 * (i % 2));
        drawCoin(c, x, y, s * 0.2);
      }
      if (k == 3) drawStar(c, s * 0.78, s * 0.2, s * 0.12, {1, 1, 1});
    };
  m["icon_cal.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    c.fillRoundRect(w * 0.08, h * 0.14, w * 0.84, h * 0.78, 12, {1, 1, 1});
    // The red header shares the page's left, right and top edges and its corner radius, so the two
    // must be changed together. The grey rings come last and straddle the top edge.
    c.roundRectPath(w * 0.08, h * 0.14, w * 0.84, h * 0.26, 12);
    c.colour(rgb(kRed));
    cairo_fill(c.cr());
    c.fillRoundRect(w * 0.26, h * 0.06, w * 0.08, h * 0.18, 3, rgb(0x555555));
    c.fillRoundRect(w * 0.66, h * 0.06, w * 0.08, h * 0.18, 3, rgb(0x555555));
  };
  m["icon_ch_to_friends.png"] = [](Canvas& c) {
    double s = std::min(W(c), H(c));
    for (int i = 0; i < 2; ++i) {
      // The bodies are wider than half the distance between the figures, so they overlap, and the
      // gold one, drawn second, stands in front.
      double x = s * (0.36 + 0.28 * i), y = s * 0.5;
      c.fillCircle(x, y - s * 0.12, s * 0.12, i ? rgb(kGold) : Rgb{1, 1, 1});
      c.ellipsePath(x, y + s * 0.16, s * 0.18, s * 0.12);
      c.colour(i ? rgb(kGold) : Rgb{1, 1, 1});
      cairo_fill(c.cr());
    }
    c.outlinedText("VS", s / 2, s * 0.86, s * 0.2, rgb(kRed), {1, 1, 1}, 1.5);
  };
  m["icon_quick_play.png"] = [](Canvas& c) {
    double s = std::min(W(c), H(c));
    drawBall(c, s * 0.56, s * 0.46, s * 0.24);
    for (int i = 0; i < 3; ++i) c.line(s * 0.1, s * (0.36 + 0.1 * i), s * 0.3, s * (0.36 + 0.1 * i), {1, 1, 1}, s * 0.05);
  };
  m["swipe.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    c.fillRoundRect(0, 0, w, h, h / 2, {0, 0, 0}, 0.45);
    c.outlinedText("SWIPE", w / 2, h / 2, h * 0.32, {1, 1, 1}, rgb(kInk), 1.5);
    for (int s = -1; s <= 1; s += 2) {
      // s mirrors the triangle: its tip is 0.44 w from the middle and its base 0.34 w, so both
      // arrows point outwards.
      const double xy[] = {w / 2 + s * w * 0.44, h / 2, w / 2 + s * w * 0.34, h * 0.3, w / 2 + s * w * 0.34, h * 0.7};
      c.polygonPath(xy, 3);
      c.colour(rgb(kGold));
      cairo_fill(c.cr());
    }
  };
  // A painter that draws nothing is not the same as an empty Painter: uiArt finds this name and
  // returns something that can be called.
  m["greedy_blank.png"] = [](Canvas&) {};  // a transparent placeholder
  m["start_main_honor.png"] = [](Canvas& c) {
    plate(c, rgb(kNavy), 0.9, 0.25);
    c.text("PRESENTED BY", W(c) / 2, H(c) * 0.32, H(c) * 0.16, {1, 1, 1});
    c.outlinedText("TAVRIN", W(c) / 2, H(c) * 0.64, H(c) * 0.3, rgb(kGold), rgb(kInk), 1.5);
  };
  m["sp_event_header.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    c.roundRectPath(0, 0, w, h, 30);
    c.fillPathVertical(0, h, rgb(0x8E2DC9), rgb(0x3E0E66), 0.95);
    c.roundRectPath(0, 0, w, h, 30);
    c.strokePath(rgb(kGold), 4);
    // Nine stars need eight equal steps between x = 30 and w - 30; at a width of 460 each step is
    // 50.
    for (int i = 0; i < 9; ++i) drawStar(c, 30 + i * (w - 60) / 8.0, h - 14, 6, rgb(kGold));
  };
  m["sp_event_footer.png"] = [](Canvas& c) {
    double w = W(c), h = H(c);
    c.roundRectPath(0, 0, w, h, 26);
    c.fillPathVertical(0, h, rgb(0x3E0E66), rgb(0x20063A), 0.95);
    c.roundRectPath(0, 0, w, h, 26);
    c.strokePath(rgb(kGold), 3);
  };
  m["n_tavrin_logo.png"] = [](Canvas& c) {
    // The menu puts the logo's centre 0.75 of its height below the top edge, level with the
    // coin button: the drawing keeps to the lower part, under the coin button.
    double w = W(c), h = H(c) * kLogoDrawnShare;
    // h is the height of the drawing and not of the picture. On a picture 100 px high the logo is
    // 70 high and moves down 30, so it ends at the bottom edge and the top stays clear.
    cairo_translate(c.cr(), 0, H(c) - h);
    c.fillEllipse(w / 2, h / 2, w * 0.48, h * 0.44, darker(rgb(kGold), 0.45));
    c.ellipsePath(w / 2, h / 2, w * 0.46, h * 0.4);
    c.fillPathVertical(0, h, rgb(0x2F6FD0), rgb(0x0E2450));
    // The bat and the ball come before the words so that the letters lie over them.
    drawBat(c, w * 0.16, h * 0.84, -1.0, h * 0.8, h * 0.12);
    drawBall(c, w * 0.86, h * 0.28, h * 0.1);
    c.outlinedText("TAVRIN", w / 2, h * 0.38, h * 0.3, lighter(rgb(kGold), 0.3), rgb(kInk), 3);
    c.outlinedText("CRICKET", w / 2, h * 0.66, h * 0.2, {1, 1, 1}, rgb(kInk), 2.5);
  };

  return m;
}

}  // namespace

// Looks a painter up by its exact name, including a folder such as "fb/". The table is built on
// the first call and kept for later ones. A name that is not in it gives an empty Painter and no
// error, so the caller has to test the result before using it.
Painter uiArt(const std::string& name) {
  static const std::map<std::string, Painter> painters = build();
  auto it = painters.find(name);
  return it == painters.end() ? Painter() : it->second;
}

}  // namespace assetgen
