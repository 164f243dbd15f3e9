// Monkey input: seeded random taps, drags, long presses, second fingers and back keys through
// the platform input queue, on every screen and over every message screen of the match. The
// monkey is kept on its screen: when it has wandered off for a while, the screen is opened
// again. After every frame the stored coins may move only together with an economy event of
// the right direction (or the host's coin grant), and the stored energy stays within 0..max.
// Afterwards the game must still find its way to the main menu by back keys and taps alone.
//
// Events per screen: 10,000 with TC_LONG_TESTS set, a short form otherwise (below);
// TC_MONKEY_EVENTS=N sets any count. TC_MONKEY_TRACE=1 prints every change of screen and of
// coins (to follow a failure).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/director.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/view.h"
#include "game/match/features/match_screen_fixture.h"
#include "game/manager/store_keys.h"
#include "game/match/match_codes.h"
#include "game/menus/coins_in_app.h"
#include "game/menus/custom_cc_layer.h"
#include "game/menus/game_settings_layer.h"
#include "game/menus/help_layer.h"
#include "game/menus/main_menu_layer.h"
#include "game/menus/out_of_energy.h"

namespace {

using screentest::Mode;

constexpr float kFrame = 1.0f / 60;
// Events off its screen before the monkey is put back there.
constexpr int kStrayEvents = 150;

// CI plays a short form that stays well inside the per-test timeout on a busy machine;
// TC_LONG_TESTS plays the full 10,000 events a screen.
int eventsPerScreen() {
  if (const char* n = std::getenv("TC_MONKEY_EVENTS"); n && std::atoi(n) > 0) return std::atoi(n);
  if (std::getenv("TC_LONG_TESTS")) return 10000;
#if defined(__SANITIZE_ADDRESS__)
  return 800;
#else
  return 2500;
#endif
}

enum class Start { MainMenu, ModeScreen, Shop, OutOfEnergy, Help, Match, MsgScreen };

struct MonkeyCase {
  const char* name;
  Start start;
  Mode mode = Mode::QuickPlay;  // the mode screen's, the match's
  int msgId = 0;                // the message screen's
};

std::ostream& operator<<(std::ostream& os, const MonkeyCase& c) { return os << c.name; }

bool shown(const engine::Node* node) {
  for (const engine::Node* n = node; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return node != nullptr;
}

class MonkeyTest : public screentest::MatchScreenTest, public testing::WithParamInterface<MonkeyCase> {
 protected:
  // The host answers at once on the next frame: purchases credit coins, videos complete.
  void prepareHost(host::DesktopHost::Config& config) override { config.answerDelayFrames = 1; }

  void SetUp() override {
    MatchScreenTest::SetUp();
    // Coins enough that the paid buttons (add-ons, reviews, energy) do spend.
    store().setInt(keys::GDS_MyVuduDarav.name, 5000);
    ASSERT_TRUE(launchApp());
    engine::Director::shared().setDrawingEnabled(false);
    gm = GameManager::sharedGameManager();
    coins = storedCoins();
  }

  int storedCoins() { return store().getInt(keys::GDS_MyVuduDarav.name, 0); }

  /// A later start of the game on the same store (the monkey answered YES to leaving it).
  void relaunch() {
    app.reset();
    engine::Director::shared().reset();
    engine::NotificationCenter::shared().clear();
    GameManager::purgeSharedGameManager();
    ASSERT_TRUE(launchApp());
    engine::Director::shared().setDrawingEnabled(false);
    gm = GameManager::sharedGameManager();
    layer = nullptr;
    ++relaunches;
  }

  /// One frame, the host's answers due, the clock's second every 60 frames, then the checks.
  void frame() {
    engine::Director::shared().stepFrame(kFrame);
    hostSide->update();
    if (std::getenv("TC_MONKEY_TRACE") && (gm->currentState != lastState || gm->ingame_msg_state != lastScreen)) {
      lastState = gm->currentState;
      lastScreen = gm->ingame_msg_state;
      std::printf("event %d frame %ld: %s\n", event, frameCount, describeScreen().c_str());
    }
    if (++frameCount % 60 == 0) ++now;
    checkLedger();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  /// Coins moved since the last frame only with an event that says so: a spend for less,
  /// an earn or the host's credit (a purchase result, a grant) for more.
  void checkLedger() {
    bool earned = false, spent = false;
    const auto& calls = hostSide->calls();
    for (; seenCalls < calls.size(); ++seenCalls) {
      const host::HostCallRecord& c = calls[seenCalls];
      if (c.method != "FlurryWithEventParam") continue;
      const std::string text = c.toString();
      if (text.find("_ECONOMY\", \"") == std::string::npos) continue;
      earned |= text.find("_EARN\"") != std::string::npos;
      spent |= text.find("_SPEND\"") != std::string::npos;
    }
    // The host's own rewards, paid from its answer or a moment later: a watched video and a
    // social login each pay their configured amount once.
    const auto& delivered = hostSide->deliveredCallbacks();
    for (; seenDelivered < delivered.size(); ++seenDelivered) {
      const std::string& d = delivered[seenDelivered];
      earned |= d.rfind("onResultInApp(", 0) == 0 || d.rfind("onUpdateMyVuduDarav(", 0) == 0;
      if (d.rfind("onIncentVideoPlayed(", 0) == 0)
        hostRewards.push_back({frameCount, gm->getIntegerForKey(keys::CoinsOnVideoWatch)});
      if (d.rfind("onFBButtonClicked(", 0) == 0 && d != "onFBButtonClicked(false)")
        hostRewards.push_back({frameCount, gm->getIntegerForKey(keys::fb_login_coins_reward)});
    }
    while (!hostRewards.empty() && frameCount - hostRewards.front().frame > 120) hostRewards.erase(hostRewards.begin());
    const int nowCoins = storedCoins();
    const std::string move = "coins " + std::to_string(coins) + " -> " + std::to_string(nowCoins);
    if (nowCoins < coins && !spent) fault(move + " without a spend event");
    if (nowCoins > coins && !earned) {
      // One reward waiting of that amount pays it, or the earliest few adding up to it.
      const long rise = static_cast<long>(nowCoins) - coins;
      auto one = std::find_if(hostRewards.begin(), hostRewards.end(), [&](const HostReward& r) { return r.coins == rise; });
      long sum = 0;
      std::size_t paid = 0;
      while (paid < hostRewards.size() && sum < rise) sum += hostRewards[paid++].coins;
      if (one != hostRewards.end()) {
        hostRewards.erase(one);
      } else if (sum == rise) {
        hostRewards.erase(hostRewards.begin(), hostRewards.begin() + static_cast<long>(paid));
      } else {
        std::string waiting;
        for (const HostReward& r : hostRewards) waiting += " " + std::to_string(r.coins) + "@" + std::to_string(r.frame);
        fault(move + " at frame " + std::to_string(frameCount) +
              " without an earn event, a purchase or a host reward to pay (waiting:" + waiting + ")");
      }
    }
    if (std::getenv("TC_MONKEY_TRACE") && nowCoins != coins)
      std::printf("event %d frame %ld: %s (state %d, screen %d)\n", event, frameCount, move.c_str(), gm->currentState,
                  gm->ingame_msg_state);
    coins = nowCoins;
    const int energy = store().getInt(keys::GDS_TR_LIVES2V19.name, 0);
    if (energy < 0 || energy > gm->GET_MAX_LIVES()) fault("energy " + std::to_string(energy));
  }
  void fault(const std::string& what) {
    if (faults.size() < 10)
      faults.push_back(what + " at event " + std::to_string(event) + " (state " + std::to_string(gm->currentState) +
                       ", screen " + std::to_string(gm->ingame_msg_state) + ")");
  }

  // --- the monkey's hands: everything through the view's input queue -----------------------

  engine::View* view() { return engine::Director::shared().getView(); }

  /// A random point of the frame, in frame pixels.
  engine::Vec2 anywhere() {
    const engine::Size f = view()->getFrameSize();
    return engine::Vec2(static_cast<float>(rng() % static_cast<unsigned>(f.width)),
                        static_cast<float>(rng() % static_cast<unsigned>(f.height)));
  }
  /// Near the middle of a random shown button of the running scene (a monkey finds buttons
  /// far more often than chance would), or anywhere when none shows.
  engine::Vec2 somewhereOnAButton() {
    std::vector<engine::MenuItem*> items;
    if (engine::Scene* s = engine::Director::shared().getRunningScene())
      for (engine::MenuItem* item : descendantsOf<engine::MenuItem>(s))
        if (shown(item)) items.push_back(item);
    if (items.empty()) return anywhere();
    const engine::MenuItem* item = items[rng() % items.size()];
    const engine::Size cs = item->getContentSize();
    const float fx = static_cast<float>(rng() % 80 + 10) / 100, fy = static_cast<float>(rng() % 80 + 10) / 100;
    return view()->designToFramePixels(item->convertToWorldSpace(engine::Vec2(cs.width * fx, cs.height * fy)));
  }

  void tapAt(engine::Vec2 p) {
    view()->queueTouchBegan(0, p.x, p.y);
    view()->queueTouchEnded(0, p.x, p.y);
    frame();
  }
  /// Down, held, moved in a few steps to random points, up (or cancelled, as the system does).
  void drag() {
    engine::Vec2 p = somewhereOrAnywhere();
    view()->queueTouchBegan(0, p.x, p.y);
    frames(static_cast<int>(rng() % 3));
    const int moves = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < moves; ++i) {
      p = anywhere();
      view()->queueTouchMoved(0, p.x, p.y);
      frame();
    }
    if (rng() % 8 == 0) view()->queueTouchCancelled(0, p.x, p.y);
    else view()->queueTouchEnded(0, p.x, p.y);
    frame();
  }
  /// A finger held down for up to a second.
  void longPress() {
    const engine::Vec2 p = somewhereOrAnywhere();
    view()->queueTouchBegan(0, p.x, p.y);
    frames(1 + static_cast<int>(rng() % 60));
    view()->queueTouchEnded(0, p.x, p.y);
    frame();
  }
  /// A second finger comes down while the first is held; they lift in either order.
  void twoFingers() {
    const engine::Vec2 a = somewhereOrAnywhere(), b = somewhereOrAnywhere();
    view()->queueTouchBegan(0, a.x, a.y);
    view()->queueTouchBegan(1, b.x, b.y);
    frame();
    if (rng() % 2) {
      view()->queueTouchEnded(1, b.x, b.y);
      view()->queueTouchEnded(0, a.x, a.y);
    } else {
      view()->queueTouchEnded(0, a.x, a.y);
      view()->queueTouchEnded(1, b.x, b.y);
    }
    frame();
  }
  void backPress() {
    view()->queueKeyPressed(engine::KeyCode::Back);
    view()->queueKeyReleased(engine::KeyCode::Back);
    frame();
  }
  engine::Vec2 somewhereOrAnywhere() { return rng() % 2 ? somewhereOnAButton() : anywhere(); }

  /// One random event, then a frame for the game to answer it.
  void poke() {
    const unsigned kind = rng() % 100;
    if (kind < 45) tapAt(somewhereOnAButton());
    else if (kind < 65) tapAt(anywhere());
    else if (kind < 78) drag();
    else if (kind < 84) longPress();
    else if (kind < 88) twoFingers();
    else if (kind < 96) backPress();
    else frames(1 + static_cast<int>(rng() % 30));  // the monkey looks at the screen a while
  }

  // --- where the monkey is put ----------------------------------------------------------------

  static engine::MenuItem* findTagged(const engine::Node* root, int tag) {
    for (engine::MenuItem* item : descendantsOf<engine::MenuItem>(root))
      if (item->getTag() == tag) return item;
    return nullptr;
  }

  template <class T>
  static bool sceneHolds() {
    engine::Scene* s = engine::Director::shared().getRunningScene();
    return s && !descendantsOf<T>(s).empty();
  }

  bool onScreen(const MonkeyCase& c) {
    switch (c.start) {
      case Start::MainMenu: return gm->currentState == STATE_MAIN_MENU && runningLayer<MainMenuLayer>();
      case Start::ModeScreen: return gm->currentState == STATE_GAME_SETTINGS && runningLayer<GameSettingsLayer>();
      case Start::Shop: return sceneHolds<CoinsInApp>();
      case Start::OutOfEnergy: return sceneHolds<OutOfEnergy>();
      case Start::Help: return gm->currentState == STATE_HELP && runningLayer<HelpLayer>();
      case Start::Match: return gm->currentState == STATE_IN_GAME && runningLayer<GameLayer_Cric>();
      case Start::MsgScreen:
        return gm->currentState == STATE_IN_GAME && runningLayer<GameLayer_Cric>() && gm->ingame_msg_state == c.msgId;
    }
    return false;
  }

  void settleFrames() { frames(42); }

  MainMenuLayer* toMainMenu() {
    if (!runningLayer<MainMenuLayer>()) {
      gm->SwitchState(STATE_MAIN_MENU);
      settleFrames();
    }
    return runningLayer<MainMenuLayer>();
  }

  /// Opens the case's screen from wherever the game is.
  void open(const MonkeyCase& c) {
    switch (c.start) {
      case Start::MainMenu: toMainMenu(); break;
      case Start::ModeScreen:
        gm->playType = c.mode == Mode::Tournament ? 1 : 0;
        gm->isVersusSelected = c.mode == Mode::VersusFirst;
        gm->SwitchState(STATE_GAME_SETTINGS);
        settleFrames();
        break;
      case Start::Shop:
        if (MainMenuLayer* menu = toMainMenu(); menu && !sceneHolds<CoinsInApp>()) menu->createCoinInAppLayer();
        frame();
        break;
      case Start::OutOfEnergy:
        if (MainMenuLayer* menu = toMainMenu(); menu && !sceneHolds<OutOfEnergy>()) menu->createOutOfEnergyLayer();
        frame();
        break;
      case Start::Help:
        gm->SwitchState(STATE_HELP);
        settleFrames();
        break;
      case Start::Match: enterMatch(c.mode); break;
      case Start::MsgScreen:
        if (gm->currentState != STATE_IN_GAME || !runningLayer<GameLayer_Cric>()) enterMatch(c.mode);
        layer = gm->gameLayer;
        ASSERT_NE(layer, nullptr) << "no match at event " << event << ": " << describeScreen();
        if (gm->ingame_msg_state != 0) layer->removeMsgScreen();
        if (c.msgId == MSG_OUT_OF_ENERGY) {
          // Only a restart short of energy opens it: the HUD's replay button, tapped.
          store().setInt(keys::GDS_TR_LIVES2V19.name, 0);
          frames(40);  // a shot panel in the way goes
          tapNode(findTagged(layer, hud::kReplayButtonTag));
        } else {
          layer->addMsgScreen(c.msgId);
        }
        frame();
        break;
    }
    ++opened;
  }

  /// The game taken to the main menu as a player would: a button that leads away (on a
  /// dialog, a result or pause screen), else the back key. A game the monkey left is
  /// started again. True when the main menu runs.
  bool findMainMenu() {
    static const char* const kWayHome[] = {"MENU", "END GAME", "BACK", "YES", "CONTINUE", "OKAY", "SKIP", "CANCEL"};
    for (int attempt = 0; attempt < 120; ++attempt) {
      if (engine::Director::shared().isEnded()) relaunch();
      if (gm->currentState == STATE_MAIN_MENU && runningLayer<MainMenuLayer>()) return true;
      engine::MenuItem* away = nullptr;
      if (engine::Scene* s = engine::Director::shared().getRunningScene())
        for (const char* caption : kWayHome) {
          engine::MenuItem* item = itemWithCaption(s, caption);
          if (item && shown(item)) {
            away = item;
            break;
          }
        }
      // The way home when one shows; else the back key, and now and then any button (a
      // screen may close only by a tap on it, as the spin wheel's does).
      if (away && attempt % 3 != 2) tapNode(away);
      else if (attempt % 3 == 2) tapAt(somewhereOnAButton());
      else backKey();
      settleFrames();
    }
    return false;
  }

  /// What the player sees, for a failure's message: the scene's layers and shown captions.
  std::string describeScreen() {
    std::string out = "state " + std::to_string(gm->currentState) + ", screen " + std::to_string(gm->ingame_msg_state);
    engine::Scene* s = engine::Director::shared().getRunningScene();
    if (!s) return out + ", no scene";
    out += ", scene " + std::string(typeid(*s).name()) + " {";
    for (engine::Node* child : s->getChildren()) out += std::string(" ") + typeid(*child).name();
    out += " } buttons:";
    int pictures = 0;
    for (engine::MenuItem* item : descendantsOf<engine::MenuItem>(s)) {
      if (!shown(item)) continue;
      const auto captions = descendantsOf<engine::Label>(item);
      pictures += captions.empty();
      for (engine::Label* l : captions) out += " \"" + l->getString() + "\"";
    }
    return out + " and " + std::to_string(pictures) + " without a caption";
  }

  std::mt19937 rng;
  int lastState = -1, lastScreen = -1;
  std::size_t seenCalls = 0, seenDelivered = 0;
  int coins = 0;
  long frameCount = 0;
  int event = 0;
  int relaunches = 0;
  int opened = 0;
  std::vector<std::string> faults;
  struct HostReward {
    long frame;
    int coins;
  };
  std::vector<HostReward> hostRewards;  // announced by the host, not paid yet
};

TEST_P(MonkeyTest, RandomInputBreaksNothingAndTheMenuIsStillReached) {
  const MonkeyCase& c = GetParam();
  std::uint32_t seed = 2166136261u;  // the case's name, hashed: each case its own sequence
  for (const char* p = c.name; *p; ++p) seed = (seed ^ static_cast<unsigned char>(*p)) * 16777619u;
  rng.seed(seed);
  if (c.start == Start::OutOfEnergy) store().setInt(keys::GDS_TR_LIVES2V19.name, 0);
  settleFrames();
  open(c);
  ASSERT_TRUE(onScreen(c)) << "the screen did not open";

  int stray = 0;
  for (event = 0; event < eventsPerScreen(); ++event) {
    if (engine::Director::shared().isEnded()) {
      relaunch();
      open(c);
      stray = 0;
    } else if (onScreen(c)) {
      stray = 0;
    } else if (++stray >= kStrayEvents) {
      open(c);
      stray = 0;
    }
    poke();
    if (HasFatalFailure() || faults.size() >= 10) break;
  }
  EXPECT_EQ(faults, std::vector<std::string>{});

  EXPECT_TRUE(findMainMenu()) << describeScreen();
  RecordProperty("relaunches", relaunches);
  RecordProperty("screen_opened", opened);
}

const MonkeyCase kCases[] = {
    {"MainMenu", Start::MainMenu},
    {"ModeScreenTournament", Start::ModeScreen, Mode::Tournament},
    {"ModeScreenQuickPlay", Start::ModeScreen, Mode::QuickPlay},
    {"ModeScreenVersus", Start::ModeScreen, Mode::VersusFirst},
    {"Shop", Start::Shop},
    {"OutOfEnergy", Start::OutOfEnergy},
    {"Help", Start::Help},
    {"MatchQuickPlay", Start::Match, Mode::QuickPlay},
    {"MatchTournament", Start::Match, Mode::Tournament},
    {"MatchVersusFirstTurn", Start::Match, Mode::VersusFirst},
    {"MatchVersusChase", Start::Match, Mode::VersusChase},
    {"QuickPlaySetUp", Start::MsgScreen, Mode::QuickPlay, MSG_MATCH_SETUP},
    {"QuickPlayRestart", Start::MsgScreen, Mode::QuickPlay, MSG_RESTART},
    {"QuickPlayWon", Start::MsgScreen, Mode::QuickPlay, MSG_MATCH_WON},
    {"QuickPlayOver", Start::MsgScreen, Mode::QuickPlay, MSG_MATCH_OVER},
    {"QuickPlayOverUp", Start::MsgScreen, Mode::QuickPlay, MSG_OVER_UP},
    {"QuickPlayPaused", Start::MsgScreen, Mode::QuickPlay, MSG_PAUSED},
    {"QuickPlaySetUpAddOns", Start::MsgScreen, Mode::QuickPlay, MSG_MATCH_SETUP_ADDONS},
    {"QuickPlayOutOfEnergy", Start::MsgScreen, Mode::QuickPlay, MSG_OUT_OF_ENERGY},
    {"TournamentAddOns", Start::MsgScreen, Mode::Tournament, MSG_ADDONS},
    {"TournamentOverUp", Start::MsgScreen, Mode::Tournament, MSG_OVER_UP},
    {"TournamentMilestone", Start::MsgScreen, Mode::Tournament, MSG_MILESTONE},
    {"TournamentSpinWheel", Start::MsgScreen, Mode::Tournament, MSG_SPIN_WHEEL},
    {"TournamentScoreboard", Start::MsgScreen, Mode::Tournament, MSG_SCOREBOARD},
    {"TournamentChallengeOffer", Start::MsgScreen, Mode::Tournament, MSG_MINI_CH_OFFER},
    {"TournamentChallengePassed", Start::MsgScreen, Mode::Tournament, MSG_MINI_CH_PASSED},
    {"TournamentChallengeFailed", Start::MsgScreen, Mode::Tournament, MSG_MINI_CH_FAILED},
    {"TournamentNoBallReview", Start::MsgScreen, Mode::Tournament, MSG_NB_REVIEW},
    {"TournamentExtraWicket", Start::MsgScreen, Mode::Tournament, MSG_EXTRA_WICKET},
    {"TournamentPaused", Start::MsgScreen, Mode::Tournament, MSG_PAUSED},
    {"TournamentOver", Start::MsgScreen, Mode::Tournament, MSG_MATCH_OVER},
    {"VersusFirstTurnSetUp", Start::MsgScreen, Mode::VersusFirst, MSG_MATCH_SETUP_ADDONS},
    {"VersusFirstTurnOver", Start::MsgScreen, Mode::VersusFirst, MSG_MATCH_OVER},
    {"VersusChaseWon", Start::MsgScreen, Mode::VersusChase, MSG_MATCH_WON},
    {"VersusChaseOver", Start::MsgScreen, Mode::VersusChase, MSG_MATCH_OVER},
};

INSTANTIATE_TEST_SUITE_P(Screens, MonkeyTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MonkeyCase>& p) { return std::string(p.param.name); });

}  // namespace
