// The people of the match: batsman, bowlers, keeper, umpire, cheerleaders, the no-ball
// replay's feet, the milestone portraits and the team swatches.
//
// Figures are drawn from a skeleton in two pieces, exactly as the match shows them: piece
// 1 is the kit (shirt, trousers, helmet or cap) in light greys, so that the team colour
// tint gives it its colour; piece 2 is everything else (skin, pads, gloves, bat, shoes),
// untinted. Each element belongs to one piece; while one piece is painted, the other
// piece's elements erase what they cover, so the two sprites stack correctly in either
// order.
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "art.h"
#include "game/assets/asset_names.h"

namespace assetgen {

namespace {

constexpr double kDeg = M_PI / 180.0;

struct Pt {
  double x, y;
};
Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt operator*(Pt a, double k) { return {a.x * k, a.y * k}; }
Pt lerp(Pt a, Pt b, double t) { return a + (b - a) * t; }
double len(Pt a) { return std::hypot(a.x, a.y); }
Pt dirOf(double angle) { return {std::cos(angle), std::sin(angle)}; }

// Elbow or knee between a and b for segments of lengths l1, l2, bent to the side `bend`
// (+1 or -1). When b is out of reach the joint sits on the straight line.
Pt joint(Pt a, Pt b, double l1, double l2, double bend) {
  Pt d = b - a;
  double dist = len(d);
  if (dist < 1e-6) return a + Pt{0, l1};
  if (dist >= l1 + l2) return a + d * (l1 / (l1 + l2));
  double x = (dist * dist + l1 * l1 - l2 * l2) / (2 * dist);
  double h = std::sqrt(std::max(0.0, l1 * l1 - x * x));
  Pt u = d * (1 / dist);
  Pt n{-u.y * bend, u.x * bend};
  return a + u * x + n * h;
}

// The kit's greys: tinted by the team colour they give its light and shaded tones.
const Rgb kKitLight = rgb(0xF2F2F2), kKitShade = rgb(0xC6C6C6), kKitDark = rgb(0x8C8C8C);
const Rgb kPad = rgb(0xF6F3EA), kPadLine = rgb(0xC9C2AE), kShoe = rgb(0xFAFAFA),
          kSole = rgb(0x8A8A8A), kGrill = rgb(0x2E2E2E), kHair = rgb(0x2A1C12);

enum Piece { Kit = 1, Rest = 2 };

// Paints one piece of a figure into a canvas.
class Pieces {
 public:
  Pieces(Canvas& c, int keep) : c_(c), keep_(keep) {}
  Canvas& canvas() { return c_; }
  void element(int piece, const std::function<void()>& draw) {
    cairo_t* cr = c_.cr();
    cairo_save(cr);
    if (piece != keep_) cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    draw();
    cairo_restore(cr);
  }
  void limb(int piece, Pt a, Pt b, double width, Rgb col) {
    element(piece, [&] { c_.line(a.x, a.y, b.x, b.y, col, width); });
  }
  // A limb with a darker edge, so overlapping limbs stay readable.
  void limbEdged(int piece, Pt a, Pt b, double width, Rgb col) {
    element(piece, [&] {
      c_.line(a.x, a.y, b.x, b.y, darker(col, 0.35), width + 2);
      c_.line(a.x, a.y, b.x, b.y, col, width);
    });
  }
  void disc(int piece, Pt p, double r, Rgb col) {
    element(piece, [&] { c_.fillCircle(p.x, p.y, r, col); });
  }

 private:
  Canvas& c_;
  int keep_;
};

// A face under a helmet: the shell and peak in the kit piece, the grill in the other.
// `grillHalfWidth` sets the grill's bars; the batsman's grill also has a centre bar.
void paintHelmetedHead(Pieces& pc, Pt head, Rgb skin, double grillHalfWidth, bool centreBar) {
  Canvas& c = pc.canvas();
  pc.element(Rest, [&] { c.fillCircle(head.x, head.y + 1, 10, skin); });
  pc.element(Kit, [&] {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_arc(cr, head.x, head.y, 12, M_PI * 1.02, M_PI * 1.98);
    cairo_close_path(cr);
    c.fillPathVertical(head.y - 12, head.y, kKitLight, kKitShade);
    c.fillRoundRect(head.x - 14, head.y - 2, 28, 4, 2, kKitDark);
  });
  pc.element(Rest, [&] {
    for (int i = 0; i < 3; ++i)
      c.line(head.x - grillHalfWidth, head.y + 4 + i * 3, head.x + grillHalfWidth, head.y + 4 + i * 3, kGrill, 1.2);
    if (centreBar) c.line(head.x, head.y + 2, head.x, head.y + 11, kGrill, 1.2);
  });
}

// ---- the batsman (seen from the bowler's end) ------------------------------------------

struct BatPose {
  double handX, handY;  // the hands on the handle, in frame pixels
  double batDeg;        // direction from the hands to the toe of the bat, y down
  double stepFront;     // screen-left foot moved by this much in x
  double stepBack;      // screen-right foot moved by this much in x
  double crouch;        // hips lowered by this much
  double lean;          // shoulders moved by this much in x
  double lift = 0;      // lifts the whole figure (the frames drawn lower by the match)
};

// Name part -> pose. Off-side strokes of a right-hander finish to the screen's left,
// leg-side strokes to its right; lofted strokes finish high.
const std::map<std::string, BatPose>& batPoses() {
  static const std::map<std::string, BatPose> poses = {
      // stance and its tap
      {"49", {70, 102, 112, 0, 0, 2, 0}},
      {"50", {72, 98, 122, 0, 0, 2, 0}},
      {"0", {71, 101, 108, 0, 0, 2, 0}},
      // the first stroke: pick-up and late cut (shared with the square cut)
      {"1_11", {98, 76, 300, -2, 0, 4, 2}},
      {"2_12", {62, 98, 165, -8, 0, 8, -6}},
      {"13", {62, 80, 205, -8, 0, 6, -6}},
      {"rev1", {98, 84, 40, 0, 4, 6, 4}},
      {"rev2", {64, 110, 175, -10, 0, 18, -8}},
      {"rev3", {58, 96, 200, -12, 0, 16, -10}},
      // defensive and leaving frames
      {"3", {80, 98, 104, -8, 0, 6, -4}},
      {"4", {78, 102, 100, -12, 0, 8, -6}},
      {"5", {86, 94, 96, 0, 6, 2, 2}},
      {"6", {86, 90, 92, 0, 8, 2, 3}},
      {"7", {96, 70, 285, -4, 0, 2, 2}},
      {"8", {98, 66, 280, -4, 0, 2, 3}},
      {"9", {80, 100, 120, -6, 0, 4, -2}},
      {"10", {76, 102, 150, -8, 0, 6, -4}},
      // backlift before the drives
      {"14", {100, 72, 300, -6, 0, 4, 2}},
      // cover drive
      {"15", {80, 94, 100, -12, 0, 8, -6}},
      {"16", {66, 80, 228, -14, 0, 8, -10}},
      // pull
      {"17", {96, 84, 330, 0, 6, 4, 2}},
      {"18", {108, 90, 8, 0, 8, 4, 6}},
      {"19", {110, 70, 320, 0, 8, 4, 8}},
      // extra cover and the high finish it shares with the leg-side swing
      {"20", {78, 98, 110, -10, 0, 6, -6}},
      {"21_39", {80, 60, 250, -10, 0, 4, -4}},
      {"24", {84, 96, 100, -8, 0, 6, -4}},
      {"25", {76, 80, 230, -10, 0, 6, -6}},
      // straight drive
      {"26", {86, 90, 95, -10, 0, 8, -2}},
      {"27", {84, 76, 242, -12, 0, 6, -2}},
      {"28", {88, 54, 276, -12, 0, 4, 0}},
      // hook
      {"29", {96, 78, 290, 0, 8, 2, 2}},
      {"30", {100, 86, 350, 0, 10, 4, 4}},
      {"31", {110, 84, 12, 0, 10, 4, 8}},
      {"32", {108, 60, 310, 0, 10, 2, 10}},
      // leg glance (shared with the square-on flick)
      {"33_51", {92, 90, 100, -6, 0, 6, 0}},
      {"34_52", {102, 102, 62, -6, 0, 8, 4}},
      {"35_53", {104, 94, 40, -6, 0, 8, 6}},
      // the leg-side swing of the left-hander's stroke
      {"36", {96, 80, 300, 0, 6, 4, 2}},
      {"37", {102, 88, 355, 0, 8, 4, 4}},
      {"38", {110, 80, 16, 0, 8, 4, 8}},
      // dancing down the pitch before the lofted strokes
      {"40", {96, 80, 290, -8, -4, 4, 0}},
      {"41", {102, 70, 280, -16, -8, 8, -2}},
      {"42", {104, 62, 270, -12, -6, 10, -4}},
      // lofted over cover, lofted straight and over midwicket
      {"43", {74, 92, 122, -14, 0, 8, -6}},
      {"48_44", {80, 56, 236, -14, 0, 4, -6}},
      {"45_47", {88, 94, 100, -12, 0, 8, -2}},
      {"46", {108, 62, 316, -10, 0, 4, 8}},
      // lofted leg-side looks
      {"h1", {92, 70, 292, -4, 4, 6, 2}},
      {"h2", {110, 80, 340, -4, 6, 4, 8}},
      {"h3", {112, 58, 302, -4, 6, 2, 10}},
  };
  return poses;
}

// The frames the match draws 8 units lower: the figure is lifted to keep the feet put.
bool drawnLower(const std::string& part) {
  for (int f = 41; f <= 48; ++f)
    if (assets::batsmanFramePart(f, false, false) == part) return true;
  return false;  // "h2" also serves frame 46, but far more often the frames drawn at the usual height
}

void paintBatsman(Canvas& c, const std::string& part, bool firstLook, int piece) {
  auto it = batPoses().find(part);
  if (it == batPoses().end()) return;
  BatPose p = it->second;
  // The poses are laid out on a 170-row frame; the frame has 30 more rows, half of them
  // above, so that raised bats stay inside it while the feet keep their place below the
  // centre.
  cairo_translate(c.cr(), 0, (c.height() - 170) / 2.0 + 1);
  Pieces pc(c, piece);
  // Feet on the line the match expects: 75 px below the centre, or 17 px higher for the
  // frames it places lower.
  const double base = 159 - (drawnLower(part) ? 17 : 0);
  const double cx = 90 + p.lean * 0.2;
  const Rgb skin = firstLook ? rgb(0xB77B4B) : rgb(0xD9A06A);
  const Rgb trim = firstLook ? rgb(0x1E6FD0) : rgb(0xD03A2A);  // gloves and pad straps

  // Poses are given for feet at row 159; the frames drawn lower move the whole body up.
  const double up = 159 - base;
  Pt footF{74 + p.stepFront, base}, footB{106 + p.stepBack, base};
  Pt hipF{cx - 9 + p.lean * 0.15, 104 - up + p.crouch}, hipB{cx + 9 + p.lean * 0.15, 104 - up + p.crouch};
  Pt kneeF = joint(hipF, footF, 28.5, 28.5, 1) + Pt{-2, 0};
  Pt kneeB = joint(hipB, footB, 28.5, 28.5, -1) + Pt{2, 0};
  Pt shoulderF{cx - 14 + p.lean, 66 - up + p.crouch * 0.6}, shoulderB{cx + 13 + p.lean, 67 - up + p.crouch * 0.6};
  Pt neck{(shoulderF.x + shoulderB.x) / 2, shoulderF.y - 4};
  Pt head{neck.x - 1, neck.y - 15};
  // Two hands on the handle, the top hand further from the blade.
  Pt batDir = dirOf(p.batDeg * kDeg);
  Pt handTop{p.handX, p.handY - up};
  Pt handLow = handTop + batDir * 7;
  // Keep the hands within the arms' reach.
  auto reach = [](Pt s, Pt h, double r) { Pt d = h - s; double l = len(d); return l > r ? s + d * (r / l) : h; };
  handTop = reach(shoulderB, handTop, 40);
  handLow = reach(shoulderF, handLow, 40);
  Pt elbowB = joint(shoulderB, handTop, 20, 21, 1);
  Pt elbowF = joint(shoulderF, handLow, 20, 21, -1);
  const bool batBehind = p.batDeg > 235 && p.batDeg < 335;

  auto leg = [&](Pt hip, Pt knee, Pt foot, bool front) {
    pc.limbEdged(Kit, hip, knee, 15, front ? kKitLight : kKitShade);
    // Pads from just above the knee to the ankle, with their straps.
    Pt top = lerp(hip, knee, 0.8), ankle = lerp(knee, foot, 0.86);
    pc.element(Rest, [&] {
      c.line(top.x, top.y, ankle.x, ankle.y, darker(kPad, 0.25), 17);
      c.line(top.x, top.y, ankle.x, ankle.y, kPad, 15);
      for (double t : {0.3, 0.65}) {
        Pt s = lerp(top, ankle, t);
        c.line(s.x - 7, s.y, s.x + 7, s.y, trim, 2);
      }
      c.line(lerp(top, ankle, 0.1).x, lerp(top, ankle, 0.1).y, lerp(top, ankle, 0.9).x,
             lerp(top, ankle, 0.9).y, kPadLine, 1.5);
    });
    pc.element(Rest, [&] {
      c.fillEllipse(foot.x + (front ? -4 : 4), foot.y - 3, 9, 5, kShoe);
      c.fillRect(foot.x + (front ? -13 : -5), foot.y - 1, 18, 3, kSole);
    });
  };
  auto bat = [&] {
    pc.element(Rest, [&] { drawBat(c, handTop.x, handTop.y, p.batDeg * kDeg, 64, 10); });
  };

  leg(hipB, kneeB, footB, false);
  leg(hipF, kneeF, footF, true);
  if (batBehind) bat();
  // Shirt: a rounded trunk from the shoulders to the hips.
  pc.element(Kit, [&] {
    const double xy[] = {shoulderF.x - 3, shoulderF.y, shoulderB.x + 3, shoulderB.y, hipB.x + 4, hipB.y + 2,
                         hipF.x - 4, hipF.y + 2};
    c.polygonPath(xy, 4);
    c.fillPathVertical(shoulderF.y, hipF.y, kKitLight, kKitShade);
    c.polygonPath(xy, 4);
    c.strokePath(kKitDark, 1.5);
    c.line(neck.x - 4, neck.y + 4, neck.x + 4, neck.y + 4, kKitDark, 3);
  });
  // Upper arms in sleeves, forearms and gloves.
  pc.limbEdged(Kit, shoulderB, elbowB, 10, kKitShade);
  pc.limbEdged(Kit, shoulderF, elbowF, 10, kKitLight);
  pc.limbEdged(Rest, elbowB, handTop, 8, skin);
  pc.limbEdged(Rest, elbowF, handLow, 8, skin);
  // Head: face, helmet shell (kit) and grill.
  paintHelmetedHead(pc, head, skin, 9, true);
  if (!batBehind) bat();
  pc.element(Rest, [&] {
    c.fillCircle(handTop.x, handTop.y, 5, kPad);
    c.fillCircle(handLow.x, handLow.y, 5, kPad);
    c.circlePath(handLow.x, handLow.y, 5);
    c.strokePath(trim, 1.5);
  });
}

// ---- bowlers (seen from behind, running away from the camera) ---------------------------

struct BowlPose {
  double stride;    // -1 .. 1: which leg is forward and how far
  double airborne;  // the figure lifted off the ground (jump into the delivery)
  double armDeg;    // bowling (right) arm from the shoulder, 0 = down, 180 = straight up
  double otherDeg;  // the other arm, same measure (mirrored side)
  double lean;      // trunk lean in x
  double dip;       // shoulders lowered (gather, follow-through)
};

BowlPose bowlPoseAt(int frame, int releaseFrame, int frames, bool fast) {
  BowlPose p{};
  const double runStrideLen = fast ? 1.0 : 0.6;
  if (frame < releaseFrame - 2) {
    // Running (or walking) in: legs and arms alternate.
    double phase = frame * (fast ? 1.0 : 0.8) * M_PI * 0.5;
    p.stride = std::sin(phase) * runStrideLen;
    p.armDeg = 30 + 35 * std::sin(phase + M_PI);
    p.otherDeg = 30 + 35 * std::sin(phase);
    p.airborne = fast ? std::abs(std::cos(phase)) * 4 : 0;
    p.lean = 0;
    p.dip = fast ? 2 : 0;
  } else if (frame == releaseFrame - 2) {
    // Gather: jump, front arm up.
    p.stride = 0.2;
    p.airborne = fast ? 12 : 4;
    p.armDeg = 40;
    p.otherDeg = 160;
    p.dip = 0;
  } else if (frame == releaseFrame - 1) {
    // Load: side-on, bowling arm swinging back and up.
    p.stride = 0.8;
    p.airborne = fast ? 4 : 0;
    p.armDeg = 110;
    p.otherDeg = 170;
    p.lean = -4;
  } else if (frame == releaseFrame) {
    // Release: arm straight up over the shoulder.
    p.stride = 1.0;
    p.armDeg = 175;
    p.otherDeg = 60;
    p.lean = -2;
    p.dip = 2;
  } else {
    // Follow-through: the arm comes across and down, the body bends and runs off.
    double t = std::min(1.0, (frame - releaseFrame) / std::max(1.0, frames - 1.0 - releaseFrame));
    p.stride = std::sin((frame - releaseFrame) * M_PI * 0.5) * 0.7;
    p.armDeg = 175 - 150 * t;
    p.otherDeg = 40 + 20 * (1 - t);
    p.lean = -8 * (1 - t) + 4 * t;
    p.dip = 10 * (1 - t) + 2;
  }
  return p;
}

void paintBowler(Canvas& c, bool fast, int bowlerIndex, int frame, int piece) {
  int frames = fast ? assets::kFastFrameCount : assets::spinFrameCount(bowlerIndex);
  // The delivery leaves the hand at the frame where the match switches to the delivery.
  static const int kFastRelease[] = {3, 6};
  static const int kSpinRelease[] = {8, 10, 12};
  int release = fast ? kFastRelease[bowlerIndex] : kSpinRelease[bowlerIndex];
  BowlPose p = bowlPoseAt(frame, release, frames, fast);
  Pieces pc(c, piece);
  const double W = c.width(), H = c.height();
  const double base = H - 8 - p.airborne;
  const double cx = W / 2 + p.lean * 0.5;
  const Rgb skins[] = {rgb(0x8D5524), rgb(0xC68642), rgb(0xE0AC69), rgb(0x6B4226), rgb(0xF1C27D)};
  const Rgb skin = skins[(fast ? 0 : 2) + bowlerIndex];

  // Legs: the forward foot is further away (higher on screen, smaller), the back foot kicks up.
  Pt hipL{cx - 15, base - 110 + p.dip}, hipR{cx + 15, base - 110 + p.dip};
  double s = p.stride;
  Pt footL{cx - 20, base - (s > 0 ? 26 * s : 0) + (s < 0 ? -22 * s * 0 : 0)};
  Pt footR{cx + 20, base - (s < 0 ? -26 * s : 0)};
  // The back foot shows its sole, lifted behind.
  bool leftBack = s < -0.3, rightBack = s > 0.3;
  if (leftBack) footL.y = base - 20 + 10 * (1 + s);
  if (rightBack) footR.y = base - 20 + 10 * (1 - s);
  // Seen from behind the knees hardly move sideways: they sit a little outside the line.
  Pt kneeL = lerp(hipL, footL, 0.5) + Pt{-4, 0};
  Pt kneeR = lerp(hipR, footR, 0.5) + Pt{4, 0};
  auto leg = [&](Pt hip, Pt knee, Pt foot, bool back) {
    pc.limbEdged(Kit, hip, knee, 26, kKitShade);
    pc.limbEdged(Kit, knee, foot + Pt{0, -10}, 22, kKitLight);
    pc.element(Rest, [&] {
      if (back) {
        c.fillRoundRect(foot.x - 11, foot.y - 16, 22, 20, 8, kSole);
        c.fillRoundRect(foot.x - 9, foot.y - 14, 18, 14, 6, rgb(0xB0B0B0));
      } else {
        c.fillEllipse(foot.x, foot.y - 5, 13, 8, kShoe);
        c.fillRect(foot.x - 12, foot.y - 1, 24, 3, kSole);
      }
    });
  };
  leg(hipL, kneeL, footL, leftBack);
  leg(hipR, kneeR, footR, rightBack);

  // Trunk (the back of the shirt) with a number.
  Pt shL{cx - 30 + p.lean, base - 186 + p.dip * 1.4}, shR{cx + 30 + p.lean, base - 186 + p.dip * 1.4};
  pc.element(Kit, [&] {
    const double xy[] = {shL.x, shL.y, shR.x, shR.y, hipR.x + 6, hipR.y + 6, hipL.x - 6, hipL.y + 6};
    c.polygonPath(xy, 4);
    c.fillPathVertical(shL.y, hipL.y, kKitLight, kKitShade);
    c.polygonPath(xy, 4);
    c.strokePath(kKitDark, 2);
    const char* numbers[] = {"7", "18", "10", "23", "4"};
    c.outlinedText(numbers[(fast ? 0 : 2) + bowlerIndex], (shL.x + shR.x) / 2, (shL.y + hipL.y) / 2 - 4, 30,
                   kKitDark, kKitShade, 1);
  });
  // Arms: angle measured from hanging down, towards the outside of each shoulder.
  auto arm = [&](Pt shoulder, double deg, double side, bool bowling) {
    double a = (90 + side * deg) * kDeg;  // screen angle: 0 hanging down, 90 out to the side
    Pt elbow = shoulder + dirOf(a) * 34;
    Pt hand = elbow + dirOf(a - side * 0.25 * (bowling ? 0.2 : 1.0)) * 32;
    pc.limbEdged(Kit, shoulder, elbow, 17, kKitLight);
    pc.limbEdged(Rest, elbow, hand, 13, skin);
    pc.disc(Rest, hand, 8, skin);
  };
  arm(shR, p.armDeg, -1, true);
  arm(shL, p.otherDeg, 1, false);
  // Head from behind: neck, hair, and a cap for the spinners.
  Pt head{(shL.x + shR.x) / 2, shL.y - 24};
  pc.element(Kit, [&] { c.fillRoundRect(head.x - 14, head.y + 14, 28, 10, 4, kKitDark); });
  pc.element(Rest, [&] {
    c.fillRoundRect(head.x - 8, head.y + 6, 16, 12, 6, skin);
    c.fillCircle(head.x - 19, head.y + 2, 5, skin);
    c.fillCircle(head.x + 19, head.y + 2, 5, skin);
    c.fillCircle(head.x, head.y, 19, kHair);
  });
  if (!fast) {
    pc.element(Kit, [&] {
      cairo_t* cr = c.cr();
      cairo_new_path(cr);
      cairo_arc(cr, head.x, head.y, 20, M_PI * 1.0, M_PI * 2.0);
      cairo_close_path(cr);
      c.fillPathVertical(head.y - 20, head.y, kKitLight, kKitShade);
      c.fillRoundRect(head.x - 21, head.y - 3, 42, 6, 3, kKitDark);
    });
  }
}

// ---- the keeper (facing the camera, behind the far stumps) ------------------------------

void paintKeeper(Canvas& c, int frame, int piece) {
  Pieces pc(c, piece);
  const double W = c.width(), H = c.height();
  const bool crouched = frame == 0;
  const double base = H - 6, cx = W / 2;
  const Rgb skin = rgb(0xC68642);
  double hipY = crouched ? base - 34 : base - 52;
  Pt hipL{cx - 10, hipY}, hipR{cx + 10, hipY};
  Pt footL{cx - 24, base}, footR{cx + 24, base};
  Pt kneeL = joint(hipL, footL, 26, 26, 1) + Pt{-4, 0};
  Pt kneeR = joint(hipR, footR, 26, 26, -1) + Pt{4, 0};
  for (auto [hip, knee, foot] : {std::tuple{hipL, kneeL, footL}, std::tuple{hipR, kneeR, footR}}) {
    pc.limbEdged(Kit, hip, knee, 13, kKitShade);
    pc.limbEdged(Rest, lerp(hip, knee, 0.7), lerp(knee, foot, 0.85), 13, kPad);
    pc.element(Rest, [&, f = foot] { c.fillEllipse(f.x, f.y - 3, 8, 4, kShoe); });
  }
  double shY = crouched ? hipY - 30 : hipY - 40;
  Pt shL{cx - 16, shY}, shR{cx + 16, shY};
  pc.element(Kit, [&] {
    const double xy[] = {shL.x, shL.y, shR.x, shR.y, hipR.x + 3, hipR.y, hipL.x - 3, hipL.y};
    c.polygonPath(xy, 4);
    c.fillPathVertical(shY, hipY, kKitLight, kKitShade);
    c.polygonPath(xy, 4);
    c.strokePath(kKitDark, 1.5);
  });
  // Gloves: low and forward when crouched, raised at the chest when standing.
  Pt gl = crouched ? Pt{cx - 12, hipY + 4} : Pt{cx - 14, shY + 4};
  Pt gr = crouched ? Pt{cx + 12, hipY + 4} : Pt{cx + 14, shY + 4};
  pc.limbEdged(Kit, shL, lerp(shL, gl, 0.5), 9, kKitLight);
  pc.limbEdged(Kit, shR, lerp(shR, gr, 0.5), 9, kKitLight);
  pc.limbEdged(Rest, lerp(shL, gl, 0.5), gl, 7, skin);
  pc.limbEdged(Rest, lerp(shR, gr, 0.5), gr, 7, skin);
  pc.element(Rest, [&] {
    c.fillRoundRect(gl.x - 9, gl.y - 8, 16, 16, 6, kPad);
    c.fillRoundRect(gr.x - 7, gr.y - 8, 16, 16, 6, kPad);
  });
  Pt head{cx, shY - 14};
  paintHelmetedHead(pc, head, skin, 8, false);
}

// ---- the umpire at the bowler's end (from behind) ---------------------------------------

void paintUmpire(Canvas& c) {
  const double W = c.width(), H = c.height(), cx = W / 2;
  const Rgb coat = rgb(0xF4F4F0), trousers = rgb(0x232833), skin = rgb(0xB77B4B);
  c.fillRoundRect(cx - 24, H - 78, 20, 70, 8, trousers);
  c.fillRoundRect(cx + 4, H - 78, 20, 70, 8, trousers);
  c.fillEllipse(cx - 14, H - 8, 13, 6, rgb(0x111111));
  c.fillEllipse(cx + 14, H - 8, 13, 6, rgb(0x111111));
  c.roundRectPath(cx - 34, H - 140, 68, 74, 14);
  c.fillPathVertical(H - 140, H - 66, coat, rgb(0xD0D0C8));
  c.line(cx - 34, H - 130, cx - 40, H - 84, coat, 14);
  c.line(cx + 34, H - 130, cx + 40, H - 84, coat, 14);
  c.fillCircle(cx - 41, H - 80, 6, skin);
  c.fillCircle(cx + 41, H - 80, 6, skin);
  c.fillRoundRect(cx - 6, H - 150, 12, 14, 4, skin);
  c.fillCircle(cx, H - 158, 14, rgb(0x3A2A1E));
  c.fillEllipse(cx, H - 162, 24, 6, coat);
  c.fillRoundRect(cx - 14, H - 176, 28, 14, 6, coat);
}

// ---- cheerleaders ---------------------------------------------------------------------

void paintCheerleader(Canvas& c, int place, int n) {
  const double W = c.width(), H = c.height(), cx = W / 2;
  const unsigned costumes[] = {0xE8317A, 0x2F6FD0, 0xF5B31E};
  const unsigned skins[] = {0xE0AC69, 0x8D5524, 0xC68642};
  Rgb dress = rgb(costumes[place]), skin = rgb(skins[place]);
  // Five dance frames: arms and one leg move through a routine.
  const double armL[] = {200, 240, 270, 240, 160};
  const double armR[] = {-20, -60, -90, -60, 20};
  const double kick[] = {0, 18, 0, -18, 0};
  const double hop[] = {0, 6, 10, 6, 0};
  int f = (n - 1) % 5;
  double base = H - 10 - hop[f];
  Pt hip{cx, base - 96};
  Pt footL{cx - 16 + (kick[f] < 0 ? kick[f] * 1.6 : 0), base - (kick[f] < 0 ? -kick[f] * 2.4 : 0)};
  Pt footR{cx + 16 + (kick[f] > 0 ? kick[f] * 1.6 : 0), base - (kick[f] > 0 ? kick[f] * 2.4 : 0)};
  c.line(hip.x - 8, hip.y, footL.x, footL.y, skin, 11);
  c.line(hip.x + 8, hip.y, footR.x, footR.y, skin, 11);
  c.fillEllipse(footL.x, footL.y, 9, 5, {1, 1, 1});
  c.fillEllipse(footR.x, footR.y, 9, 5, {1, 1, 1});
  // Skirt and top.
  const double skirt[] = {hip.x - 14, hip.y - 22, hip.x + 14, hip.y - 22, hip.x + 30, hip.y + 12, hip.x - 30, hip.y + 12};
  c.polygonPath(skirt, 4);
  c.fillPathVertical(hip.y - 22, hip.y + 12, lighter(dress, 0.2), darker(dress, 0.2));
  Pt shL{cx - 17, base - 170}, shR{cx + 17, base - 170};
  c.roundRectPath(cx - 18, base - 176, 36, 60, 10);
  c.fillPathVertical(base - 176, base - 116, lighter(dress, 0.3), dress);
  c.fillRect(cx - 18, base - 150, 36, 5, {1, 1, 1});
  for (int s = -1; s <= 1; s += 2) {
    Pt sh = s < 0 ? shL : shR;
    double a = (s < 0 ? armL[f] : armR[f]) * kDeg;
    Pt hand = sh + dirOf(a) * 46;
    c.line(sh.x, sh.y, hand.x, hand.y, skin, 9);
    // Pom-pom.
    for (int k = 0; k < 10; ++k) {
      double b = k * M_PI / 5;
      c.fillCircle(hand.x + std::cos(b) * 8, hand.y + std::sin(b) * 8, 7, lighter(dress, k % 2 ? 0.5 : 0.1));
    }
  }
  c.fillRoundRect(cx - 5, base - 188, 10, 14, 4, skin);
  c.fillCircle(cx, base - 200, 16, skin);
  c.fillEllipse(cx, base - 210, 18, 11, rgb(0x3A2214));
  c.fillCircle(cx + 14, base - 204, 8, rgb(0x3A2214));
  c.fillCircle(cx - 6, base - 200, 2, rgb(0x222222));
  c.fillCircle(cx + 6, base - 200, 2, rgb(0x222222));
  cairo_arc(c.cr(), cx, base - 196, 6, 0.3, M_PI - 0.3);
  c.strokePath(rgb(0xB03030), 2);
}

// ---- the no-ball replay's front foot ----------------------------------------------------

// The replay ground has its popping crease at x = 200 (left edge 192, right edge 208): the
// bowler runs to the right. OUT: the heel lands behind the line, a fair ball. NOT OUT: the
// whole foot lands beyond it, a no-ball.
void paintFoot(Canvas& c, bool notOut, int step, int piece) {
  Pieces pc(c, piece);
  const double groundY = 196;
  // Heel x when planted; the foot swings in from the left and above.
  const double plantedHeel = notOut ? 214 : 168;
  const double heel = plantedHeel - (2 - step) * 48;
  const double lift = (2 - step) * 38;
  const double tilt = (2 - step) * -0.18;
  cairo_t* cr = c.cr();
  // Shadow on the ground.
  pc.element(Rest, [&] { c.fillEllipse(heel + 50, groundY + 4, 60 - lift * 0.4, 8, {0, 0, 0}, 0.3); });
  cairo_save(cr);
  cairo_translate(cr, heel, groundY - lift);
  cairo_rotate(cr, tilt);
  // Trouser leg and sock (kit), then the shoe (the rest).
  pc.element(Kit, [&] {
    c.roundRectPath(-6, -210, 62, 176, 20);
    c.fillPathVertical(-210, -34, kKitLight, kKitShade);
    c.roundRectPath(-6, -210, 62, 176, 20);
    c.strokePath(kKitDark, 2);
    c.fillRoundRect(2, -50, 46, 24, 8, kKitShade);
  });
  pc.element(Rest, [&] {
    c.roundRectPath(-4, -40, 112, 38, 18);
    c.fillPathVertical(-40, -2, kShoe, rgb(0xDADADA));
    c.roundRectPath(-4, -40, 112, 38, 18);
    c.strokePath(rgb(0x777777), 2);
    c.fillRoundRect(-6, -8, 118, 10, 5, rgb(0x333333));
    for (int i = 0; i < 4; ++i) c.line(40 + i * 12, -36, 48 + i * 12, -26, rgb(0x2F6FD0), 3);
    for (int i = 0; i < 5; ++i) c.fillRect(4 + i * 22, 2, 6, 5, rgb(0x555555));
  });
  cairo_restore(cr);
}

// ---- milestone portraits and team swatches ----------------------------------------------

void paintPortrait(Canvas& c, int i) {
  const double W = c.width(), H = c.height(), cx = W / 2;
  const unsigned skins[] = {0xC68642, 0x8D5524, 0xE0AC69, 0x6B4226, 0xF1C27D};
  const unsigned helmets[] = {0x1B3A6B, 0x7D081A, 0x0A5311, 0x302C2D, 0xD07A10};
  Rgb skin = rgb(skins[i % 5]), helmet = rgb(helmets[i % 5]);
  c.roundRectPath(cx - 64, H * 0.7, 128, H * 0.4, 30);
  c.fillPathVertical(H * 0.7, H, rgb(0xF0F0F0), rgb(0xC8C8C8));
  c.fillRoundRect(cx - 14, H * 0.6, 28, 30, 8, skin);
  c.fillEllipse(cx, H * 0.47, 38, 44, skin);
  c.fillCircle(cx - 14, H * 0.46, 4, rgb(0x222222));
  c.fillCircle(cx + 14, H * 0.46, 4, rgb(0x222222));
  cairo_arc(c.cr(), cx, H * 0.55, 12, 0.3, M_PI - 0.3);
  c.strokePath(rgb(0x5A2A1A), 3);
  cairo_new_path(c.cr());
  cairo_arc(c.cr(), cx, H * 0.42, 44, M_PI * 1.0, M_PI * 2.0);
  cairo_close_path(c.cr());
  c.fillPathVertical(H * 0.18, H * 0.42, lighter(helmet, 0.3), helmet);
  c.fillRoundRect(cx - 50, H * 0.4, 100, 9, 4, darker(helmet, 0.3));
  for (int k = 0; k < 3; ++k) c.line(cx - 34, H * (0.56 + k * 0.05), cx + 34, H * (0.56 + k * 0.05), kGrill, 2.5);
  c.line(cx, H * 0.5, cx, H * 0.68, kGrill, 2.5);
  c.outlinedText(std::to_string(i + 1), cx + 40, H * 0.86, 24, {1, 1, 1}, rgb(palette::kNavy), 2);
}

void paintSwatch(Canvas& c, bool batsman, int piece) {
  const double W = c.width(), H = c.height();
  if (piece == 2) {
    // The swatch the team colour tints: a light shirt on a light ground.
    c.fillRoundRect(4, 4, W - 8, H - 8, 16, rgb(0xDADADA));
    const double shirt[] = {W * 0.3, H * 0.22, W * 0.42, H * 0.18, W * 0.58, H * 0.18, W * 0.7, H * 0.22,
                            W * 0.86, H * 0.38, W * 0.76, H * 0.48, W * 0.7, H * 0.42, W * 0.7, H * 0.84,
                            W * 0.3, H * 0.84, W * 0.3, H * 0.42, W * 0.24, H * 0.48, W * 0.14, H * 0.38};
    c.polygonPath(shirt, 12);
    c.fillPathVertical(H * 0.18, H * 0.84, rgb(0xFFFFFF), rgb(0xE6E6E6));
    c.polygonPath(shirt, 12);
    c.strokePath(rgb(0x9A9A9A), 2);
  } else {
    // Its frame: a gold border and the role's emblem.
    c.roundRectPath(3, 3, W - 6, H - 6, 16);
    c.strokePath(rgb(palette::kGold), 5);
    c.roundRectPath(3, 3, W - 6, H - 6, 16);
    c.strokePath(darker(rgb(palette::kGold), 0.5), 1.5);
    c.fillCircle(W - 22, H - 22, 16, rgb(palette::kNavy));
    if (batsman)
      drawBat(c, W - 32, H - 12, -M_PI / 4, 26, 6);
    else
      drawBall(c, W - 22, H - 22, 9);
  }
}

bool parseInts(const std::string& s, const char* format, int* a, int* b, int* d = nullptr) {
  int n = d ? std::sscanf(s.c_str(), format, a, b, d) : std::sscanf(s.c_str(), format, a, b);
  return n == (d ? 3 : 2);
}

}  // namespace

Painter figureArt(const std::string& name) {
  int a = 0, b = 0, d = 0;
  if (name.rfind("bat1_", 0) == 0 || name.rfind("bat2_", 0) == 0) {
    // "bat%d_<part>_<piece>.png"
    bool firstLook = name[3] == '1';
    size_t lastUnderscore = name.rfind('_');
    std::string part = name.substr(5, lastUnderscore - 5);
    int piece = name[lastUnderscore + 1] - '0';
    if (!batPoses().count(part)) return Painter();
    return [part, firstLook, piece](Canvas& c) { paintBatsman(c, part, firstLook, piece); };
  }
  if (parseInts(name, "fast_bowler%d_%d_%d.png", &a, &b, &d))
    return [a, b, d](Canvas& c) { paintBowler(c, true, a - 1, b, d); };
  if (parseInts(name, "slow_bowler%d_%d_%d.png", &a, &b, &d))
    return [a, b, d](Canvas& c) { paintBowler(c, false, a - 1, b, d); };
  if (parseInts(name, "keeper_%d_%d.png", &a, &b)) return [a, b](Canvas& c) { paintKeeper(c, a, b); };
  if (parseInts(name, "n_nbr_out_foot_%d_%d.png", &a, &b))
    return [a, b](Canvas& c) { paintFoot(c, false, a, b); };
  if (parseInts(name, "n_nbr_notout_foot_%d_%d.png", &a, &b))
    return [a, b](Canvas& c) { paintFoot(c, true, a, b); };
  if (std::sscanf(name.c_str(), "n_pic_%d.png", &a) == 1) return [a](Canvas& c) { paintPortrait(c, a); };
  if (std::sscanf(name.c_str(), "batsman_color_%d.png", &a) == 1)
    return [a](Canvas& c) { paintSwatch(c, true, a); };
  if (std::sscanf(name.c_str(), "bowler_color_%d.png", &a) == 1)
    return [a](Canvas& c) { paintSwatch(c, false, a); };
  if (name == "umpier.png") return paintUmpire;
  for (int place = 0; place < 3; ++place)
    for (int n = 1; n <= assets::kCheerleaderFrames; ++n)
      if (name == assets::cheerleaderFrame(place, n))
        return [place, n](Canvas& c) { paintCheerleader(c, place, n); };
  return Painter();
}

}  // namespace assetgen
