/*
 * Builds sprites, labels, data rows and buttons at design coordinates and hangs them on the screen
 * layer or menu passed in. The constructor works out one scale and one vertical offset from the
 * frame size, and at() applies them for the other builders. Pictures and texts pass through add(),
 * which shifts their z behind the menu, while buttons go straight into the menu. standardPanel()
 * also stores its edges in design units, so call it before reading panelTop() or panelBottom().
 */
#include "game/match/features/msg_layout.h"

#include <cmath>
#include <cstdio>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"

namespace msg {

namespace {
const char* const kLabelFont = "fonts/Modern Grotesk.ttf";
constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 960;
// Data rows: caption from the left of the panel, value box towards the right, coin beside it.
constexpr float kCaptionX = 75;
constexpr float kBoxX = 460;
constexpr float kCoinX = 576;
// The screen's menu stands at z 0; everything the screen draws lies behind it.
constexpr int kBehindMenu = -20;
}  // namespace

std::string intText(int v) { return std::to_string(v); }

// Two decimals, so 7.5 gives "7.50". snprintf cuts an extremely large value to 31 characters
// instead of overrunning buf.
std::string rateText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

Layout::Layout(GameManager& gm, engine::Layer* screen, engine::Menu* menu)
    : m_gm(gm), m_screen(screen), m_menu(menu) {
  m_w = gm.frameSize.width;
  m_h = gm.frameSize.height;
  m_s = m_w / kDesignWidth;
  // A 1280 x 2400 frame gives a scale of 2 and an offset of (2400 - 1920) / 2 = 240, so design
  // (320, 480) lands on (640, 1200), the frame's centre.
  m_oy = (m_h - kDesignHeight * m_s) * 0.5f;
}

// Relative z 4 becomes -16. Values must stay below 20, or the node would reach the menu's own z.
void Layout::add(engine::Node* node, int z) { m_screen->addChild(node, kBehindMenu + z); }

engine::Vec2 Layout::at(float x, float y) const { return engine::Vec2(x * m_s, m_oy + y * m_s); }

// With a parent, z is passed on without the shift that add() makes, and the position is still the
// frame point from at().
engine::Sprite* Layout::sprite(const std::string& name, float x, float y, int z, engine::Node* parent) {
  engine::Sprite* s = engine::Sprite::create(name);
  s->setPosition(at(x, y));
  if (parent)
    parent->addChild(s, z);
  else
    add(s, z);
  return s;
}

engine::Label* Layout::label(const std::string& text, float designSize, engine::Color3B colour,
                             float x, float y, int z, float wrapWidth, const char* font) {
  const engine::Size box = wrapWidth > 0 ? engine::Size(wrapWidth * m_s, 0) : engine::Size();
  engine::Label* l = engine::Label::create(text, font ? font : kLabelFont,
                                           m_gm.getScaledY(designSize), box,
                                           engine::TextHAlignment::Center);
  l->setColor(colour);
  l->setPosition(at(x, y));
  add(l, z);
  return l;
}

engine::Sprite* Layout::standardPanel(const std::string& title, float centreY, float heightScale,
                                      float umpireScale) {
  engine::Sprite* panel = sprite("n_bg_challenge.png", 320, centreY, 1);
  panel->setScaleY(heightScale);
  // Content height is in frame pixels, so dividing by the scale brings it back to design units. A
  // 1200 pixel panel at height scale 0.7 and frame scale 2 has a half height of 210, so centre 640
  // gives edges at 850 and 430.
  const float half = panel->getContentSize().height * heightScale * 0.5f / m_s;
  m_panelTop = centreY + half;
  m_panelBottom = centreY - half;
  // The umpire looks over the panel from behind the title tab.
  engine::Sprite* umpire = sprite("icon_umpire.png", 320, m_panelTop, 0);
  umpire->setScale(umpireScale);
  const float uh = umpire->getContentSize().height * umpireScale / m_s;
  // Placed again once its height is known: the centre sits a fifth of that height above the edge,
  // leaving the lower part hidden behind the panel.
  umpire->setPosition(at(320, m_panelTop + uh * 0.2f));
  engine::Sprite* tab = sprite("n_btn_tab.png", 320, m_panelTop, 2);
  m_gm.addTitleToNodeWithSize(tab, title, engine::Color3B::WHITE, m_gm.getScaledY(30));
  return panel;
}

void Layout::row(const ResultRow& r, float y) {
  engine::Label* caption =
      engine::Label::create(r.caption, kLabelFont, m_gm.getScaledX(24), engine::Size(),
                            engine::TextHAlignment::Left);
  // Anchoring at the left middle makes x the start of the text, so captions of different lengths
  // line up.
  caption->setAnchorPoint(engine::Vec2(0, 0.5f));
  caption->setPosition(at(kCaptionX, y));
  add(caption, 3);
  engine::Sprite* box = sprite("n_bg_score_data.png", kBoxX, y, 2);
  // Caption and value follow the pictures' scale, so long captions keep clear of the box.
  m_gm.addTitleToNodeYS(box, r.value, engine::Color3B::WHITE, m_gm.getScaledX(26),
                        box->getContentSize().height * 0.5f);
  if (r.coins) sprite("img_cric_coins_small.png", kCoinX, y, 3);
}

void Layout::rows(const std::vector<ResultRow>& list, float top, float bottom) {
  if (list.empty()) return;
  // A single row goes midway, since the step below would divide by zero.
  if (list.size() == 1) {
    row(list[0], (top + bottom) * 0.5f);
    return;
  }
  // Four rows from 555 to 285 get a step of 90: 555, 465, 375, 285.
  const float step = (top - bottom) / static_cast<float>(list.size() - 1);
  for (std::size_t i = 0; i < list.size(); ++i) row(list[i], top - step * static_cast<float>(i));
}

engine::MenuItem* Layout::button(const std::string& text, Callback callback, float x, float y) {
  engine::MenuItemImage* item =
      engine::MenuItemImage::create("n_btn_small.png", "n_btn_small_2.png", std::move(callback));
  item->setPosition(at(x, y));
  m_gm.addTitleToNode(item, text, engine::Color3B::WHITE);
  m_menu->addChild(item);
  return item;
}

void Layout::buttonPair(const std::string& left, Callback leftCb, const std::string& right,
                        Callback rightCb, float y, engine::MenuItem** leftItem,
                        engine::MenuItem** rightItem) {
  engine::MenuItem* l = button(left, std::move(leftCb), 160, y);
  engine::MenuItem* r = button(right, std::move(rightCb), 480, y);
  // A quarter and three quarters of the frame width, whatever its shape.
  l->setPositionX(m_w * 0.25f);
  r->setPositionX(m_w * 0.75f);
  if (leftItem) *leftItem = l;
  if (rightItem) *rightItem = r;
}

void Layout::backdrop(bool celebration) {
  for (const char* name : {"bg_alpha.png", "bg_celeb.png"}) {
    // Leaves the loop after the first picture, so "bg_celeb.png" has to stay last in the list.
    if (!celebration && std::string(name) == "bg_celeb.png") break;
    engine::Sprite* s = engine::Sprite::create(name);
    const float cover = m_gm.getScaleYFactorFromScaleX(s->getContentSize());
    // Enlarges to cover the frame but never shrinks below natural size. A factor that is not a
    // positive finite number leaves the scale alone.
    if (std::isfinite(cover) && cover > 0) s->setScale(std::max(1.0f, cover));
    s->setPosition(engine::Vec2(m_w * 0.5f, m_h * 0.5f));
    add(s, -1);
  }
}

engine::Sprite* Layout::card(float centreY) { return sprite("n_bg_ach_pruns.png", 320, centreY, 1); }

}  // namespace msg
