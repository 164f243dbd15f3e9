// The application from launch through the screens, background and foreground, with
// the headless director stepped frame by frame and the desktop host recording every
// call; and the store across restarts of the process.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/app/game_app.h"
#include "support/fork_child.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "engine/transition.h"
#include "engine/view.h"
#include "game/hosted_fixture.h"
#include "host/analytics.h"
#include "host/desktop_host.h"
#include "game/match/game_layer_cric.h"
#include "game/menus/game_settings_layer.h"
#include "game/menus/help_layer.h"
#include "game/menus/ingame_intro_anim.h"
#include "game/menus/main_menu_layer.h"

using testsupport::HostedGameTest;

namespace {

// Runs a GameApp against process-wide singletons (director, manager, notification centre, store)
// and reads the results back from them and from the host's recorded calls. The test moves frames
// forward itself through step(), so a switch made on the manager shows in its state and layer
// pointers at once, while the running scene follows in later frames. Tests that launch repeatedly
// tear the old objects down first and leave the store alone, so stored counters carry over. The
// restart test launches in child processes that share one store folder, with a pinned clock.
class GameAppTest : public HostedGameTest {
 protected:
  /// A later launch in the same store: the process's objects are all rebuilt.
  bool relaunch() {
    // The application goes first, while the director and manager it was launched with still exist;
    // launchApp then builds a new set. The store is not touched, which is what makes this a later
    // launch and not a new installation.
    app.reset();
    engine::Director::shared().reset();
    engine::NotificationCenter::shared().clear();
    GameManager::purgeSharedGameManager();
    return launchApp();
  }

  void step(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame, since the cast alone would cut a product just
    // under a whole number down by one. So 0.1 s is 6 frames, 0.25 s is 15 and 1/60 s is 1.
    const int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) engine::Director::shared().stepFrame(1.0f / 60);
  }

  int calls(const char* method) { return hostSide->callCount(method); }

};

TEST_F(GameAppTest, LaunchSetsTheViewEngineAndManagerUpAndShowsTheMainMenu) {
  ASSERT_TRUE(launchApp());
  engine::Director& director = engine::Director::shared();
  GameManager* gm = GameManager::sharedGameManager();
  EXPECT_FALSE(director.isDisplayStats());
  EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
  // The main menu adds the advertising kit's folder behind the pictures'.
  EXPECT_EQ(engine::FileUtils::shared().getSearchPaths(), (std::vector<std::string>{"hd/", "greedygame/"}));
  EXPECT_EQ(gm->frameSize, engine::Size(640, 960));
  EXPECT_EQ(gm->designSize, gm->frameSize);
  EXPECT_EQ(director.getView()->getDesignResolutionSize(), engine::Size(640, 960));
  EXPECT_EQ(director.getView()->getResolutionPolicy(), engine::ResolutionPolicy::NoBorder);
  // The factor is 640 over the frame width, hence 1 on this frame.
  EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 1.0f);

  const engine::SurfaceAttributes surface = engine::View::getSurfaceAttributes();
  EXPECT_EQ(surface.red, 8);
  EXPECT_EQ(surface.green, 8);
  EXPECT_EQ(surface.blue, 8);
  EXPECT_EQ(surface.alpha, 8);
  EXPECT_EQ(surface.depth, 24);
  EXPECT_EQ(surface.stencil, 8);

  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
  EXPECT_NE(runningLayer<MainMenuLayer>(), nullptr);
  EXPECT_EQ(gm->mainMenuLayer, nullptr);  // the first menu is not recorded
  // The first launch in an empty store leaves the index at 1; the restart test sees it move to 2 a
  // day later.
  EXPECT_EQ(store().getInt("GDS_DAILY_BONUS_INDEX"), 1);

  ASSERT_EQ(calls("analytics.startSession"), 1);
  EXPECT_EQ(hostSide->callsTo("analytics.startSession")[0].args[0],
            engine::JavaValue(host::analyticsAppKey()));
  EXPECT_EQ(calls("analytics.setEventLoggingEnabled"), 1);
  EXPECT_EQ(calls("analytics.setDebugLogEnabled"), 1);
  EXPECT_EQ(calls("ads.initialize"), 0);  // the advertising kit is off by default
  // The menu must still be the running layer once frames have passed, not just straight after
  // launch.
  step(0.1f);
  EXPECT_NE(runningLayer<MainMenuLayer>(), nullptr);
}

TEST_F(GameAppTest, ContentScaleAndScaledCoordinatesFollowTheFrameWidth) {
  const struct {
    float w, h;
  } frames[] = {{640, 960}, {1080, 1920}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.w);
    // relaunch() always uses the default frame size, so the singletons are reset by hand here. The
    // previous application lives until launchApp assigns the new one to `app`.
    engine::Director::shared().reset();
    GameManager::purgeSharedGameManager();
    engine::NotificationCenter::shared().clear();
    ASSERT_TRUE(launchApp(engine::Size(f.w, f.h)));
    GameManager* gm = GameManager::sharedGameManager();
    // The content scale shrinks as the frame grows: 640 / 1080 is about 0.593.
    EXPECT_FLOAT_EQ(engine::Director::shared().getContentScaleFactor(), 640 / f.w);
    EXPECT_EQ(gm->frameSize, engine::Size(f.w, f.h));
    EXPECT_EQ(engine::Director::shared().getView()->getDesignResolutionSize(),
              engine::Size(f.w, f.h));
    // Coordinates go the other way, and each axis has its own ratio. On 1080 x 1920, x 640 becomes
    // 1080 and x 320 becomes 540 (a factor of 1.6875), while y 960 becomes 1920 (a factor of 2).
    EXPECT_FLOAT_EQ(gm->getScaledX(640), f.w);
    EXPECT_FLOAT_EQ(gm->getScaledY(960), f.h);
    EXPECT_FLOAT_EQ(gm->getScaledX(320), f.w / 2);
  }
}

TEST_F(GameAppTest, LaunchWithoutAViewCreatesOneTitledForTheGame) {
  // With an empty size launchApp sets no view on the director, so the view found below was created
  // by the application during its launch.
  ASSERT_TRUE(launchApp(engine::Size()));
  engine::View* view = engine::Director::shared().getView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getTitle(), "TavrinCricket");
  EXPECT_EQ(GameManager::sharedGameManager()->frameSize, view->getFrameSize());
}

TEST_F(GameAppTest, AdvertisingKitStartsOnlyWhenSwitchedOn) {
  // Stored before the launch, because the switch is read while the application comes up.
  store().setBool("isGreedyGameOn", true);
  ASSERT_TRUE(launchApp());
  EXPECT_EQ(calls("ads.initialize"), 1);
  const auto& paths = engine::FileUtils::shared().getSearchPaths();
  // The folder alone does not prove that the kit started, as the launch test finds it on the path
  // with the kit off; the count of ads.initialize does.
  EXPECT_NE(std::find(paths.begin(), paths.end(), "greedygame/"), paths.end());
}

TEST_F(GameAppTest, SocialLoginPromptCounterRunsOnlyWithSocialFeaturesOn) {
  // Each launch with social features on adds one to the counter, and reaching the period makes the
  // prompt due and sets the counter back to 0. With period 3 from 0 the launches count 1, 2, 3
  // (due, back to 0), 1. Period 0 counts 7 to 9 without a prompt, and with the features off 7
  // stays 7.
  const struct {
    const char* what;
    bool enabled;
    int probability;
    int counterBefore;
    std::vector<bool> due;
    int counterAfter;
  } cases[] = {
      {"social off", false, 1, 7, {false, false}, 7},
      {"every launch", true, 1, 0, {true, true, true}, 0},
      {"every third launch", true, 3, 0, {false, false, true, false}, 1},
      {"period 0: counted, never due", true, 0, 7, {false, false}, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store().setBool("isFBEnabled", c.enabled);
    store().setInt("fb_login_show_probability", c.probability);
    store().setInt("FB_LOGIN_SHOW_PROBABILITY_COUNTER", c.counterBefore);
    // The length of `due` sets the number of launches. The counter is written once per row,
    // outside this loop, so it has to survive each relaunch through the store.
    for (std::size_t i = 0; i < c.due.size(); ++i) {
      ASSERT_TRUE(relaunch());
      EXPECT_EQ(GameManager::sharedGameManager()->showFBLoginPromptDue, c.due[i])
          << "launch " << i + 1;
    }
    EXPECT_EQ(store().getInt("FB_LOGIN_SHOW_PROBABILITY_COUNTER"), c.counterAfter);
  }
}

TEST_F(GameAppTest, PlayerReachesTheMatchThroughModeScreenAndIntroAndReturnsToTheMenu) {
  ASSERT_TRUE(launchApp());
  GameManager* gm = GameManager::sharedGameManager();
  step(0.1f);

  gm->SwitchState(STATE_GAME_SETTINGS);
  step(1.0f / 60);
  EXPECT_NE(runningLayer<GameSettingsLayer>(), nullptr);  // no transition

  gm->setQuickPlayPreset();
  gm->SwitchState(STATE_INTRO_ANIM);
  EXPECT_EQ(gm->currentState, STATE_INTRO_ANIM);
  // The two waits bracket the fade: after 0.25 s the transition is itself the running scene, and
  // after 0.75 s it has given way to the intro's scene. runningLayer() finds no screen while the
  // transition runs.
  step(0.25f);
  EXPECT_NE(dynamic_cast<engine::TransitionScene*>(engine::Director::shared().getRunningScene()),
            nullptr);  // a fade is running
  step(0.5f);
  EXPECT_NE(runningLayer<IngameIntroAnim>(), nullptr);
  step(IngameIntroAnim::kIntroSeconds);  // the intro finishes and announces its removal
  // The test makes no switch of its own here; the end of the intro moves the manager on to the
  // match.
  EXPECT_EQ(gm->currentState, STATE_IN_GAME);
  ASSERT_NE(gm->gameLayer, nullptr);
  step(0.7f);
  // The manager's pointer was set when the state changed; after the fade the running scene must
  // hold that same layer, not a second one.
  EXPECT_EQ(runningLayer<GameLayer_Cric>(), gm->gameLayer);

  store().setBool(keys::GDS_iSpend_isOn(1), true);
  gm->SwitchState(STATE_MAIN_MENU);
  // Within the one call the manager lets go of the match layer and records the menu, before a
  // frame is drawn. This menu is recorded, unlike the one shown at launch.
  EXPECT_EQ(gm->gameLayer, nullptr);
  ASSERT_NE(gm->mainMenuLayer, nullptr);
  step(0.7f);
  EXPECT_EQ(runningLayer<MainMenuLayer>(), gm->mainMenuLayer);
  EXPECT_TRUE(store().getBool(keys::GDS_iSpend_isOn(1)));  // kept for the menu

  gm->SwitchState(STATE_HELP);
  // Leaving the menu clears its pointer at once, so nothing reaches the old layer through the
  // manager.
  EXPECT_EQ(gm->mainMenuLayer, nullptr);
  step(1.0f / 60);
  EXPECT_NE(runningLayer<HelpLayer>(), nullptr);
}

// Start-up decodes no sound effect (each is decoded at its first play); entering a match
// decodes the match's own, so that no ball waits for a sound file.
TEST_F(GameAppTest, SoundEffectsAreDecodedAtMatchEntryNotAtStartUp) {
  if (!engine::FileUtils::shared().isFileExist("hit.mp3")) GTEST_SKIP() << "no asset pack";
  engine::Audio::shared().shutdown();  // forget what earlier tests decoded
  ASSERT_TRUE(relaunch());
  const char* const matchEffects[] = {"hit.mp3", "hitand4.mp3", "six.mp3", "wickethit.mp3",
                                      "runup.mp3", "coins_collect.mp3"};
  // (The day's bonus of the first menu may pay coins and play their sound, decoding it then.)
  for (const char* e : matchEffects)
    if (std::string(e) != "coins_collect.mp3") {
      EXPECT_FALSE(engine::Audio::shared().isEffectLoaded(e)) << e;
    }
  GameManager* gm = GameManager::sharedGameManager();
  // Goes from the menu straight into the match, so the mode screen and intro have no part in the
  // decoding.
  gm->SwitchState(STATE_IN_GAME);
  step(0.7f);
  ASSERT_NE(gm->gameLayer, nullptr);
  // The coin sound is included this time: it must be loaded by now, whether the menu's bonus or
  // the match entry decoded it.
  for (const char* e : matchEffects) EXPECT_TRUE(engine::Audio::shared().isEffectLoaded(e)) << e;
}

TEST_F(GameAppTest, BackgroundDuringABareMatchOpensThePauseScreenAndNotOverAMessage) {
  const struct {
    const char* what;
    int msgState;
    int pausesExpected;
  } cases[] = {{"no message screen", 0, 1}, {"a result screen is up", 6, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(relaunch());
    GameManager* gm = GameManager::sharedGameManager();
    gm->SwitchState(STATE_IN_GAME);
    step(0.7f);
    ASSERT_NE(gm->gameLayer, nullptr);
    // Set by hand to stand for the screen that is up: with 0 the match is bare and one pause is
    // expected, with 6 none.
    gm->ingame_msg_state = c.msgState;
    app->applicationDidEnterBackground();
    // The director pauses in both rows; only the opening of the pause screen depends on the
    // message state.
    EXPECT_TRUE(engine::Director::shared().isPaused());
    EXPECT_EQ(gm->gameLayer->pauseCount, c.pausesExpected);
    app->applicationWillEnterForeground();
    EXPECT_FALSE(engine::Director::shared().isPaused());
    // Returning to the foreground neither opens a second pause screen nor closes the first, so the
    // count and the message state stay as the background left them.
    EXPECT_EQ(gm->gameLayer->pauseCount, c.pausesExpected);
    // The pause screen is up after a bare match went to the background.
    EXPECT_EQ(gm->ingame_msg_state, c.msgState == 0 ? MSG_PAUSED : c.msgState);
  }
}

TEST_F(GameAppTest, BackgroundAndForegroundCycleTheSessionEngineAndSound) {
  ASSERT_TRUE(launchApp());
  GameManager* gm = GameManager::sharedGameManager();
  step(0.1f);
  // Remembered instead of assumed, so the cycles below also hold without the asset pack: music
  // must come back only if it was playing before.
  const bool musicPlays = engine::Audio::shared().isBackgroundMusicPlaying();
  // The menu music plays when the asset pack has been generated (a full build does it).
  if (engine::FileUtils::shared().isFileExist("theme_music_64.mp3")) {
    ASSERT_TRUE(engine::Audio::shared().isAvailable());  // the dummy driver is a device
    EXPECT_TRUE(musicPlays);
  }
  for (int cycle = 0; cycle < 3; ++cycle) {
    app->applicationDidEnterBackground();
    EXPECT_TRUE(engine::Director::shared().isPaused());
    EXPECT_FALSE(engine::Audio::shared().isBackgroundMusicPlaying());
    step(0.1f);
    app->applicationWillEnterForeground();
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_EQ(engine::Audio::shared().isBackgroundMusicPlaying(), musicPlays);
    step(0.1f);
  }
  EXPECT_EQ(calls("analytics.endSession"), 3);
  // One session from the launch and one from each of the three returns; sessions end only on going
  // to the background, hence 3 above.
  EXPECT_EQ(calls("analytics.startSession"), 4);
  EXPECT_EQ(calls("detectGameLaunchSource"), 3);
  EXPECT_FALSE(gm->isBackFromBackground);  // only the mode screen asks for it
}

TEST_F(GameAppTest, ForegroundOnTheModeScreenAsksItToReReadTheEnergy) {
  ASSERT_TRUE(launchApp());
  GameManager* gm = GameManager::sharedGameManager();
  gm->SwitchState(STATE_GAME_SETTINGS);
  step(0.1f);
  app->applicationDidEnterBackground();
  // The background alone must not raise the flag; it is the return that does.
  EXPECT_FALSE(gm->isBackFromBackground);
  app->applicationWillEnterForeground();
  EXPECT_TRUE(gm->isBackFromBackground);
}

TEST_F(GameAppTest, ExitGameEndsTheLoopAndTheSession) {
  ASSERT_TRUE(launchApp());
  GameManager* gm = GameManager::sharedGameManager();
  // Changed in memory only. The last check finds it in the store, so leaving the game is what
  // saves it.
  gm->isSoundOn = false;
  gm->ExitGame();
  // One frame lets the director act on the request to end.
  step(1.0f / 60);
  EXPECT_TRUE(engine::Director::shared().isEnded());
  EXPECT_EQ(calls("setNotificationAlarm"), 1);
  EXPECT_EQ(calls("showAdsAtExit"), 1);
  EXPECT_EQ(calls("analytics.endSession"), 1);
  EXPECT_FALSE(store().getBool("bEffect", true));
}

// One launch in a child process with the store at `dir`; the child's exit code says
// whether it saw a first run (1) or a later one (0).
int launchInChildProcess(const std::string& dir, long now) {
  // The child inherits the parent's singletons, so they are reset before it opens the store at
  // `dir` and launches its own application.
  const auto launch = testsupport::runInChild([&](int) {
    engine::Director::shared().reset();
    engine::NotificationCenter::shared().clear();
    GameManager::purgeSharedGameManager();
    engine::Store::shared().setLocation(dir);
    // Read before the launch, which sets the key. Despite its name it holds true once a first run
    // has happened, so a missing key marks the first run.
    const bool firstRun = !engine::Store::shared().getBool("IS_FIRST_TIME");
    GameManager::setClock([now] { return now; });
    engine::View* view = engine::View::createHeadless(engine::Size(640, 960), "child");
    if (view) engine::Director::shared().setView(view);
    GameApp child;
    const bool launched = child.launch();
    for (int i = 0; i < 5; ++i) engine::Director::shared().stepFrame(1.0f / 60);
    engine::Store::shared().setInt("child_launches", engine::Store::shared().getInt("child_launches") + 1);
    // The next process sees only what has been written out, so the store is flushed before the
    // child ends.
    engine::Store::shared().flush();
    // 3 reports a failed launch, kept apart from the answers 0 and 1.
    return launched ? (firstRun ? 1 : 0) : 3;
  });
  return launch.exitCode();
}

TEST_F(GameAppTest, StoreSurvivesRestartsFirstRunKeysWrittenOnceAndKept) {
  // The parent closes its store before each child runs and opens it again only to look or to make
  // changes.
  store().close();
  const std::string dir = testsupport::freshStoreDir();
  ASSERT_EQ(launchInChildProcess(dir, now), 1);

  engine::Store::shared().setLocation(dir);
  EXPECT_TRUE(store().getBool("IS_FIRST_TIME"));
  EXPECT_EQ(store().getInt("LEVEL"), 11);
  EXPECT_TRUE(store().getBool("bEffect"));
  EXPECT_EQ(store().getInt("GDS_DAILY_BONUS_INDEX"), 1);
  // The player changes things between launches.
  store().setInt("LEVEL", 4);
  store().setBool("bEffect", false);
  store().setInt("GDS_HIGHSCORE_TOURNAMENT", 900);
  // Closing hands the changed values over to the next child, which must keep them and not write
  // the first-run values again.
  store().close();

  const long nextDay = now + 24 * 3600;
  ASSERT_EQ(launchInChildProcess(dir, nextDay), 0);
  // A minute after the second launch, so no further day has begun and the bonus index moves once
  // over both launches.
  ASSERT_EQ(launchInChildProcess(dir, nextDay + 60), 0);

  engine::Store::shared().setLocation(dir);
  EXPECT_EQ(store().getInt("child_launches"), 3);
  EXPECT_EQ(store().getInt("LEVEL"), 4);
  // The default of true makes a lost key fail the check.
  EXPECT_FALSE(store().getBool("bEffect", true));
  EXPECT_EQ(store().getInt("GDS_HIGHSCORE_TOURNAMENT"), 900);
  EXPECT_EQ(store().getInt("GDS_DAILY_BONUS_INDEX"), 2);  // one step for the new day
  // The time of the second launch, not of the third: a launch on the same day leaves the stamp
  // alone.
  EXPECT_EQ(GameManager::sharedGameManager()->getTimeForKey("GDS_TODAY_SERVER_TIMESTAMP"), nextDay);
}

}  // namespace
