// PopupLayer: the reusable message box of the menus and the match. A background
// picture centred on the screen, a body text, and buttons in one row; pressing a
// button calls the owner's callback with the button, then the popup removes itself.
// The owner adds the popup with its own z-order and tag and keeps its screen quiet
// meanwhile (the popup has no touch or back-key handling of its own).
//
// Owns: its backgrounds, button menu and labels (retained; added as children when it
// enters the stage). Not its callback target. Depends on: the engine's layer, sprites,
// labels and menus; GameManager (titles).
#pragma once

#include <functional>
#include <string>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/ref.h"
#include "engine/sprite.h"

class PopupLayer : public engine::Layer {
 public:
  /// What a button press reports: the pressed button.
  using Callback = std::function<void(engine::Node* button)>;

  /// A new popup over `backgroundImage`. Autoreleased; null if it cannot be made.
  static PopupLayer* create(const std::string& backgroundImage);
  /// The game's one-button information popup: "bg_minipopup.png" titled "Information",
  /// `text` at getScaledY(26) inset 50 and 100, one "n_btn_small.png" button "OKAY" with tag
  /// 0 reporting to `callback` on `target`. Autoreleased; null if it cannot be made.
  static PopupLayer* createInformation(const std::string& text, engine::Ref* target,
                                       Callback callback);
  template <class T>
  static PopupLayer* createInformation(const std::string& text, T* target,
                                       void (T::*member)(engine::Node*)) {
    return createInformation(text, target,
                             [target, member](engine::Node* button) { (target->*member)(button); });
  }

  /// Releases what the popup retains.
  ~PopupLayer() override;
  /// Content size zero and an empty button menu at the origin.
  bool init() override;
  /// Lays the popup out for the window size (once), after the engine's entering step.
  void onEnter() override;
  /// Logs "popup on exit.", then the engine's exit.
  void onExit() override;

  /// Shows no title: callers pass one ("Information") and none is drawn.
  void setTitle(const std::string& title, float fontSize);
  /// The body text in "fonts/Modern Grotesk.ttf" at `fontSize`, centred and top-aligned,
  /// inset by `padding` on each side and `paddingTop` shorter than the background.
  void setContentText(const std::string& text, float fontSize, int padding, int paddingTop);
  /// Who is told which button was pressed; `target` is not retained (the owner outlives
  /// its popup).
  void setCallbackFunc(engine::Ref* target, Callback callback);
  template <class T>
  void setCallbackFunc(T* target, void (T::*member)(engine::Node*)) {
    setCallbackFunc(target, [target, member](engine::Node* button) { (target->*member)(button); });
  }
  /// Adds a button of the two pictures titled `title` in white, scale 0.7, with `tag`.
  /// Buttons line up in the order they are added.
  void addButton(const std::string& normalImage, const std::string& selectedImage,
                 const std::string& title, int tag);
  /// A button was pressed: the callback, then the popup leaves its parent.
  void buttonCallback(engine::Ref* sender);

  // ---- Members with getters and setters (a setter retains the new object) ----
  // A getter hands out the popup's own retained object (or null): valid while the popup
  // lives; a caller that keeps it longer retains it.

  engine::Menu* getMenuButton() const { return m_menuButton.get(); }
  void setMenuButton(engine::Menu* menu) { m_menuButton = menu; }
  engine::Sprite* getSpriteBackGround() const { return m_spriteBackGround.get(); }
  void setSpriteBackGround(engine::Sprite* sprite) { m_spriteBackGround = sprite; }
  /// The background used when the popup was given a content size: a sliced picture
  /// whose borders keep their size while it stretches to that size.
  engine::Sprite* getSprite9BackGround() const { return m_sprite9BackGround.get(); }
  void setSprite9BackGround(engine::Sprite* sprite) { m_sprite9BackGround = sprite; }
  engine::Label* getLabelTitle() const { return m_labelTitle.get(); }
  void setLabelTitle(engine::Label* label) { m_labelTitle = label; }
  engine::Label* getLabelContentText() const { return m_labelContentText.get(); }
  void setLabelContentText(engine::Label* label) { m_labelContentText = label; }

  /// The insets setContentText was given.
  int getPadding() const { return m_padding; }
  int getPaddingTop() const { return m_paddingTop; }
  /// Buttons added so far.
  int getButtonCount() const { return m_buttonCount; }

 private:
  bool initWithBackground(const std::string& backgroundImage);

  engine::RefPtr<engine::Menu> m_menuButton;
  engine::RefPtr<engine::Sprite> m_spriteBackGround;
  engine::RefPtr<engine::Sprite> m_sprite9BackGround;
  engine::RefPtr<engine::Label> m_labelTitle;
  engine::RefPtr<engine::Label> m_labelContentText;
  int m_padding = 0;
  int m_paddingTop = 0;
  int m_buttonCount = 0;
  engine::Ref* m_callbackTarget = nullptr;  // not owned
  Callback m_callback;
  bool m_laidOut = false;
};
