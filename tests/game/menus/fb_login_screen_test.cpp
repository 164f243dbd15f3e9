// The social-login prompt on its own: laid over the running menu, pressed where its buttons
// are drawn (through the platform input queue), the desktop host answering the network check
// and the login.
#include <string>

#include "engine/notification_center.h"
#include "engine/text_object.h"
#include "engine/texture.h"
#include "game/manager/store_keys.h"
#include "game/menus/fb_login_screen.h"
#include "game/menus/meta_screen_fixture.h"

using metatest::MetaScreenTest;

namespace {

// Runs each test against one launched game. SetUp starts it and counts FBLoginScreenRemoved notes,
// openPrompt lays a fresh prompt over the menu, and events counts log entries. Loops inside a test
// share that game, so they reset the counter themselves.
class FBLoginScreenTest : public MetaScreenTest {
 protected:
  void SetUp() override {
    MetaScreenTest::SetUp();
    launch();
    watcher = engine::TextObject::create("watcher");
    // The callback captures this fixture, so TearDown has to unregister it before the fixture goes
    // away.
    engine::NotificationCenter::shared().addObserver(
        watcher.get(), [this](engine::Ref*) { ++removedNotes; }, "FBLoginScreenRemoved");
  }
  void TearDown() override {
    engine::NotificationCenter::shared().removeAllObservers(watcher.get());
    MetaScreenTest::TearDown();
  }
  /// A prompt over the running menu, as the match lays it over a result screen.
  FBLoginScreen* openPrompt() {
    // Raised here so that a test can tell whether closing the prompt lowers it.
    gm->showFBLoginPromptDue = true;
    FBLoginScreen* prompt = engine::createAutoreleased<FBLoginScreen>();
    if (!prompt || !mainMenu()) return nullptr;
    mainMenu()->addChild(prompt, 400);
    frame();
    // Drops the host calls made while the prompt opened, so later counts start at the player's
    // first press.
    hostSide->clearCalls();
    return prompt;
  }
  int events(const std::string& category, const std::string& key, const std::string& value) {
    int n = 0;
    for (const auto& c : callLog()) n += c == eventWith(category, key, value);
    return n;
  }
  int removedNotes = 0;
  /// Observes the notification for the test.
  engine::RefPtr<engine::TextObject> watcher;
};

TEST_F(FBLoginScreenTest, LoginAsksTheHostWithANetworkAndDoesNothingButItsMessageWithout) {
  for (bool network : {true, false}) {
    SCOPED_TRACE(network ? "online" : "offline");
    hostSide->config().networkAvailable = network;
    removedNotes = 0;
    logLines.clear();
    FBLoginScreen* prompt = openPrompt();
    ASSERT_NE(prompt, nullptr);
    // A successful login takes the prompt off the menu. This reference keeps it alive so its
    // parent can still be read afterwards.
    engine::RefPtr<FBLoginScreen> keep(prompt);
    ASSERT_TRUE(tapNode(prompt->loginButton));
    EXPECT_EQ(hostSide->callCount("checkNetworkWithMsg"), 1);
    EXPECT_TRUE(called("checkNetworkWithMsg(true)"));
    EXPECT_EQ(hostSide->callCount("fbLogInButtonPressed"), network ? 1 : 0);
    EXPECT_EQ(events("FB_LOGIN", "EVENT", "INGAME_LOGIN_BTN_PRESSED"), network ? 1 : 0);
    EXPECT_EQ(logged("DesktopHost: no internet connection"), !network);
    // 0.3 s is 18 frames, ample for the host, which answers a frame after the request.
    step(0.3f);
    EXPECT_EQ(prompt->getParent() == nullptr, network);
    EXPECT_EQ(removedNotes, network ? 1 : 0);
    EXPECT_EQ(gm->showFBLoginPromptDue, !network);
    // The close after a login request counts as a close.
    EXPECT_EQ(events("FB_LOGIN", "EVENT", "CLOSE_BTN_PRESSED"), network ? 1 : 0);
    // Offline the prompt stays up, so the test takes it down itself.
    if (prompt->getParent()) prompt->removeFromParent();
  }
}

TEST_F(FBLoginScreenTest, TheDrawnAddOnIsShownAndKeptWhicheverWayThePromptCloses) {
  const char* pictures[] = {"fb/fb_no_ads.png", "fb/fb_15x.png", "fb/fb_extra_life.png"};
  for (int drawn = 0; drawn < 3; ++drawn) {
    for (bool byBackKey : {false, true}) {
      SCOPED_TRACE(std::to_string(drawn) + (byBackKey ? " back key" : " close"));
      // The first source fixes the draw at 0, 1 or 2. It has to be in place before openPrompt,
      // because the stored draw is checked straight after.
      GameManager::setRandomSources([drawn] { return static_cast<long>(drawn); }, [] { return 7u; });
      removedNotes = 0;
      FBLoginScreen* prompt = openPrompt();
      ASSERT_NE(prompt, nullptr);
      engine::RefPtr<FBLoginScreen> keep(prompt);
      EXPECT_EQ(store().getInt("FB_LOGIN_POWERUP"), drawn);
      bool pictured = false;
      // The path is searched for the picture's name, so a folder in front of it does not matter.
      for (engine::Sprite* s : descendantsOf<engine::Sprite>(prompt))
        if (s->getTexture() && s->getTexture()->getPath().find(pictures[drawn]) != std::string::npos)
          pictured = true;
      EXPECT_TRUE(pictured);
      if (byBackKey)
        ASSERT_TRUE(backKey());
      else
        ASSERT_TRUE(tapNode(prompt->closeButton));
      EXPECT_EQ(prompt->getParent(), nullptr);
      EXPECT_EQ(removedNotes, 1);
      EXPECT_FALSE(gm->showFBLoginPromptDue);
      EXPECT_EQ(events("FB_LOGIN", "EVENT", "CLOSE_BTN_PRESSED"), 1);
      EXPECT_EQ(hostSide->callCount("fbLogInButtonPressed"), 0);
      // Closing must neither draw again nor clear the stored add-on.
      EXPECT_EQ(store().getInt("FB_LOGIN_POWERUP"), drawn);
    }
  }
}

TEST_F(FBLoginScreenTest, CoinsOfTheRewardReadTheirKeyOrAThousand) {
  const struct {
    int stored;  // -1: absent
    const char* text;
  } cases[] = {{-1, "Coins : 1000"}, {250, "Coins : 250"}, {0, "Coins : 0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.stored < 0)
      store().removeKey("fb_login_coins_reward");
    else
      store().setInt("fb_login_coins_reward", c.stored);
    FBLoginScreen* prompt = openPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_NE(labelWithText(prompt, c.text), nullptr);
    EXPECT_NE(labelWithText(prompt, store().getString("fb_login_msg_str")), nullptr);
    EXPECT_TRUE(shown(labelWithText(prompt->loginButton, "LOG IN")));
    prompt->removeFromParent();
  }
}

TEST_F(FBLoginScreenTest, ThePromptKeepsTouchesFromTheScreenBelow) {
  FBLoginScreen* prompt = openPrompt();
  ASSERT_NE(prompt, nullptr);
  // With 100 energy, a press leaking through to quick play would change the state instead of
  // stopping for lack of energy.
  store().setInt("GDS_TR_LIVES2V19", 100);
  // Every menu button lying clear of the prompt's own two is pressed: none acts.
  int pressed = 0;
  for (engine::MenuItem* item : descendantsOf<engine::MenuItem>(mainMenu()->menu)) {
    if (!shown(item)) continue;
    const engine::Rect r = worldBox(item);
    // A tap on an overlapped button could press the prompt's own button and close it, so any
    // overlap is skipped.
    if (r.intersectsRect(worldBox(prompt->loginButton)) || r.intersectsRect(worldBox(prompt->closeButton)))
      continue;
    ASSERT_TRUE(tapNode(item));
    ++pressed;
  }
  // Guards against an empty pass: at least three buttons must really have been pressed.
  EXPECT_GT(pressed, 2);
  step(0.2f);
  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
  EXPECT_EQ(mainMenu()->coinInAppLayer, nullptr);
  EXPECT_EQ(mainMenu()->outOfEnergyLayer, nullptr);
  // The streamed front() is evaluated only if the check fails, so it is not reached when there are
  // no calls.
  EXPECT_EQ(hostSide->calls().size(), 0u) << callLog().front();
  EXPECT_NE(prompt->getParent(), nullptr);
}

}  // namespace
