// The standard look of the message screens: the pieces every screen over the match is built
// from (standard panel with its umpire and title tab, data rows, buttons, the celebration
// backdrop, message texts, the result card) and the design grid they are placed on.
//
// The screens are laid out on the 640 x 960 design. Pictures scale with the frame width
// (the content scale), so a design point (x, y) maps to (x * s, oy + y * s) with s = frame
// width / 640 and the design box centred vertically in taller frames (oy > 0). Text sizes
// follow getScaledY as everywhere in the game.
//
// Owns nothing: a Layout is a short-lived builder that adds what it makes to the screen layer
// and menu it was given; every node it returns is autoreleased and already that screen's (or
// `parent`'s) descendant: not owned by the caller, valid while the screen lives.
// Depends on the engine's sprites, labels and menus, GameManager (titles) and
// match/features/match_results.h (the row type).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/types.h"
#include "game/match/features/match_results.h"

namespace engine {
class Layer;
class Menu;
class MenuItem;
class Node;
class Sprite;
class Label;
class Ref;
}  // namespace engine
class GameManager;

namespace msg {

/// Builds the parts of one message screen on its screen layer and menu.
class Layout {
 public:
  using Callback = std::function<void(engine::Ref*)>;

  /// `screen` and `menu` are not retained: both must outlive the Layout (kept on the stack of
  /// the screen's builder). `menu` is added to `screen` by the caller.
  Layout(GameManager& gm, engine::Layer* screen, engine::Menu* menu);

  /// Design point -> frame point.
  engine::Vec2 at(float x, float y) const;
  /// Picture scale (frame width / 640).
  float scale() const { return m_s; }
  /// The frame size in pixels.
  float frameWidth() const { return m_w; }
  float frameHeight() const { return m_h; }

  /// Adds `node` to the screen behind the menu, at relative z-order `z`.
  void add(engine::Node* node, int z);
  /// A picture at design point (x, y) on `parent` (the screen layer when null).
  engine::Sprite* sprite(const std::string& name, float x, float y, int z = 0,
                         engine::Node* parent = nullptr);
  /// A label at design point (x, y); `wrapWidth` (design points, 0 = none) wraps it.
  engine::Label* label(const std::string& text, float designSize, engine::Color3B colour,
                       float x, float y, int z = 2, float wrapWidth = 0,
                       const char* font = nullptr);

  /// The standard panel centred at design y `centreY` (vertical scale `heightScale`), the
  /// umpire above its top edge and the title tab on the edge. Returns the panel; its top
  /// and bottom design y are kept in panelTop() / panelBottom().
  engine::Sprite* standardPanel(const std::string& title, float centreY = 470,
                                float heightScale = 1.0f, float umpireScale = 1.0f);
  /// Design y of the last standard panel's edges (0 before the first).
  float panelTop() const { return m_panelTop; }
  float panelBottom() const { return m_panelBottom; }

  /// Data rows stacked evenly from design y `top` to `bottom` (row centres).
  void rows(const std::vector<ResultRow>& rows, float top, float bottom);
  /// One data row at design y.
  void row(const ResultRow& row, float y);

  /// A standard button at design point (x, y) calling `callback`, added to the menu.
  engine::MenuItem* button(const std::string& text, Callback callback, float x, float y);
  /// A pair of buttons at a quarter and three quarters of the frame width; `leftItem` and
  /// `rightItem`, when given, receive them (items of the menu, not owned).
  void buttonPair(const std::string& left, Callback leftCb, const std::string& right,
                  Callback rightCb, float y, engine::MenuItem** leftItem = nullptr,
                  engine::MenuItem** rightItem = nullptr);
  /// The full-screen "bg_alpha.png" and "bg_celeb.png" (only the first when !celebration).
  void backdrop(bool celebration);
  /// The result card "n_bg_ach_pruns.png" centred at design y (z 1).
  engine::Sprite* card(float centreY = 500);

  /// The screen layer and menu given at construction; not owned.
  engine::Layer* screen() const { return m_screen; }
  engine::Menu* menu() const { return m_menu; }

 private:
  GameManager& m_gm;
  engine::Layer* m_screen;  // not owned (the match layer's child once added)
  engine::Menu* m_menu;     // not owned (the screen's child once added)
  float m_w, m_h, m_s, m_oy;
  float m_panelTop = 0, m_panelBottom = 0;
};

/// "%d" / "%.2f" helpers for rows.
std::string intText(int v);
std::string rateText(float v);

}  // namespace msg
