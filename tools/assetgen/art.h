// The painters of the stand-in art, grouped by subject. Each module answers the names it
// draws with a Painter for a canvas of the catalogue's size, or an empty Painter.
#pragma once

#include <string>

#include "catalogue.h"

namespace assetgen {

/// A labelled plate, for names that have no art of their own.
Painter placeholder(const std::string& label);

Painter uiArt(const std::string& name);       // buttons, panels, plates, icons
Painter flagArt(const std::string& name);     // the sides' flags
Painter figureArt(const std::string& name);   // players, umpire, keeper, feet, cheerleaders
Painter sceneArt(const std::string& name);    // ground, pitch, stumps, ball, backgrounds
Painter effectArt(const std::string& name);   // text animations, confetti, lights, bubble

// Shared palette of the menus.
namespace palette {
constexpr unsigned kNavy = 0x17356B;
constexpr unsigned kBlue = 0x2F6FD0;
constexpr unsigned kSky = 0x6FB6F5;
constexpr unsigned kGold = 0xF5B31E;
constexpr unsigned kOrange = 0xF07A1A;
constexpr unsigned kGreen = 0x2E9E44;
constexpr unsigned kRed = 0xD23A2E;
constexpr unsigned kCream = 0xF7EED8;
constexpr unsigned kInk = 0x10203A;
}  // namespace palette

// Small drawings several modules use.
void drawCoin(Canvas& c, double cx, double cy, double r);
void drawBat(Canvas& c, double x0, double y0, double angle, double length, double width);
void drawBall(Canvas& c, double cx, double cy, double r);
void drawStumps(Canvas& c, double cx, double baseY, double height, double width, Rgb colour,
                bool broken);
void drawEnergyBolt(Canvas& c, double cx, double cy, double size, Rgb colour);
void drawTick(Canvas& c, double cx, double cy, double size, Rgb colour, double width);
void drawCross(Canvas& c, double cx, double cy, double size, Rgb colour, double width);
void drawStar(Canvas& c, double cx, double cy, double r, Rgb colour);
/// A round badge with a rim: the look of the small round buttons.
void drawRoundButton(Canvas& c, Rgb base, bool pressed);

}  // namespace assetgen
