/*
 * Turns touches on a menu layer into item callbacks. The menu follows one touch at a time,
 * highlights the enabled item under it, and activates that item if the finger lifts while still on
 * it. Items carry the callback and the enabled and selected flags; the sprite items show one of up
 * to three child pictures to match, and the toggle steps through child items, showing one.
 * Pictures, toggle entries and the highlighted item are remembered as plain pointers beside the
 * child list, so the removal overrides must drop them too.
 */
#include "engine/menu.h"

#include <algorithm>

#include "engine/director.h"
#include "engine_internal/image_support.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace engine {

// --- MenuItem ------------------------------------------------------------------------

MenuItem* MenuItem::create(Callback callback) {
  return createAutoreleased<MenuItem>(std::move(callback));
}

bool MenuItem::init(Callback callback) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  // With both cascades on, tinting or fading the item also reaches the pictures added as its
  // children.
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  m_callback = std::move(callback);
  return true;
}

void MenuItem::activate() {
  if (!m_enabled || !m_callback) return;
  RefPtr<MenuItem> keep = this;  // the callback may remove the item from its menu
  Callback callback = m_callback;  // ...or replace the callback while it runs
  callback(this);
}

// The base only records the state; subclasses override these to change what is shown, and call the
// base first so the flag is current.
void MenuItem::selected() { m_selected = true; }
void MenuItem::unselected() { m_selected = false; }
void MenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

// --- MenuItemSprite ------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
  return createAutoreleased<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
  if (!normal || !MenuItem::init(std::move(callback))) return false;
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

// The slot is a reference to one of the three picture members, so one routine serves them all. A
// null image just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
  if (image == slot) return;
  if (image && image->getParent()) return;  // already placed elsewhere: refuse, as addChild does
  // This reaches the override below, which nulls the slot as well; the child pointer was passed by
  // value, so the node is still removed.
  if (slot) removeChild(slot, true);
  slot = image;
  if (image) {
    // Corner anchor at the origin: all pictures share the item's lower-left corner, whatever their
    // sizes.
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(Vec2(0, 0));
    addChild(image);
  }
  updateLook();
}

void MenuItemSprite::setNormalImage(Node* image) {
  // Null is ignored because the normal picture is the fallback for the other two states.
  if (!image) return;
  replaceImage(m_normal, image);
  // The item takes the normal picture's size, and Menu::itemAt() tests against it, so a larger
  // selected picture does not widen the touch area.
  setContentSize(m_normal->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(m_selectedImage, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(m_disabled, image); }

void MenuItemSprite::updateLook() {
  // A state without its own picture falls back to the normal one: a disabled item with no disabled
  // picture shows normal, even while its selected flag is set.
  Node* shown = m_normal;
  if (!m_enabled && m_disabled) shown = m_disabled;
  else if (m_enabled && m_selected && m_selectedImage) shown = m_selectedImage;
  for (Node* image : {m_normal, m_selectedImage, m_disabled})
    if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateLook();
}
void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateLook();
}
void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateLook();
}

void MenuItemSprite::removeChild(Node* child, bool cleanup) {
  // The slot is cleared before the base drops the child, so updateLook() never touches a node that
  // may be gone. Removing the selected picture while it shows brings the normal one back.
  for (Node** slot : {&m_normal, &m_selectedImage, &m_disabled})
    if (child && *slot == child) *slot = nullptr;
  MenuItem::removeChild(child, cleanup);
  updateLook();
}

void MenuItemSprite::removeAllChildrenWithCleanup(bool cleanup) {
  m_normal = m_selectedImage = m_disabled = nullptr;
  MenuItem::removeAllChildrenWithCleanup(cleanup);
}

// --- MenuItemImage -------------------------------------------------------------------

Sprite* MenuItemImage::pictureFor(const std::string& name, bool framesOnly) {
  if (name.empty()) return nullptr;
  // Unless only frames are wanted, a file on disk wins over a sprite frame of the same name.
  if (!framesOnly && render_support::fileExists(render_support::resolveAssetPath(name)))
    return Sprite::create(name);
  if (SpriteFrameCache::shared().hasSpriteFrame(name)) return Sprite::createWithSpriteFrameName(name);
  if (framesOnly) return Sprite::createWithSpriteFrameName(name);  // logs the missing frame
  return Sprite::create(name);  // logs the missing file
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
  return createAutoreleased<MenuItemImage>(normal, selected, std::string(), std::move(callback),
                                           false);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
  return createAutoreleased<MenuItemImage>(normal, selected, disabled, std::move(callback), false);
}

MenuItemImage* MenuItemImage::createWithSpriteFrameNames(const std::string& normal,
                                                         const std::string& selected,
                                                         const std::string& disabled,
                                                         Callback callback) {
  return createAutoreleased<MenuItemImage>(normal, selected, disabled, std::move(callback), true);
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected,
                         const std::string& disabled, Callback callback, bool framesOnly) {
  Node* normalPicture = pictureFor(normal, framesOnly);
  // MenuItemSprite::init() fails without a normal picture; the other two may stay null.
  if (!normalPicture) normalPicture = Sprite::create();  // no name: an empty picture
  return MenuItemSprite::init(normalPicture, pictureFor(selected, framesOnly),
                              pictureFor(disabled, framesOnly), std::move(callback));
}

void MenuItemImage::setNormalImage(const std::string& name) {
  // An empty name leaves the normal picture as it is, whereas in the two setters below it removes
  // the picture.
  if (Sprite* picture = pictureFor(name)) MenuItemSprite::setNormalImage(picture);
}
void MenuItemImage::setSelectedImage(const std::string& name) {
  MenuItemSprite::setSelectedImage(pictureFor(name));
}
void MenuItemImage::setDisabledImage(const std::string& name) {
  MenuItemSprite::setDisabledImage(pictureFor(name));
}

// --- MenuItemToggle ------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback,
                                                   const std::vector<MenuItem*>& items) {
  return createAutoreleased<MenuItemToggle>(std::move(callback), items);
}

bool MenuItemToggle::init(Callback callback, const std::vector<MenuItem*>& items) {
  if (!MenuItem::init(std::move(callback))) return false;
  for (MenuItem* item : items) addSubItem(item);
  setSelectedIndex(0);
  return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
  // An item that already has a parent is skipped, which also keeps the same item from being listed
  // twice.
  if (!item || item->getParent()) return;
  item->setAnchorPoint(Vec2(0, 0));
  item->setPosition(Vec2(0, 0));
  // The toggle's enabled state overrides whatever the item had before.
  item->setEnabled(m_enabled);
  addChild(item);
  m_items.push_back(item);
  // Reapplies the current index so that the newcomer is hidden unless it is the current one: a
  // third item added at index 0 stays invisible.
  setSelectedIndex(m_index);
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
  // Also covers an empty toggle, for which every index is out of range.
  if (index >= m_items.size()) return;
  m_index = index;
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    m_items[i]->setVisible(i == index);
    // The highlight moves with the index: the item left behind is unselected, and the new one is
    // selected below if the toggle itself is.
    if (i != index && m_items[i]->isSelected()) m_items[i]->unselected();
  }
  if (m_selected) m_items[index]->selected();
  // The touch area follows the item now shown.
  setContentSize(m_items[index]->getContentSize());
}

MenuItem* MenuItemToggle::getSelectedItem() const {
  return m_index < m_items.size() ? m_items[m_index] : nullptr;
}

void MenuItemToggle::activate() {
  if (!m_enabled) return;
  // Steps on before the callback runs, so the callback reads the new choice; with three items the
  // index goes 0, 1, 2, 0. This happens even when no callback is set. The sub-items' own callbacks
  // are not run.
  if (!m_items.empty()) setSelectedIndex((m_index + 1) % m_items.size());
  MenuItem::activate();
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
  MenuItem::unselected();
  if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  // Hidden items are updated too, so they are already right when their turn comes.
  for (MenuItem* item : m_items) item->setEnabled(enabled);
}

void MenuItemToggle::removeChild(Node* child, bool cleanup) {
  auto it = std::find(m_items.begin(), m_items.end(), child);
  if (it != m_items.end()) {
    // Keeps the same item current when an earlier one goes: with A, B, C at index 2, removing A
    // gives index 1, still C. Removing C itself leaves index 2 past the end of two items, so it
    // wraps to 0.
    if (static_cast<std::size_t>(it - m_items.begin()) < m_index) --m_index;
    m_items.erase(it);
    if (m_index >= m_items.size()) m_index = 0;
  }
  MenuItem::removeChild(child, cleanup);
  setSelectedIndex(m_index);
}

void MenuItemToggle::removeAllChildrenWithCleanup(bool cleanup) {
  m_items.clear();
  m_index = 0;
  MenuItem::removeAllChildrenWithCleanup(cleanup);
}

// --- Menu ----------------------------------------------------------------------------

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  return createAutoreleased<Menu>(items);
}

bool Menu::init(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  for (MenuItem* item : items)
    if (item) addChild(item);
  // A touch that lands on an item is kept from whatever lies behind the menu; one that misses is
  // not claimed and passes on.
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

void Menu::setEnabled(bool enabled) {
  m_enabled = enabled;
  // The touch id is kept, so the finger is still followed to its end; if the menu is enabled again
  // meanwhile, a move can highlight an item once more.
  if (!enabled && m_selected) {
    m_selected->unselected();
    m_selected = nullptr;
  }
}

bool Menu::isShownOnScreen() const {
  // Each node's flag covers only itself, so the ancestors are checked as well: a visible menu
  // under a hidden parent must not claim touches.
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
  const std::vector<Node*>& children = getChildren();
  // Searched from the last child back, so where items overlap the later one wins. Children that
  // are not menu items are passed over.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    // Testing in the item's own space lets the unscaled content size serve for moved, scaled or
    // rotated items.
    Vec2 local = item->convertToNodeSpace(worldPoint);
    Size size = item->getContentSize();
    if (Rect(0, 0, size.width, size.height).containsPoint(local)) return item;
  }
  return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
  // An id of 0 or more means a touch is already being followed, so a second finger is refused
  // until that one ends.
  if (!m_enabled || m_touchId >= 0 || !isShownOnScreen()) return false;
  MenuItem* item = itemAt(touch->getLocation());
  if (!item) return false;
  m_selected = item;
  m_touchId = touch->getId();
  item->selected();
  return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
  if (touch->getId() != m_touchId) return;
  // Sliding off clears the highlight and sliding onto another item picks that one, so the release
  // activates the item last under the finger, not necessarily the first one touched.
  MenuItem* item = m_enabled ? itemAt(touch->getLocation()) : nullptr;
  if (item == m_selected) return;
  if (m_selected) m_selected->unselected();
  m_selected = item;
  if (item) item->selected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
  if (touch->getId() != m_touchId) return;
  // All touch state is reset before the callback can run, so it finds the menu idle. The local
  // reference keeps the item alive, and no member is read after activate().
  m_touchId = -1;
  RefPtr<MenuItem> item = m_selected;
  m_selected = nullptr;
  if (!item) return;
  item->unselected();
  // The finger must still be on it (a move that ended off the item already cleared it).
  if (m_enabled && itemAt(touch->getLocation()) == item.get()) item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
  if (touch->getId() != m_touchId) return;
  m_touchId = -1;
  if (m_selected) m_selected->unselected();
  m_selected = nullptr;
}

void Menu::removeChild(Node* child, bool cleanup) {
  // Otherwise the next move or end of the touch would use a removed item.
  if (child == m_selected) m_selected = nullptr;
  Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
  if (m_selected) m_selected->unselected();
  m_selected = nullptr;
  Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::onExit() {
  if (m_selected) m_selected->unselected();
  m_selected = nullptr;
  // The end of the touch may not arrive once the menu has left the stage; a stale id would make
  // onTouchBegan() refuse every later touch.
  m_touchId = -1;
  Layer::onExit();
}

void Menu::alignItemsVertically(float padding) {
  const std::vector<Node*>& children = getChildren();
  // Starting at minus one padding cancels the extra one the loop adds. Heights 40 and 20 with
  // padding 10 total 70, so y starts at 35 and the centres land at 15 and -25, spanning 35 to -35
  // around the menu's origin. This relies on the centre anchor set by MenuItem::init().
  float height = -padding;
  for (Node* child : children) height += child->getContentSize().height * child->getScaleY() + padding;
  float y = height / 2;
  for (Node* child : children) {
    const float h = child->getContentSize().height * child->getScaleY();
    child->setPosition(Vec2(0, y - h / 2));
    y -= h + padding;
  }
}

void Menu::alignItemsHorizontally(float padding) {
  const std::vector<Node*>& children = getChildren();
  // Same scheme from left to right: widths 30 and 50 with padding 20 total 100, so x starts at -50
  // and the centres land at -35 and 25.
  float width = -padding;
  for (Node* child : children) width += child->getContentSize().width * child->getScaleX() + padding;
  float x = -width / 2;
  for (Node* child : children) {
    const float w = child->getContentSize().width * child->getScaleX();
    child->setPosition(Vec2(x + w / 2, 0));
    x += w + padding;
  }
}

}  // namespace engine
