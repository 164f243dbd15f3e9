/*
 * Gathers a background, a text and buttons first, and places them in the first onEnter, when the
 * box size is settled. Content and buttons therefore belong before the popup enters the stage,
 * since the layout runs once. A press on a button goes through buttonCallback, which tells the
 * owner which button it was and then takes the popup down.
 */
#include "game/menus/popup_layer.h"

#include <new>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/sprite_sliced.h"
#include "game/manager/game_manager.h"

namespace {
constexpr const char* kFont = "fonts/Modern Grotesk.ttf";
}

PopupLayer* PopupLayer::create(const std::string& backgroundImage) {
  auto* popup = new (std::nothrow) PopupLayer();
  if (!popup) return nullptr;
  if (!popup->initWithBackground(backgroundImage)) {
    // Plain delete is right here, as the popup has not been autoreleased yet.
    delete popup;
    return nullptr;
  }
  popup->autorelease();
  return popup;
}

PopupLayer* PopupLayer::createInformation(const std::string& text, engine::Ref* target,
                                          Callback callback) {
  PopupLayer* popup = create("bg_minipopup.png");
  if (!popup) return nullptr;
  GameManager* g = GameManager::sharedGameManager();
  popup->setTitle("Information", g->getScaledY(26));
  popup->setContentText(text, g->getScaledY(26), 50, 100);
  popup->addButton("n_btn_small.png", "n_btn_small.png", "OKAY", 0);
  popup->setCallbackFunc(target, std::move(callback));
  return popup;
}

bool PopupLayer::initWithBackground(const std::string& backgroundImage) {
  if (!init()) return false;
  // Both backgrounds are made from the same image, and onEnter adds one of them: the plain sprite
  // when no content size was set, the sliced one stretched to the size otherwise.
  setSpriteBackGround(engine::Sprite::create(backgroundImage));
  setSprite9BackGround(engine::SlicedSprite::create(backgroundImage));
  return true;
}

PopupLayer::~PopupLayer() = default;

bool PopupLayer::init() {
  if (!engine::Layer::init()) return false;
  // The zero size is the mark onEnter reads as "no size chosen".
  setContentSize(engine::Size());
  engine::Menu* menu = engine::Menu::create();
  if (!menu) return false;
  menu->setPosition(0, 0);
  setMenuButton(menu);
  return true;
}

void PopupLayer::setTitle(const std::string&, float) {}

void PopupLayer::setContentText(const std::string& text, float fontSize, int padding,
                                int paddingTop) {
  // Created without dimensions, because the box that limits the text is not known until onEnter;
  // the paddings are kept for that step.
  setLabelContentText(engine::Label::create(text, kFont, fontSize, engine::Size(),
                                            engine::TextHAlignment::Center,
                                            engine::TextVAlignment::Top));
  m_padding = padding;
  m_paddingTop = paddingTop;
}

void PopupLayer::setCallbackFunc(engine::Ref* target, Callback callback) {
  m_callbackTarget = target;
  m_callback = std::move(callback);
}

void PopupLayer::addButton(const std::string& normalImage, const std::string& selectedImage,
                           const std::string& title, int tag) {
  engine::MenuItemImage* item = engine::MenuItemImage::create(
      normalImage, selectedImage, [this](engine::Ref* sender) { buttonCallback(sender); });
  item->setTag(tag);
  const engine::Size win = engine::Director::shared().getWinSize();
  // A provisional place at the window's centre; onEnter spreads the buttons across the box. One
  // added after that stays at the centre.
  item->setPosition(win.width / 2, win.height / 2);
  GameManager::sharedGameManager()->addTitleToNode(item, title, engine::Color3B::WHITE);
  item->setScale(0.7f);
  m_menuButton->addChild(item);
  ++m_buttonCount;
}

void PopupLayer::buttonCallback(engine::Ref* sender) {
  // The owner's callback may drop its last hold on the popup (removing it itself).
  engine::RefPtr<PopupLayer> keep(this);
  // The sender is passed on as a node so the owner can tell the buttons apart by tag. Without both
  // a target and a function, the press just closes the popup.
  if (m_callbackTarget && m_callback) m_callback(dynamic_cast<engine::Node*>(sender));
  removeFromParent();
}

void PopupLayer::onEnter() {
  engine::Layer::onEnter();
  // Laid out once: entering the stage again keeps the layout it has.
  if (m_laidOut) return;
  m_laidOut = true;
  const engine::Size win = engine::Director::shared().getWinSize();
  const float w = win.width;
  const float h = win.height;

  // Stays zero-sized if there is no background to measure, and everything below is placed relative
  // to it.
  engine::Size box;
  const engine::Size own = getContentSize();
  if (own.width == 0 && own.height == 0) {
    if (m_spriteBackGround) {
      m_spriteBackGround->setPosition(w / 2, h / 2);
      addChild(m_spriteBackGround.get(), 0, 0);
      if (engine::Texture2D* texture = m_spriteBackGround->getTexture())
        box = texture->getContentSize();
      else
        box = m_spriteBackGround->getContentSize();
    }
  } else if (m_sprite9BackGround) {
    m_sprite9BackGround->setContentSize(own);
    m_sprite9BackGround->setPosition(w / 2, h / 2);
    addChild(m_sprite9BackGround.get(), 0, 0);
    box = own;
  }

  addChild(m_menuButton.get());
  const std::vector<engine::Node*> buttons = m_menuButton->getChildren();
  // One slot more than there are buttons leaves equal margins at both ends and avoids dividing by
  // zero when there are none. A 600 wide box with two buttons has slots of 200, so they sit 200
  // and 400 from its left edge; a single button lands in the middle.
  const float slot = box.width / static_cast<float>(buttons.size() + 1);
  // Children are kept in z-order then arrival; all buttons share z 0, so this is the
  // order they were added in.
  int i = 1;
  for (engine::Node* button : buttons) {
    button->setPosition(w / 2 - box.width / 2 + static_cast<float>(i) * slot, h / 2 - box.height / 4);
    ++i;
  }

  if (m_labelTitle) {
    m_labelTitle->setPosition(w / 2, h / 2 + box.height / 2 - 35);
    addChild(m_labelTitle.get());
  }
  if (m_labelContentText) {
    m_labelContentText->setPosition(w / 2, 0.45f * h);
    // The side padding counts twice, the top padding once: a 600 by 400 box with paddings 50 and
    // 100 leaves 500 by 300 for the text.
    m_labelContentText->setDimensions(
        engine::Size(box.width - 2.0f * static_cast<float>(m_padding),
                     box.height - static_cast<float>(m_paddingTop)));
    m_labelContentText->setHorizontalAlignment(engine::TextHAlignment::Center);
    addChild(m_labelContentText.get());
  }
}

void PopupLayer::onExit() {
  engine::log("popup on exit.");
  engine::Layer::onExit();
}
