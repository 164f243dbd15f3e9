/*
 * Checks how menus turn touches into highlighted items and callbacks, what they let through to the
 * layers behind, and how items cope with losing their pictures, their neighbours or their menu.
 * Tests write small one-colour pictures, so a single pixel tells which state an item is showing.
 * Touches are given to a stage and the result is looked at after the next step; tests that read
 * pixels use frame() instead. Several tests step once before removing things, so that the
 * autorelease pool no longer keeps them alive.
 */
#include "engine/menu.h"

#include <gtest/gtest.h>

#include "engine/layer.h"
#include "engine/sprite_frame_cache.h"
#include "render_test_support.h"

namespace {

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemImage;
using engine::MenuItemSprite;
using engine::MenuItemToggle;
using engine::Ref;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

// A layer behind the menu that records the touches reaching it.
struct Backdrop : engine::Layer {
  int began = 0;
  bool init() override {
    if (!Layer::init()) return false;
    // Without this the layer would receive no touches and its count would prove nothing.
    setTouchEnabled(true);
    return true;
  }
  bool onTouchBegan(engine::Touch*, engine::Event*) override {
    ++began;
    // Claims the touch, as an ordinary layer behind a menu might.
    return true;
  }
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the files are written again, so that no picture cached by an earlier test is
    // used in their place.
    rtest::clearCaches();
    m_red = rtest::writeSolidPng("button.png", 20, 10, {255, 0, 0, 255});
    m_blue = rtest::writeSolidPng("button_2.png", 20, 10, {0, 0, 255, 255});
    m_grey = rtest::writeSolidPng("button_off.png", 20, 10, {90, 90, 90, 255});
  }
  void TearDown() override { rtest::clearCaches(); }

  // An item 20 x 10 centred at `at`, counting its callbacks.
  MenuItemImage* button(Vec2 at, int* calls) {
    // Only the pointer is captured, so the counter must outlive any tap on the item.
    MenuItemImage* item = MenuItemImage::create(m_red, m_blue, m_grey, [calls](Ref*) { ++*calls; });
    item->setPosition(at);
    return item;
  }

  // Paths of the normal, pressed and disabled pictures, in that order.
  std::string m_red, m_blue, m_grey;
};

TEST_F(MenuTest, ReleaseInsideFiresOnceAndTheItemHighlightsWhilePressed) {
  rtest::Stage stage(100, 100);
  int calls = 0;
  MenuItemImage* item = button(Vec2(50, 50), &calls);
  Menu* menu = Menu::create(item);
  stage.scene()->addChild(menu);

  stage.touchDown(52, 51);
  stage.frame();
  EXPECT_TRUE(item->isSelected());
  EXPECT_EQ(menu->getSelectedItem(), item);
  EXPECT_EQ(stage.at(50, 50), engine::Color4B(0, 0, 255, 255));  // the pressed picture
  EXPECT_EQ(calls, 0);  // nothing fires on the way down

  stage.touchUp(53, 52);
  stage.frame();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(item->isSelected());
  EXPECT_EQ(stage.at(50, 50), engine::Color4B(255, 0, 0, 255));
}

TEST_F(MenuTest, TouchPathsDecideWhetherTheCallbackFires) {
  // One touch event. `x` and `y` are stage positions, used by every kind including cancel.
  struct Step {
    char kind;  // 'd' down, 'm' move, 'u' up, 'c' cancel
    float x, y;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int calls;
  };
  // The item covers x 40..60 and y 45..55, so (40, 45) is its very corner and still counts as
  // inside. A tap needs both ends: a press that begins outside never fires, and a release is
  // judged by its own position even when no move came before it.
  const Case cases[] = {
      {"tap", {{'d', 50, 50}, {'u', 50, 50}}, 1},
      {"tap on the edge", {{'d', 40, 45}, {'u', 40, 45}}, 1},
      {"slide off and release outside", {{'d', 50, 50}, {'m', 80, 80}, {'u', 80, 80}}, 0},
      {"slide off and back", {{'d', 50, 50}, {'m', 80, 80}, {'m', 51, 51}, {'u', 51, 51}}, 1},
      {"release outside without a move", {{'d', 50, 50}, {'u', 90, 90}}, 0},
      {"down outside, up inside", {{'d', 90, 90}, {'u', 50, 50}}, 0},
      {"cancelled", {{'d', 50, 50}, {'c', 50, 50}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new stage for each case, so that no pressed state or leftover menu reaches the next one.
    rtest::Stage stage(100, 100);
    int calls = 0;
    MenuItemImage* item = button(Vec2(50, 50), &calls);
    stage.scene()->addChild(Menu::create(item));
    for (const Step& s : c.steps) {
      if (s.kind == 'd') stage.touchDown(s.x, s.y);
      if (s.kind == 'm') stage.touchMove(s.x, s.y);
      if (s.kind == 'u') stage.touchUp(s.x, s.y);
      if (s.kind == 'c') stage.touchCancel(s.x, s.y);
      // Stepped after every event, not once at the end, so the check below sees the state right
      // after that move.
      stage.step();
      if (s.kind == 'm') {
        // While the finger slides, the highlight follows whether it is over the item. This holds
        // because the cases with moves all began on it.
        EXPECT_EQ(item->isSelected(), item->rect().containsPoint(Vec2(s.x, s.y)));
      }
    }
    EXPECT_EQ(calls, c.calls);
    // However the touch ended, nothing may stay highlighted.
    EXPECT_FALSE(item->isSelected());
  }
}

TEST_F(MenuTest, SlidingOntoAnotherItemMovesTheHighlight) {
  rtest::Stage stage(100, 100);
  int first = 0, second = 0;
  // The two items cover x 20..40 and 60..80, so no point belongs to both.
  MenuItemImage* a = button(Vec2(30, 50), &first);
  MenuItemImage* b = button(Vec2(70, 50), &second);
  stage.scene()->addChild(Menu::create(a, b));
  stage.touchDown(30, 50);
  stage.step();
  EXPECT_TRUE(a->isSelected());
  stage.touchMove(70, 50);
  stage.step();
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(b->isSelected());
  stage.touchUp(70, 50);
  stage.step();
  // The item under the release fires, not the one where the press began.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(MenuTest, DisabledItemsHiddenItemsAndDisabledMenusLetTouchesThrough) {
  struct Case {
    const char* what;
    // Puts the menu, the item or the node holding the menu into the state under test before any
    // touch arrives.
    std::function<void(Menu*, MenuItem*, engine::Node*)> setUp;
  };
  const Case cases[] = {
      {"item disabled", [](Menu*, MenuItem* item, engine::Node*) { item->setEnabled(false); }},
      {"item hidden", [](Menu*, MenuItem* item, engine::Node*) { item->setVisible(false); }},
      {"menu disabled", [](Menu* menu, MenuItem*, engine::Node*) { menu->setEnabled(false); }},
      {"menu's parent hidden", [](Menu*, MenuItem*, engine::Node* holder) { holder->setVisible(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rtest::Stage stage(100, 100);
    Backdrop* backdrop = engine::createAutoreleased<Backdrop>();
    // Added first, so it lies behind the menu and sees only the touches the menu leaves alone.
    stage.scene()->addChild(backdrop);
    // Sits between scene and menu so that a parent can be hidden while the menu itself stays
    // visible and enabled.
    engine::Node* holder = engine::Node::create();
    stage.scene()->addChild(holder);
    int calls = 0;
    MenuItemImage* item = button(Vec2(50, 50), &calls);
    Menu* menu = Menu::create(item);
    holder->addChild(menu);
    c.setUp(menu, item, holder);
    stage.touchDown(50, 50);
    stage.touchUp(50, 50);
    stage.step();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(item->isSelected());
    // The menu must not swallow a touch that it has no item for.
    EXPECT_EQ(backdrop->began, 1);
  }
  // Enabled, the menu swallows the touch it claims.
  rtest::Stage stage(100, 100);
  Backdrop* backdrop = engine::createAutoreleased<Backdrop>();
  stage.scene()->addChild(backdrop);
  int calls = 0;
  stage.scene()->addChild(Menu::create(button(Vec2(50, 50), &calls)));
  stage.touchDown(50, 50);
  stage.touchUp(50, 50);
  stage.touchDown(5, 5);  // off the item: reaches the backdrop
  stage.step();
  EXPECT_EQ(calls, 1);
  // Only the touch at (5, 5) got through; the tap on the item did not.
  EXPECT_EQ(backdrop->began, 1);
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledPicture) {
  rtest::Stage stage(100, 100);
  int calls = 0;
  MenuItemImage* item = button(Vec2(50, 50), &calls);
  stage.scene()->addChild(Menu::create(item));
  item->setEnabled(false);
  stage.frame();
  EXPECT_EQ(stage.at(50, 50), engine::Color4B(90, 90, 90, 255));
  // Called directly, without a touch, to show that the item itself refuses while disabled and not
  // just its menu.
  item->activate();
  EXPECT_EQ(calls, 0);
  item->setEnabled(true);
  stage.frame();
  EXPECT_EQ(stage.at(50, 50), engine::Color4B(255, 0, 0, 255));
}

TEST_F(MenuTest, CallbackMayRemoveTheMenuItFiredFrom) {
  rtest::Stage stage(100, 100);
  Menu* menu = Menu::create();
  int calls = 0;
  // The item is made after the menu because its callback needs the menu to remove.
  MenuItemImage* item = MenuItemImage::create(m_red, m_blue, [&](Ref* sender) {
    ++calls;
    // The sender must still be usable inside the callback; the tag shows that it is the right
    // item.
    EXPECT_EQ(static_cast<MenuItem*>(sender)->getTag(), 7);
    // Takes the menu, and with it the item, off the scene while the item's own callback is still
    // running.
    menu->removeFromParent();
  });
  item->setTag(7);
  item->setPosition(50, 50);
  menu->addChild(item);
  stage.scene()->addChild(menu);
  stage.touchDown(50, 50);
  stage.touchUp(50, 50);
  stage.step();
  // A second step shows that nothing left over from the removed menu fires or is touched later.
  stage.step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(stage.scene()->getChildrenCount(), 0u);
}

TEST_F(MenuTest, ItemsClearedWhileOneIsPressedLeaveNothingPressed) {
  rtest::Stage stage(100, 100);
  int calls = 0;
  Menu* menu = Menu::create(button(Vec2(50, 50), &calls));
  stage.scene()->addChild(menu);
  stage.touchDown(50, 50);
  stage.step();  // pressed; the pool has let go of the item, the menu holds it alone
  ASSERT_NE(menu->getSelectedItem(), nullptr);
  menu->removeAllChildren();  // e.g. the screen rebuilds its buttons
  EXPECT_EQ(menu->getSelectedItem(), nullptr);
  // Sits exactly where the old item was, so the release lands on it. It must not inherit a press
  // that it never saw.
  MenuItemImage* fresh = button(Vec2(50, 50), &calls);
  menu->addChild(fresh);
  stage.touchUp(50, 50);
  stage.step();
  EXPECT_EQ(calls, 0) << "the press began on an item that is gone";
  EXPECT_FALSE(fresh->isSelected());
  // A complete new tap works, so the abandoned press has not left the menu stuck.
  stage.touchDown(50, 50);
  stage.touchUp(50, 50);
  stage.step();
  EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, ChildrenTakenOffAnItemAreForgottenByIt) {
  rtest::Stage stage(100, 100);
  int calls = 0, toggled = 0;
  MenuItemImage* item = button(Vec2(50, 50), &calls);
  MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
      [&](Ref*) { ++toggled; }, MenuItemImage::create(m_red, m_red),
      MenuItemImage::create(m_blue, m_blue), MenuItemImage::create(m_grey, m_grey));
  // The toggle covers x 10..30 and y 15..25, well clear of the other item, so each tap reaches one
  // of them.
  toggle->setPosition(20, 20);
  stage.scene()->addChild(Menu::create(item, toggle));
  stage.step();  // the pool lets go: each picture and state is held by its item alone
  auto tapBoth = [&] {  // the item, then the toggle
    stage.touchDown(50, 50);
    stage.touchUp(50, 50);
    stage.touchDown(20, 20, 1);
    stage.touchUp(20, 20, 1);
    stage.frame();
  };

  item->removeChild(item->getSelectedImage());
  EXPECT_EQ(item->getSelectedImage(), nullptr);
  EXPECT_NE(item->getNormalImage(), nullptr);
  // Remembered before the removal, which shifts the list so that this item moves from index 1 to
  // 0.
  MenuItem* second = toggle->getSubItems()[1];
  toggle->removeChild(toggle->getSubItems()[0]);
  ASSERT_EQ(toggle->getSubItems().size(), 2u);
  // The removed state was the one showing, so the selection has to move to one that is left.
  EXPECT_EQ(toggle->getSelectedItem(), second);
  tapBoth();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(toggled, 1);
  EXPECT_EQ(stage.at(50, 50), engine::Color4B(255, 0, 0, 255)) << "the normal picture is left";

  item->removeAllChildren();
  toggle->removeAllChildren();
  EXPECT_EQ(item->getNormalImage(), nullptr);
  EXPECT_TRUE(toggle->getSubItems().empty());
  EXPECT_EQ(toggle->getSelectedItem(), nullptr);
  // The toggle has no states now, so this also checks that advancing it copes with an empty list
  // and still calls back.
  tapBoth();
  EXPECT_EQ(calls, 2) << "an item without pictures still answers in its box";
  EXPECT_EQ(toggled, 2);
  EXPECT_EQ(stage.at(50, 50), engine::Color4B(0, 0, 0, 255));
}

TEST_F(MenuTest, ToggleAdvancesBeforeItsCallbackAndWraps) {
  rtest::Stage stage(100, 100);
  std::vector<unsigned int> seen;
  MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
      [&](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
      MenuItemImage::create(m_red, m_red), MenuItemImage::create(m_blue, m_blue),
      MenuItemImage::create(m_grey, m_grey));
  toggle->setPosition(50, 50);
  stage.scene()->addChild(Menu::create(toggle));
  EXPECT_EQ(toggle->getSelectedIndex(), 0u);
  EXPECT_EQ(toggle->getContentSize(), Size(20, 10));
  for (int i = 0; i < 4; ++i) {
    stage.touchDown(50, 50);
    stage.touchUp(50, 50);
    stage.step();
  }
  // From state 0 with three states, four taps give 1, 2, then back to 0, then 1.
  EXPECT_EQ(seen, (std::vector<unsigned int>{1, 2, 0, 1}));
  stage.frame();
  EXPECT_EQ(stage.at(50, 50), engine::Color4B(0, 0, 255, 255));  // state 1 shows blue

  // Setting the index in code is not a tap, so `seen` must still hold 4 entries afterwards.
  toggle->setSelectedIndex(0);  // silent
  toggle->setSelectedIndex(9);  // out of range: ignored
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(toggle->getSelectedIndex(), 0u);
  EXPECT_EQ(toggle->getSelectedItem(), toggle->getSubItems()[0]);
  stage.frame();
  EXPECT_EQ(stage.at(50, 50), engine::Color4B(255, 0, 0, 255));

  // A disabled toggle must neither call back nor advance quietly.
  toggle->setEnabled(false);
  stage.touchDown(50, 50);
  stage.touchUp(50, 50);
  stage.step();
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(toggle->getSelectedIndex(), 0u);
}

TEST_F(MenuTest, ItemTintAndOpacityReachItsPictures) {
  rtest::Stage stage(100, 100);
  // White, so that the tint alone decides the colour: white tinted red reads as pure red.
  std::string white = rtest::writeSolidPng("white_button.png", 20, 10, {255, 255, 255, 255});
  MenuItemImage* item = MenuItemImage::create(white, white);
  item->setPosition(50, 50);
  stage.scene()->addChild(Menu::create(item));
  item->setColor(engine::Color3B(255, 0, 0));
  stage.frame();
  EXPECT_EQ(stage.at(50, 50), engine::Color4B(255, 0, 0, 255));
  item->setColor(engine::Color3B::WHITE);
  // At opacity 0 the black background shows through. The tint was put back to white first, so
  // opacity is tested alone.
  item->setOpacity(0);
  stage.frame();
  EXPECT_EQ(stage.at(50, 50), engine::Color4B(0, 0, 0, 255));
}

TEST_F(MenuTest, ImageItemsTakeFilesOrSpriteFramesAndSurviveMissingNames) {
  rtest::Stage stage(100, 100);
  rtest::writeSolidPng("menu_sheet.png", 32, 32, {0, 255, 0, 255});
  // One 16 x 8 frame cut from a 32 x 32 sheet, so the size of an item tells whether it used the
  // frame.
  rtest::writeText("menu_sheet.plist",
                   rtest::sheetText({{"btn_framed.png", "{{0,0},{16,8}}"}}, "menu_sheet.png"));
  ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(rtest::dataPath("menu_sheet.plist")));

  MenuItemImage* fromFile = MenuItemImage::create(m_red, m_blue);
  EXPECT_EQ(fromFile->getContentSize(), Size(20, 10));
  // The same call as for files: a name that belongs to a loaded frame is used as that frame.
  MenuItemImage* fromFrame = MenuItemImage::create("btn_framed.png", "btn_framed.png");
  EXPECT_EQ(fromFrame->getContentSize(), Size(16, 8));
  MenuItemImage* framesOnly = MenuItemImage::createWithSpriteFrameNames("btn_framed.png", "");
  EXPECT_EQ(framesOnly->getContentSize(), Size(16, 8));
  // An empty name means that there is no such picture, not an error.
  EXPECT_EQ(framesOnly->getSelectedImage(), nullptr);

  // Starts here so that only the missing files are counted. Neither name is contained in the
  // other, so the two counts stay apart.
  rtest::LogCapture log;
  MenuItemImage* missing = MenuItemImage::create("no_button.png", "no_button_2.png");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->getContentSize(), Size(0, 0));
  EXPECT_EQ(log.count("no_button.png"), 1);
  EXPECT_EQ(log.count("no_button_2.png"), 1);

  MenuItemSprite* sprites =
      MenuItemSprite::create(Sprite::create(m_red), Sprite::create(m_blue), nullptr);
  EXPECT_EQ(sprites->getContentSize(), Size(20, 10));
  // With no picture at all there is nothing to build an item from, so no item is made.
  EXPECT_EQ(MenuItemSprite::create(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(MenuTest, AlignmentStacksItemsAroundTheMenuOrigin) {
  int calls = 0;
  MenuItemImage* a = button(Vec2(), &calls);
  MenuItemImage* b = button(Vec2(), &calls);
  MenuItemImage* c = button(Vec2(), &calls);
  Menu* menu = Menu::create(a, b, c);
  // The stack reaches from 25 down to -25. The first centre is 25 - 5 = 20, and each next one is
  // 10 + 10 lower.
  menu->alignItemsVertically(10);  // 3 x 10 high + 2 x 10 padding = 50
  EXPECT_EQ(a->getPosition(), Vec2(0, 20));
  EXPECT_EQ(b->getPosition(), Vec2(0, 0));
  EXPECT_EQ(c->getPosition(), Vec2(0, -20));
  // The row starts at -35, so the first centre is -35 + 10 = -25 and each next one is 20 + 5
  // further right. The y values left by the vertical layout return to 0.
  menu->alignItemsHorizontally(5);  // 3 x 20 wide + 2 x 5 = 70
  EXPECT_EQ(a->getPosition(), Vec2(-25, 0));
  EXPECT_EQ(b->getPosition(), Vec2(0, 0));
  EXPECT_EQ(c->getPosition(), Vec2(25, 0));
}

}  // namespace
