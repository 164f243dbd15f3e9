/*
 * Builds the help screen as a stack of backdrop, swipe hint, top bar, pager and BACK menu, and
 * leaves it for the main menu. One page index ties together a title, a text and a picture;
 * createPackItem turns that index into a layer, and init collects the layers into the pager.
 * Layout is worked out from the frame size and the measured height of the item above, so sprites
 * and labels must exist before their neighbours are placed. The BACK button and the back key meet
 * in cb_back, which acts only in the help state.
 */
#include "game/menus/help_layer.h"

#include <vector>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/assets/asset_names.h"
#include "game/manager/game_manager.h"
#include "game/menus/page_scroll_layer.h"
#include "game/menus/screen_parts.h"

namespace {

constexpr const char* kFont = "fonts/Modern Grotesk.ttf";

// Indexed by page, in step with kTexts and the pictures of assets::helpPicture. A new or moved
// page needs the same change in all three, and an entry left out would be a null pointer that
// pageTitle turns into a std::string.
const char* const kTitles[HelpLayer::kPageCount] = {"Tournament",       "Quick Play",   "Versus", "Spin Wheel",
                                                     "Score Multiplier", "Extra Wicket", "No Ads"};
const char* const kExtraWicketText =
    "Who doesn't benefit from an extra wicket? Well, everyone does! Get this powerup and keep scoring!";
const char* const kTexts[HelpLayer::kPageCount] = {
    "Score Maximum runs and you can stand a chance to win exciting prizes on Monthly, Weekly and Daily basis. "
    "For more details please read the TnC.",
    "You can have quick match here to win VuduDarav.",
    "Over here you can play with a random opponent/your friends and give a target. The opponent player would be "
    "informed and once he opts to accept the challenge to chase the target given by you, You will receive an "
    "notification informing about the result.You also have an invite friends option to send a request to your "
    "friends.",
    "Surprise wheel:\nIn an over, if you hit 4 consecutive fours (4-4-4-4) or if you hit 5 fours/sixes in an over "
    "you get a surprise wheel. you will be eligible for the next surprise wheel with a gap of 5 overs.",
    "This addon is a multiplier to your score for first 3 overs.",
    kExtraWicketText,
    kExtraWicketText,
};
// The versus page's text is long: it starts lower.
constexpr int kLongTextPage = 2;

}  // namespace

engine::Scene* HelpLayer::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (HelpLayer* layer = create()) scene->addChild(layer);
  return scene;
}

HelpLayer* HelpLayer::create() { return engine::createAutoreleased<HelpLayer>(); }

std::string HelpLayer::pageTitle(int index) {
  return index >= 0 && index < kPageCount ? kTitles[index] : std::string();
}

std::string HelpLayer::pageText(int index) { return index >= 0 && index < kPageCount ? kTexts[index] : std::string(); }

engine::Layer* HelpLayer::createPackItem(int index) {
  if (index < 0 || index >= kPageCount) return nullptr;
  GameManager* g = gm();
  const float W = g->frameSize.width;
  const float H = g->frameSize.height;
  engine::Layer* page = engine::Layer::create();
  if (!page) return nullptr;

  engine::Label* title = engine::Label::create(kTitles[index], kFont, g->getScaledY(35));
  // Anchored at the top centre, so its y is the title's upper edge and subtracting the height
  // gives the lower edge.
  title->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
  title->setPosition(W / 2, 0.8f * H);
  page->addChild(title);
  const float titleHeight = title->getContentSize().height;
  const float titleBottom = title->getPositionY() - titleHeight;

  engine::Sprite* picture = engine::Sprite::create(assets::helpPicture(index));
  const float pictureHeight = picture->getContentSize().height;
  // Leaves a gap of one title height under the title. With H = 1000, a title 40 high and a picture
  // 200 high, the title spans 800 to 760 and the picture is centred at 760 - 40 - 100 = 620.
  picture->setPosition(W / 2, titleBottom - titleHeight - pictureHeight / 2);
  page->addChild(picture);

  // Continuing those numbers, the picture ends at 520 and the text goes to 520 - 100 = 420; the
  // long page moves it down by another 0.6 * 200 to 300.
  float y0 = picture->getPositionY() - pictureHeight / 2 - 0.1f * H;
  if (index == kLongTextPage) y0 -= 0.6f * pictureHeight;
  const engine::Size box(0.8f * W, 0.8f * H);
  // Two copies of the text: the black one first, one point off in x and y, then the plain one over
  // it, so the first reads as a shadow.
  for (int shadow = 1; shadow >= 0; --shadow) {
    engine::Label* text = engine::Label::create(kTexts[index], kFont, g->getScaledY(28), box,
                                                engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    if (shadow) text->setColor(engine::Color3B::BLACK);
    text->setPosition(W / 2 + shadow, y0 + shadow);
    page->addChild(text);
  }
  return page;
}

bool HelpLayer::init() {
  setKeypadEnabled(true);
  if (!engine::Layer::init()) return false;
  setTouchEnabled(true);
  // Comes before the sprites below are created, since they use this screen's pictures.
  GameManager::loadScreenPictures(assets::Screen::Help);
  GameManager* g = gm();
  const float W = g->frameSize.width;

  screenparts::addBackdrop(this);
  // The hint lies under the pages (added before the pager), so the pages draw over it.
  engine::Layer* hintLayer = engine::Layer::create();
  engine::Sprite* hint = engine::Sprite::create("swipe.png");
  hint->setPosition(W / 2, 0.6f * hint->getContentSize().height);
  hintLayer->addChild(hint);
  addChild(hintLayer);

  engine::Sprite* topBar = screenparts::addTopBar(this);
  const float barHeight = topBar->getContentSize().height;
  g->addTitleToNodeYS(topBar, "HELP", engine::Color3B::WHITE, 0.35f * barHeight, 0.3f * barHeight);

  std::vector<engine::Layer*> pages;
  for (int i = 0; i < kPageCount; ++i) pages.push_back(createPackItem(i));
  pager = PageScrollLayer::create(pages, 0);
  if (pager) {
    pager->setPosition(0, 0);
    addChild(pager);
  }

  engine::MenuItemImage* back = engine::MenuItemImage::create(
      "n_btn_back.png", "n_btn_back_2.png", [this](engine::Ref* s) { cb_back(s); });
  const engine::Size bs = back->getContentSize();
  back->setPosition(0.7f * bs.width, topBar->getPositionY());
  g->addTitleToNodeYS(back, "BACK", engine::Color3B::WHITE, 0.7f * bs.height, 0.5f * bs.height);
  menu = engine::Menu::create(back);
  menu->setPosition(0, 0);
  // Order 1 keeps BACK above the pager, which is added later than the bar but without an order of
  // its own.
  addChild(menu, 1);
  return true;
}

void HelpLayer::onExit() {
  // The menu is still null when init stopped early, hence the test.
  if (menu) menu->setEnabled(false);
  setKeypadEnabled(false);
  engine::Layer::onExit();
}

void HelpLayer::onKeyReleased(engine::KeyCode code, engine::Event*) {
  if (code == engine::KeyCode::Back) cb_back(this);
}

void HelpLayer::cb_back(engine::Ref*) {
  GameManager* g = gm();
  // A press that arrives once the state has changed is dropped, without a click sound or a second
  // switch.
  if (g->currentState != STATE_HELP) return;
  g->playEffect("click.mp3", false);
  g->SwitchState(STATE_MAIN_MENU);
}
