// Menus: buttons (menu items) and the layer that owns them and routes touches to
// them. The item under the finger highlights; lifting the finger on it fires its
// callback; sliding to another item moves the highlight, sliding off drops it.
//
// Owns: a Menu owns its items (as children); an item owns its pictures (as children).
// Depends on: layer.h (touch handling), sprite.h, sprite_frame_cache.h, texture_cache.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/sprite.h"

namespace engine {

/// A touchable node with a callback. Its touch area is its content box. Items pass their
/// colour and opacity down to their pictures and labels (cascading is on).
class MenuItem : public Node {
 public:
  /// Called with the item itself as the sender.
  using Callback = std::function<void(Ref* sender)>;

  /// An item with no picture (give it a content size) calling `callback`. Autoreleased.
  static MenuItem* create(Callback callback = nullptr);
  using Node::init;  // the plain second phase stays callable
  bool init(Callback callback = nullptr);

  /// Replaces the callback (null: none).
  void setCallback(Callback callback) { m_callback = std::move(callback); }
  /// Fires the callback when the item is enabled (the menu calls this on a release inside).
  virtual void activate();
  /// The finger is on the item: highlight.
  virtual void selected();
  /// The finger left (or lifted): normal look again.
  virtual void unselected();
  bool isSelected() const { return m_selected; }
  /// A disabled item shows its disabled look and ignores touches.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return m_enabled; }
  /// The touch area in the parent's space (the bounding box).
  Rect rect() const { return getBoundingBox(); }

 protected:
  Callback m_callback;
  bool m_selected = false;
  bool m_enabled = true;
};

/// An item drawn with a node per state: normal, selected (falls back to normal) and
/// disabled (falls back to normal). Its content size is the normal node's.
class MenuItemSprite : public MenuItem {
 public:
  /// An item from `normal`, `selected`, `disabled` (any may be null except normal; each
  /// becomes a child, placed at the item's origin). Autoreleased; null without `normal`.
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                Callback callback = nullptr);
  static MenuItemSprite* create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
  }
  using MenuItem::init;  // the plain second phase stays callable
  bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

  /// Replaces the node of a state (the old one is removed). Not owned by the caller after.
  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  /// The nodes of each state, or null. Owned by the item (children).
  Node* getNormalImage() const { return m_normal; }
  Node* getSelectedImage() const { return m_selectedImage; }
  Node* getDisabledImage() const { return m_disabled; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  /// A state's node removed as a child is forgotten (the state falls back to normal).
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

 protected:
  void replaceImage(Node*& slot, Node* image);
  void updateLook();

  Node* m_normal = nullptr;         // children of this item, not separately owned
  Node* m_selectedImage = nullptr;
  Node* m_disabled = nullptr;
};

/// An item from picture files (or sprite-frame names). Each name is tried as a picture
/// file first and then as a cached sprite-frame name; an empty name means "none". A name
/// that is neither gives an empty picture (logged once).
class MenuItemImage : public MenuItemSprite {
 public:
  /// Normal and selected pictures. Autoreleased (never null).
  static MenuItemImage* create(const std::string& normal, const std::string& selected,
                               Callback callback = nullptr);
  /// Normal, selected and disabled pictures. Autoreleased (never null).
  static MenuItemImage* create(const std::string& normal, const std::string& selected,
                               const std::string& disabled, Callback callback = nullptr);
  /// The same from cached sprite frames only. Autoreleased (never null).
  static MenuItemImage* createWithSpriteFrameNames(const std::string& normal,
                                                   const std::string& selected,
                                                   const std::string& disabled = "",
                                                   Callback callback = nullptr);
  using MenuItemSprite::init;  // the plain second phase stays callable
  bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
            Callback callback, bool framesOnly);

  /// Replaces the picture of a state with the file or frame `name`.
  void setNormalImage(const std::string& name);
  void setSelectedImage(const std::string& name);
  void setDisabledImage(const std::string& name);
  using MenuItemSprite::setDisabledImage;
  using MenuItemSprite::setNormalImage;
  using MenuItemSprite::setSelectedImage;

  /// The picture for `name` as this item reads names: a file, else a cached frame.
  /// Autoreleased; null for an empty name.
  static Sprite* pictureFor(const std::string& name, bool framesOnly = false);
};

/// An item cycling through two or more state items. A tap moves to the next state (wrapping)
/// and then fires the callback; the sender is the toggle, its index already advanced.
class MenuItemToggle : public MenuItem {
 public:
  /// A toggle of `items` (each retained as a child; nulls skipped), starting at index 0.
  /// Autoreleased.
  static MenuItemToggle* createWithCallback(Callback callback, const std::vector<MenuItem*>& items);
  template <class... Items>
  static MenuItemToggle* createWithCallback(Callback callback, MenuItem* first, Items*... rest) {
    return createWithCallback(std::move(callback), std::vector<MenuItem*>{first, rest...});
  }
  using MenuItem::init;  // the plain second phase stays callable
  bool init(Callback callback, const std::vector<MenuItem*>& items);

  /// Appends a state.
  void addSubItem(MenuItem* item);
  /// The state items in order. Owned by the toggle.
  const std::vector<MenuItem*>& getSubItems() const { return m_items; }
  /// Shows state `index` (out of range is ignored); the callback does not fire.
  void setSelectedIndex(unsigned int index);
  unsigned int getSelectedIndex() const { return m_index; }
  /// The item of the current state, or null when there are none. Owned by the toggle.
  MenuItem* getSelectedItem() const;

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  /// A state item removed as a child leaves the cycle (the index stays in range).
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

 private:
  std::vector<MenuItem*> m_items;  // children, not separately owned
  unsigned int m_index = 0;
};

/// The layer holding menu items. It claims a touch that lands on an enabled, visible item
/// (and swallows it); touches elsewhere pass through to the listeners behind.
/// Placed at the origin, as big as the design resolution; items keep their own positions.
class Menu : public Layer {
 public:
  /// A menu of `items` (each added as a child, nulls skipped). Autoreleased.
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  static Menu* create() { return createWithArray({}); }
  template <class... Items>
  static Menu* create(MenuItem* first, Items*... rest) {
    return createWithArray(std::vector<MenuItem*>{first, rest...});
  }
  bool init(const std::vector<MenuItem*>& items);
  bool init() override { return init(std::vector<MenuItem*>{}); }

  /// A disabled menu claims no touches (items keep their own enabled flags).
  void setEnabled(bool enabled);
  bool isEnabled() const { return m_enabled; }

  /// Stacks the items top to bottom, centred on the menu's origin, `padding` points apart.
  void alignItemsVertically(float padding = 5);
  /// Lines the items up left to right, centred on the menu's origin, `padding` apart.
  void alignItemsHorizontally(float padding = 5);

  /// The item being pressed, or null. Owned by the menu.
  MenuItem* getSelectedItem() const { return m_selected; }

  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;
  /// Removing the pressed item (alone or with the others) ends its press.
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void onExit() override;

 private:
  /// The enabled, visible item under the world point, front-most first; null if none.
  MenuItem* itemAt(Vec2 worldPoint) const;
  bool isShownOnScreen() const;

  bool m_enabled = true;
  MenuItem* m_selected = nullptr;  // a child; cleared when it is removed
  int m_touchId = -1;              // the touch being tracked, or -1
};

}  // namespace engine
