// The popup: background, body text and a row of buttons laid out on entering the
// stage; a press calls the owner back with the button and closes the popup.
#include "engine/layer.h"
#include "engine/sprite_sliced.h"
#include "engine/texture.h"
#include "game/menus/screen_fixture.h"
#include "game/menus/main_menu_layer.h"
#include "game/menus/out_of_energy.h"
#include "game/menus/popup_layer.h"

using testsupport::ScreenTest;

namespace {

// Puts an empty owner layer on the scene; a popup lays itself out when it is added to that layer.
// Positions are checked against the middle of the 640x960 stage, (320, 480).
class PopupTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    owner = engine::Layer::create();
    scene->addChild(owner.get());
  }
  void TearDown() override {
    // As a member, the layer would otherwise be held until the fixture is destroyed, which comes
    // after the base class has torn down.
    owner = nullptr;
    ScreenTest::TearDown();
  }

  // Returns the popup before it is on the stage, so a test can still set its size or callback; the
  // layout is done on entering. Button i has tag i and the title "B" plus i, which lets tests
  // check order and identity.
  PopupLayer* makePopup(int buttons) {
    PopupLayer* popup = PopupLayer::create("bg_minipopup.png");
    popup->setTitle("Information", 26);
    popup->setContentText("Exit the game?", 26, 50, 100);
    for (int i = 0; i < buttons; ++i)
      popup->addButton("n_btn_small.png", "n_btn_small_2.png", "B" + std::to_string(i), i);
    return popup;
  }
  // Reads the size from the picture itself, so the expected positions follow the artwork instead
  // of fixed numbers.
  static engine::Size pictureSize() {
    engine::Sprite* picture = engine::Sprite::create("bg_minipopup.png");
    return picture->getTexture()->getContentSize();
  }

  engine::RefPtr<engine::Layer> owner;
};

// With n buttons the box width is cut into n + 1 slots and button i stands i + 1 slots from the
// left edge, so three sit at a quarter, a half and three quarters. The row lies a quarter of the
// box height below the middle.
TEST_F(PopupTest, ButtonsShareTheBoxWidthInTheOrderTheyWereAdded) {
  const engine::Size box = pictureSize();
  ASSERT_GT(box.width, 0);
  for (int n = 0; n <= 3; ++n) {
    SCOPED_TRACE(n);
    owner->removeAllChildren();
    PopupLayer* popup = makePopup(n);
    owner->addChild(popup, OutOfEnergy::kInvitePopupZ, MainMenuLayer::kExitPopupTag);
    const auto buttons = childrenOf<engine::MenuItem>(popup->getMenuButton());
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(n));
    const float slot = box.width / static_cast<float>(n + 1);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(buttons[i]->getTag(), i);
      EXPECT_NEAR(buttons[i]->getPositionX(), 320 - box.width / 2 + (i + 1) * slot, 1e-3);
      EXPECT_NEAR(buttons[i]->getPositionY(), 480 - box.height / 4, 1e-3);
      EXPECT_FLOAT_EQ(buttons[i]->getScale(), 0.7f);
      const auto titles = childrenOf<engine::Label>(buttons[i]);
      ASSERT_EQ(titles.size(), 2u);  // shadow, then the white title
      EXPECT_EQ(titles[1]->getString(), "B" + std::to_string(i));
      EXPECT_EQ(titles[1]->getColor(), engine::Color3B::WHITE);
    }
  }
  // One button is centred, two sit at a third and two thirds.
  owner->removeAllChildren();
  PopupLayer* two = makePopup(2);
  owner->addChild(two);
  const auto buttons = childrenOf<engine::MenuItem>(two->getMenuButton());
  // A third from the left edge, measured from the centre: -1/2 + 1/3 = -1/6 of the width; the
  // second button mirrors it.
  EXPECT_NEAR(buttons[0]->getPositionX(), 320 - box.width / 6, 1e-3);
  EXPECT_NEAR(buttons[1]->getPositionX(), 320 + box.width / 6, 1e-3);
}

// With no content size given, the box is the picture's own size. makePopup() does set a title, yet
// neither a title label nor its text may appear.
TEST_F(PopupTest, BackgroundAndBodyTextAreCentredInTheBoxAndNoTitleIsShown) {
  const engine::Size box = pictureSize();
  PopupLayer* popup = makePopup(1);
  owner->addChild(popup);
  engine::Sprite* background = popup->getSpriteBackGround();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->getParent(), popup);
  EXPECT_EQ(background->getPosition(), engine::Vec2(320, 480));
  // Both backgrounds exist, but only the one in use gets a parent.
  EXPECT_EQ(popup->getSprite9BackGround()->getParent(), nullptr);
  engine::Label* text = popup->getLabelContentText();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getParent(), popup);
  EXPECT_EQ(text->getString(), "Exit the game?");
  // 0.45 * 960 = 432, so the text area sits 48 below the middle of the stage; it is 100 smaller
  // than the box in both directions.
  EXPECT_EQ(text->getPosition(), engine::Vec2(320, 0.45f * 960));
  EXPECT_EQ(text->getDimensions(), engine::Size(box.width - 100, box.height - 100));
  EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::Center);
  EXPECT_EQ(text->getVerticalAlignment(), engine::TextVAlignment::Top);
  EXPECT_EQ(popup->getLabelTitle(), nullptr);
  EXPECT_EQ(labelWithText(popup, "Information"), nullptr);
}

TEST_F(PopupTest, AGivenContentSizeStretchesTheOtherBackgroundToIt) {
  PopupLayer* popup = makePopup(2);
  // Has to come before addChild(), since entering the stage picks the background and places the
  // buttons by this size.
  popup->setContentSize(engine::Size(500, 300));
  owner->addChild(popup);
  engine::Sprite* stretched = popup->getSprite9BackGround();
  EXPECT_EQ(stretched->getParent(), popup);
  EXPECT_EQ(popup->getSpriteBackGround()->getParent(), nullptr);
  EXPECT_NE(dynamic_cast<engine::SlicedSprite*>(stretched), nullptr);
  EXPECT_EQ(stretched->getPosition(), engine::Vec2(320, 480));
  const engine::Rect bounds = stretched->getBoundingBox();
  EXPECT_NEAR(bounds.size.width, 500, 1e-3);
  EXPECT_NEAR(bounds.size.height, 300, 1e-3);
  const auto buttons = childrenOf<engine::MenuItem>(popup->getMenuButton());
  // The box's left edge is at 320 - 250 = 70 and a slot is 500 / 3, so the first button stands
  // near 236.7; its height is 480 - 300 / 4 = 405.
  EXPECT_NEAR(buttons[0]->getPositionX(), 320 - 250 + 500 / 3.0f, 1e-3);
  EXPECT_NEAR(buttons[0]->getPositionY(), 480 - 75, 1e-3);
  EXPECT_EQ(popup->getLabelContentText()->getDimensions(), engine::Size(400, 200));
}

// The owner's callback runs first and the popup closes after it, whatever the button's tag. In the
// last case the owner has already removed the popup inside the callback, and the closing that
// follows must cope with that.
TEST_F(PopupTest, APressCallsTheOwnerWithTheButtonThenClosesThePopup) {
  const struct {
    const char* what;
    int pressed;
    bool ownerRemovesItFirst;
  } cases[] = {{"first button", 0, false},
               {"second button, tag ignored by the owner", 1, false},
               {"owner removes the popup itself", 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PopupLayer* popup = makePopup(2);
    // -1 survives if the callback never runs, and -2 marks a call with a null button; neither can
    // match a real tag. The tag is read inside the callback, because the button may be gone once
    // the tap returns.
    int seenTag = -1;
    engine::Node* seenButton = nullptr;
    popup->setCallbackFunc(owner.get(), [&, popup](engine::Node* button) {
      seenTag = button ? button->getTag() : -2;
      seenButton = button;
      if (c.ownerRemovesItFirst) popup->removeFromParent();
    });
    owner->addChild(popup, OutOfEnergy::kInvitePopupZ, OutOfEnergy::kInvitePopupTag);
    step(1.0f / 60);
    const auto buttons = childrenOf<engine::MenuItem>(popup->getMenuButton());
    ASSERT_EQ(buttons.size(), 2u);
    // Makes sure the exit line looked for below comes from this press and not from an earlier
    // case.
    logLines.clear();
    tap(buttons[c.pressed]);  // through the engine's touch dispatch
    EXPECT_EQ(seenTag, c.pressed);
    EXPECT_NE(seenButton, nullptr);
    EXPECT_EQ(owner->getChildByTag(OutOfEnergy::kInvitePopupTag), nullptr);
    EXPECT_TRUE(logged("popup on exit."));
    step(1.0f / 60);
  }
}

// A tap in the middle of the box hits no button, so nothing calls back and nothing closes the
// popup; it stays until the owner removes it by its tag.
TEST_F(PopupTest, WithoutButtonsOnlyTheOwnerCanRemoveIt) {
  PopupLayer* popup = makePopup(0);
  owner->addChild(popup, OutOfEnergy::kInvitePopupZ, MainMenuLayer::kExitPopupTag);
  step(1.0f / 60);
  tapAt(engine::Vec2(320, 480));
  step(1.0f / 60);
  EXPECT_EQ(owner->getChildByTag(MainMenuLayer::kExitPopupTag), popup);
  EXPECT_EQ(popup->getButtonCount(), 0);
  owner->removeChildByTag(MainMenuLayer::kExitPopupTag);
  EXPECT_EQ(owner->getChildByTag(MainMenuLayer::kExitPopupTag), nullptr);
}

TEST_F(PopupTest, SettersRetainAndReleaseTheirObjects) {
  PopupLayer* popup = makePopup(0);
  // This popup is never added to a parent, so this reference is what holds it during the test.
  engine::RefPtr<PopupLayer> keep(popup);
  engine::Label* label = engine::Label::create("x", "fonts/Modern Grotesk.ttf", 10);
  // Only the differences are checked, so the count that create() starts with does not matter. The
  // label joins no parent either, which leaves the setter as the cause of each change: one more
  // when set, one less when replaced by null.
  const unsigned before = label->getReferenceCount();
  popup->setLabelTitle(label);
  EXPECT_EQ(label->getReferenceCount(), before + 1);
  popup->setLabelTitle(nullptr);
  EXPECT_EQ(label->getReferenceCount(), before);
}

}  // namespace
