// Coins and their toasts, the social-login reward, titles, the invite button, sponsor
// video banners and the sound switch, on a headless screen.
#include <SDL_mixer.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/actions_instant.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/menus/screen_fixture.h"

using testsupport::ScreenTest;

namespace {

// Calls the manager on a bare layer in a headless scene, then looks for the effects among the
// layer's children, in the store, in the host's call log and in the mixer. Toasts are built a
// frame late, so a test steps before looking for one, while titles, buttons and banners are there
// when the call returns. This fixture supplies the layer and the lookups; the banner and sound
// fixtures extend it with pictures, a fixed random draw and a check for the sound files. Rows of a
// table share one store and one layer, so each sets the values it depends on.
class CoinsTest : public ScreenTest {
 protected:
  // The base set-up comes first because it provides the scene that the layer is added to.
  void SetUp() override {
    ScreenTest::SetUp();
    screen = engine::Layer::create();
    scene->addChild(screen.get());
  }
  void TearDown() override {
    // Gives up the test's own reference before the base fixture takes the scene down, the reverse
    // of the set-up order.
    screen = nullptr;
    ScreenTest::TearDown();
  }

  /// The toasts on the screen: sprites holding the message label.
  std::vector<engine::Sprite*> toasts() {
    std::vector<engine::Sprite*> found;
    // A toast is known only by its z-order of 200 among the layer's direct sprite children, so any
    // other sprite placed at that order would be counted too.
    for (engine::Sprite* s : childrenOf<engine::Sprite>(screen.get()))
      if (s->getLocalZOrder() == 200) found.push_back(s);
    return found;
  }
  int economyEvents() {
    int n = 0;
    // Matches part of the logged text, so an economy event counts whatever its source or
    // arguments.
    for (const std::string& call : callLog())
      if (call.find("_ECONOMY") != std::string::npos) ++n;
    return n;
  }

  engine::RefPtr<engine::Layer> screen;
};

TEST_F(CoinsTest, BalanceChangesAreStoredAndToastedOnTheNextFrame) {
  const struct {
    int before;
    int delta;
    int after;
    const char* toast;  // null: no toast
  } cases[] = {
      {100, 0, 100, nullptr},
      {100, 25, 125, "25 VuduDarav added"},
      {20, -30, -10, "30 VuduDarav deducted"},  // the caller checks the balance, not this
      {0, -1, -1, "1 VuduDarav deducted"},
      {INT_MAX - 5, 10, INT_MAX, "10 VuduDarav added"},  // saturates instead of wrapping
      {INT_MIN + 5, -10, INT_MIN, "10 VuduDarav deducted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delta);
    // Clears the toast of the previous row, as one row takes far less time than a toast needs to
    // leave.
    screen->removeAllChildren();
    store().setInt("GDS_MyVuduDarav", c.before);
    gm->updateMyVuduDaravBy(screen.get(), c.delta);
    // The balance changes within the call; only the toast waits. At INT_MAX - 5 a grant of 10
    // stops at INT_MAX, so 5 coins are gained, yet the toast still names the 10 asked for. The
    // lower end works the same way with INT_MIN.
    EXPECT_EQ(gm->getMyVuduDarav(), c.after);
    EXPECT_TRUE(toasts().empty());  // built on the next frame
    step(1.0f / 60);
    const auto built = toasts();
    if (!c.toast) {
      EXPECT_TRUE(built.empty());
      continue;
    }
    ASSERT_EQ(built.size(), 1u);
    engine::Label* text = labelWithText(built[0], c.toast);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::Left);
    EXPECT_EQ(text->getVerticalAlignment(), engine::TextVAlignment::Center);
    EXPECT_FLOAT_EQ(text->getFontSize(), 22.0f);
  }
  // Coin movements are logged by the callers, who know the source.
  EXPECT_EQ(economyEvents(), 0);
}

TEST_F(CoinsTest, ToastRestsOnTheBottomEdgeThenLeavesOrStaysHiddenBelow) {
  const struct {
    bool autoRemove;
    bool keptAfterwards;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.autoRemove);
    screen->removeAllChildren();
    gm->showAlert(screen.get(), "hello", c.autoRemove);
    step(1.0f / 60);
    auto built = toasts();
    ASSERT_EQ(built.size(), 1u);
    engine::Sprite* toast = built[0];
    const engine::Size box = toast->getContentSize();
    ASSERT_GT(box.height, 0);
    // 320 is the middle of the 640 wide screen, and a centre at half the toast's height puts its
    // lower edge at y 0.
    EXPECT_EQ(toast->getPosition(), engine::Vec2(320, box.height / 2));
    engine::Label* text = labelWithText(toast, "hello");
    ASSERT_NE(text, nullptr);
    // The text box is centred at 0.6 of the width and is 0.4 wide, so it covers the toast from 0.4
    // to 0.8 of its width.
    EXPECT_EQ(text->getPosition(), engine::Vec2(0.6f * box.width, 0.5f * box.height));
    EXPECT_EQ(text->getDimensions(), engine::Size(0.4f * box.width, 0.8f * box.height));

    step(1.5f);  // holding
    EXPECT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toast->getPosition(), engine::Vec2(320, box.height / 2));
    // About 2.52 s have now passed since the toast was asked for, beyond the 2.4 s of its whole
    // run; the check before this one fell at about 1.52 s, inside the hold.
    step(1.0f);  // 0.2 s in, 2 s held, 0.2 s out
    // Fetched again because a toast that removes itself leaves the earlier pointer dangling.
    built = toasts();
    if (c.keptAfterwards) {
      ASSERT_EQ(built.size(), 1u);
      // A kept toast stays a child of the layer, marked with tag 786, transparent, and with its
      // upper edge at y 0, just below the screen.
      EXPECT_EQ(built[0]->getTag(), 786);
      EXPECT_FLOAT_EQ(built[0]->getPositionY(), -box.height / 2);
      EXPECT_EQ(built[0]->getOpacity(), 0);
    } else {
      EXPECT_TRUE(built.empty());
    }
  }
}

TEST_F(CoinsTest, ToastForANodeThatLeavesBeforeTheNextFrameIsNeverBuilt) {
  engine::RefPtr<engine::Layer> gone = engine::Layer::create();
  scene->addChild(gone.get());
  gm->showAlert(gone.get(), "late", true);
  // The scene's reference goes here and the test's own on the next line, so by the time the frame
  // runs nothing in the test keeps the layer alive.
  gone->removeFromParent();
  gone = nullptr;
  step(0.1f);
  // Searches the whole scene, so a toast built on some other node would be found as well.
  EXPECT_EQ(labelWithText(scene.get(), "late"), nullptr);
}

TEST_F(CoinsTest, ToastPendingWhenTheManagerIsPurgedIsBuiltByTheManagerAliveWhenItFires) {
  // Purged with nothing in its place: the pending toast builds nothing (and touches no
  // freed manager). Purged and rebuilt: the new manager builds it.
  for (bool rebuilt : {false, true}) {
    SCOPED_TRACE(rebuilt);
    screen->removeAllChildren();
    // Asks for the manager afresh, since `gm` still points at the one purged in the first pass.
    manager()->showAlert(screen.get(), "pending", true);
    GameManager::purgeSharedGameManager();
    if (rebuilt) {
      // The call itself builds the new manager; the check only confirms that there is one.
      ASSERT_NE(manager(), nullptr);
    }
    step(0.1f);
    // The toast must be there exactly when a manager was rebuilt, so one comparison covers both
    // passes.
    EXPECT_EQ(labelWithText(screen.get(), "pending") != nullptr, rebuilt);
  }
  // Points `gm` at the living manager again, so that nothing run after this uses the purged one.
  gm = manager();
}

TEST_F(CoinsTest, SocialLoginRewardPaysCoinsAndOneMoreAddOnOfTheDrawnKind) {
  // A missing reward key pays the default of 1000, while a stored 0 is a real value and pays
  // nothing. The add-on is granted in each row, whatever the coins.
  const struct {
    bool rewardSet;
    int reward;
    int kind;
    int expectedCoins;
  } cases[] = {{false, 0, 1, 1000}, {true, 250, 2, 250}, {true, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Starting from 0 makes the balance equal to the reward, and starting the add-on at 2 makes
    // one more visible as 3.
    store().setInt("GDS_MyVuduDarav", 0);
    if (c.rewardSet)
      store().setInt("fb_login_coins_reward", c.reward);
    else
      store().removeKey("fb_login_coins_reward");
    store().setInt("FB_LOGIN_POWERUP", c.kind);
    store().setInt(keys::GDS_iSpend(c.kind), 2);
    // Set to false first so that the true found afterwards must come from the call.
    store().setBool("FB_SHOW_BUTTON_IN_SETTINGS", false);
    gm->updateCoinsAndPowerUp(screen.get());
    EXPECT_EQ(gm->getMyVuduDarav(), c.expectedCoins);
    EXPECT_EQ(store().getInt(keys::GDS_iSpend(c.kind)), 3);
    EXPECT_TRUE(store().getBool("FB_SHOW_BUTTON_IN_SETTINGS"));
  }
}

TEST_F(CoinsTest, TitlesDrawAShadowThenTheColouredTextCentredOnTheNode) {
  const engine::Color3B gold(255, 200, 0);
  // The first variant derives its size from the node: 35 for a height of 100. The first two centre
  // the text at half the height, 50, and the third takes both size and y from the caller.
  const struct {
    const char* what;
    int variant;  // 0 addTitleToNode, 1 WithSize, 2 YS
    float fontSize;
    float y;
  } cases[] = {{"from the height", 0, 35, 50}, {"given size", 1, 18, 50}, {"given size and y", 2, 12, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::RefPtr<engine::Node> node = engine::Node::create();
    node->setContentSize(engine::Size(200, 100));
    if (c.variant == 0) gm->addTitleToNode(node.get(), "PLAY", gold);
    if (c.variant == 1) gm->addTitleToNodeWithSize(node.get(), "PLAY", gold, c.fontSize);
    if (c.variant == 2) gm->addTitleToNodeYS(node.get(), "PLAY", gold, c.fontSize, c.y);
    const auto labels = childrenOf<engine::Label>(node.get());
    ASSERT_EQ(labels.size(), 2u);
    // The shadow is the first child, so it is drawn first and the coloured title covers it.
    const engine::Label* shadow = labels[0];
    const engine::Label* title = labels[1];
    EXPECT_EQ(shadow->getColor(), engine::Color3B::BLACK);
    // One unit right of and one below the title, whose x of 100 is the middle of the 200 wide
    // node.
    EXPECT_EQ(shadow->getPosition(), engine::Vec2(101, c.y - 1));
    EXPECT_EQ(title->getColor(), gold);
    EXPECT_EQ(title->getPosition(), engine::Vec2(100, c.y));
    for (const engine::Label* l : labels) {
      EXPECT_EQ(l->getString(), "PLAY");
      EXPECT_FLOAT_EQ(l->getFontSize(), c.fontSize);
      EXPECT_EQ(l->getFontName(), "fonts/Modern Grotesk.ttf");
      EXPECT_EQ(l->getHorizontalAlignment(), engine::TextHAlignment::Center);
      EXPECT_EQ(l->getVerticalAlignment(), engine::TextVAlignment::Top);
    }
  }
}

TEST_F(CoinsTest, InviteButtonCarriesItsCaptionAndCallsBack) {
  int presses = 0;
  engine::MenuItem* button = gm->createFBInviteButton(
      engine::Vec2(320, 96), "INVITE FRIENDS", screen.get(), [&](engine::Ref*) { ++presses; });
  ASSERT_NE(button, nullptr);
  auto* image = dynamic_cast<engine::MenuItemImage*>(button);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(button->getPosition(), engine::Vec2(320, 96));
  const engine::Size size = button->getContentSize();
  EXPECT_GT(size.width, 0);  // the invite picture was found
  engine::Label* caption = labelWithText(button, "INVITE FRIENDS");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->getColor(), engine::Color3B::WHITE);
  EXPECT_FLOAT_EQ(caption->getFontSize(), 30.0f);
  EXPECT_EQ(caption->getDimensions(), size);
  // The caption's box is as large as the picture but centred at a fifth of its height, which puts
  // the text in the lower part of the button.
  EXPECT_EQ(caption->getPosition(), engine::Vec2(size.width / 2, 0.2f * size.height));
  // Fires the callback directly, with no touch and no frame needed.
  button->activate();
  EXPECT_EQ(presses, 1);
}

class VideoBannerTest : public CoinsTest {
 protected:
  void SetUp() override {
    CoinsTest::SetUp();
    // The secure source picks the banner: 4 mod 3 + 1 = banner 2.
    GameManager::setRandomSources(nullptr, [] { return uint32_t{4}; });
    // Changed after the host was installed; the tests rely on showVB seeing the value at the time
    // of the call.
    hostSide->config().brandingEnabled = true;
    // The number at the end of a key is the banner's. Only banner 2 is set up, matching the fixed
    // draw.
    store().setInt("vb_enabled2", 1);
    store().setInt("vb_duration2", 3);
    placeBannerPicture(2);
  }
  void placeBannerPicture(int i) {
    // Any readable picture will do, so one from the asset pack is copied to the writable folder
    // under the name the banner is looked up by, such as v2.png.
    const std::string from =
        engine::FileUtils::shared().fullPathForFilename("toastpopup.png");
    ASSERT_FALSE(from.empty());
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(engine::FileUtils::shared().getWritablePath() + "v" + std::to_string(i) +
                          ".png",
                      std::ios::binary);
    out << in.rdbuf();
  }
  void TearDown() override {
    // Covers each number the draw can give (a remainder of 0 to 2, plus 1). Removing a file that
    // is not there does no harm, and it happens before the base tear-down.
    for (int i = 1; i <= 3; ++i)
      std::remove((engine::FileUtils::shared().getWritablePath() + "v" + std::to_string(i) + ".png")
                      .c_str());
    CoinsTest::TearDown();
  }
  engine::Sprite* banner() {
    return dynamic_cast<engine::Sprite*>(screen->getChildByTag(kVideoBannerTag));
  }
  int brandingEvents() {
    // Compares the whole logged text, so showing a banner with another number would not count.
    int n = 0;
    for (const std::string& call : callLog())
      if (call == eventWith("BRANDING_SHOWN", "IMAGE_ID", "2")) ++n;
    return n;
  }
};

TEST_F(VideoBannerTest, ShowsNothingWhenBrandingIsOffTheBannerDisabledOrItsPictureMissing) {
  // Each row spoils one of the three conditions and keeps the other two good, so a failure points
  // at the condition that was ignored.
  const struct {
    const char* what;
    bool branding;
    int enabled;
    bool picture;
  } cases[] = {{"branding off", false, 1, true},
               {"banner disabled", true, 0, true},
               {"picture missing", true, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hostSide->config().brandingEnabled = c.branding;
    store().setInt("vb_enabled2", c.enabled);
    // Deleted and then placed again if wanted, so a row does not depend on the picture the
    // previous one left.
    std::remove((engine::FileUtils::shared().getWritablePath() + "v2.png").c_str());
    if (c.picture) placeBannerPicture(2);
    gm->showVB(screen.get(), 1);
    EXPECT_EQ(banner(), nullptr);
    EXPECT_EQ(brandingEvents(), 0);
  }
}

TEST_F(VideoBannerTest, SlidesInFromBelowHoldsForItsDurationAndGoes) {
  gm->showVB(screen.get(), 3);
  engine::Sprite* shown = banner();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getLocalZOrder(), 111111);
  // The user data holds the banner's number itself, stored as a pointer value, and not an address
  // to follow.
  EXPECT_EQ(reinterpret_cast<intptr_t>(shown->getUserData()), 2);
  // The showing is logged during the call, before the banner has begun to slide in.
  EXPECT_EQ(brandingEvents(), 1);
  const float h = shown->getContentSize().height;
  ASSERT_GT(h, 0);
  // Half its height below the edge hides it entirely; half above, as checked after the slide,
  // rests it on the bottom of the screen.
  EXPECT_EQ(shown->getPosition(), engine::Vec2(320, -h / 2));
  step(0.5f);
  EXPECT_EQ(shown->getPosition(), engine::Vec2(320, h / 2));
  // 3.0 s in all, still short of the 3.2 s at which the hold ends. The 0.5 s after it leaves time
  // for the slide out and the removal.
  step(2.5f);  // 0.2 s in and 3 s held
  EXPECT_NE(banner(), nullptr);
  step(0.5f);
  EXPECT_EQ(banner(), nullptr);
}

TEST_F(VideoBannerTest, CaptionFillsTheHostsTextBoxUnlessEmptyOrWithoutAReferenceSize) {
  // A removed key and an empty text differ: the first falls back to the default caption, the
  // second asks for none. A reference width of 0 gives no scale to place the text with, so the
  // caption is left out but the banner still shows.
  const struct {
    const char* what;
    bool textSet;
    const char* text;
    int refWidth;
    const char* expected;  // null: no caption label
  } cases[] = {{"default caption", false, "", 100, "Nice one."},
               {"host caption", true, "Watch this", 100, "Watch this"},
               {"empty caption", true, "", 100, nullptr},
               {"no reference size", true, "Watch this", 0, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous row's banner, which has the same tag and would otherwise be the one
    // found.
    screen->removeAllChildren();
    if (c.textSet)
      store().setString("vb_text2", c.text);
    else
      store().removeKey("vb_text2");
    store().setInt("vb_p1x2", 10);
    store().setInt("vb_p1y2", 20);
    store().setInt("vb_p2x2", 60);
    store().setInt("vb_p2y2", 40);
    store().setInt("vb_width2", c.refWidth);
    store().setInt("vb_height2", 50);
    gm->showVB(screen.get(), 1);
    engine::Sprite* shown = banner();
    ASSERT_NE(shown, nullptr);
    const auto labels = childrenOf<engine::Label>(shown);
    if (!c.expected) {
      EXPECT_TRUE(labels.empty());
      continue;
    }
    ASSERT_EQ(labels.size(), 1u);
    const engine::Size box = shown->getContentSize();
    // The corners (10, 20) and (60, 40) are scaled from the 100 x 50 reference to the banner: 50 /
    // 100 gives half the width and 20 / 50 gives 0.4 of the height.
    const engine::Size text(0.5f * box.width, 0.4f * box.height);
    EXPECT_EQ(labels[0]->getString(), c.expected);
    EXPECT_EQ(labels[0]->getDimensions(), text);
    // The lower left corner lies at 10 / 100 and 20 / 50, with y counted upwards, and half the box
    // is added to reach its centre: 0.35 of the width and 0.6 of the height.
    EXPECT_NEAR(labels[0]->getPositionX(), 0.1f * box.width + text.width / 2, 1e-3);
    EXPECT_NEAR(labels[0]->getPositionY(), 0.4f * box.height + text.height / 2, 1e-3);
    EXPECT_FLOAT_EQ(labels[0]->getFontSize(), 15.0f);
  }
}

class SoundSwitchTest : public CoinsTest {
 protected:
  void SetUp() override {
    CoinsTest::SetUp();
    // Skipping in the set-up keeps the test body from running, so the tests below can take both
    // files for granted.
    if (!engine::FileUtils::shared().isFileExist("theme_music_64.mp3") ||
        !engine::FileUtils::shared().isFileExist("click.mp3"))
      GTEST_SKIP() << "the generated asset pack is not built";
    engine::Audio::shared().stopAllEffects();
  }
  // Channel -1 asks for the number of channels playing. Music has no channel in SDL_mixer, so it
  // is not part of the count.
  static int effectsPlaying() { return Mix_Playing(-1); }
};

TEST_F(SoundSwitchTest, MusicAndEffectsPlayOnlyWhileTheSwitchIsOn) {
  const struct {
    bool on;
    bool musicPlays;
    int effects;
  } cases[] = {{false, false, 0}, {true, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on);
    // Goes to the engine directly, because the manager's own stopAllEffects does nothing while the
    // switch is off.
    engine::Audio::shared().stopBackgroundMusic();
    engine::Audio::shared().stopAllEffects();
    gm->isSoundOn = c.on;
    gm->playBackgroundMusic("theme_music_64.mp3", true);
    gm->playEffect("click.mp3", true);
    // The row with sound on needs an audio device; the silent row holds without one.
    ASSERT_TRUE(engine::Audio::shared().isAvailable() || !c.on);
    EXPECT_EQ(engine::Audio::shared().isBackgroundMusicPlaying(), c.musicPlays);
    EXPECT_EQ(effectsPlaying(), c.effects);
  }
}

TEST_F(SoundSwitchTest, StoppingEffectsIsSilentWhileOffButMusicAlwaysStops) {
  gm->isSoundOn = true;
  gm->playBackgroundMusic("theme_music_64.mp3", true);
  gm->playEffect("click.mp3", true);
  ASSERT_EQ(effectsPlaying(), 1);
  gm->isSoundOn = false;
  gm->stopAllEffects();
  // With the switch off the request is ignored and the looping effect plays on; turning the switch
  // on again lets the same call stop it.
  EXPECT_EQ(effectsPlaying(), 1);
  gm->stopBackgroundMusic();
  EXPECT_FALSE(engine::Audio::shared().isBackgroundMusicPlaying());
  gm->isSoundOn = true;
  gm->stopAllEffects();
  EXPECT_EQ(effectsPlaying(), 0);
  // A new track replaces the one playing.
  gm->playBackgroundMusic("theme_music_64.mp3", true);
  gm->playBackgroundMusic("music.mp3", true);
  EXPECT_TRUE(engine::Audio::shared().isBackgroundMusicPlaying());
}

TEST_F(SoundSwitchTest, CoinGrantsRingTheCoinSoundAndDeductionsStayQuiet) {
  gm->isSoundOn = true;
  const struct {
    int delta;
    int effects;
  } cases[] = {{50, 1}, {-50, 0}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delta);
    // Silences the previous row's coin sound so that the count belongs to this row alone.
    engine::Audio::shared().stopAllEffects();
    gm->updateMyVuduDaravBy(screen.get(), c.delta);
    // No frame is stepped here: the coin sound starts within the call, unlike the toast.
    EXPECT_EQ(effectsPlaying(), c.effects);
  }
}

}  // namespace
