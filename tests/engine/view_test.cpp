// The view: a real (dummy-driver) window whose SDL input becomes queued engine input,
// and the windowed main loop ending by request.
#include "engine/view.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine_internal/render_device.h"
#include "engine_test_fixtures.h"

using namespace engine;

namespace {

// Writes each touch and key release as one line of text, so a test can compare the whole sequence,
// order included, in a single check.
class Recorder : public Layer {
 public:
  static Recorder* create() { return createAutoreleased<Recorder>(); }
  bool onTouchBegan(Touch* t, Event*) override {
    log.push_back("began " + where(t));
    // True claims the touch; the test expects the move and the end of the same touch to follow.
    return true;
  }
  void onTouchMoved(Touch* t, Event*) override { log.push_back("moved " + where(t)); }
  void onTouchEnded(Touch* t, Event*) override { log.push_back("ended " + where(t)); }
  void onKeyReleased(KeyCode code, Event*) override {
    log.push_back("key " + std::to_string(static_cast<int>(code)));
  }
  // The casts cut off fractions, so exact text is only dependable for points that fall on whole
  // design coordinates.
  static std::string where(Touch* t) {
    return std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y));
  }
  std::vector<std::string> log;
};

class ViewTest : public etest::CleanDirectorTest {};

// SDL_PushEvent returns 1 only if the event was really queued, 0 if a filter dropped it and a
// negative number on error. It copies the event, so the by-value parameter may go away afterwards.
// A failed ASSERT leaves only this helper, not the test that called it.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// The braces zero all other fields, the window id included, so the view sees only the type, button
// and position set here.
SDL_Event mouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Only the keycode is filled in and the scancode stays zero, so keys have to be recognised by
// their keycode.
SDL_Event key(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}

TEST_F(ViewTest, MouseAndKeysOfAWindowArriveAsTouchesAndTheBackKey) {
  View* view = View::createWindowed("TavrinCricket", Size(320, 480));
  ASSERT_NE(view, nullptr) << SDL_GetError();
  ASSERT_NE(view->getRenderer(), nullptr);
  EXPECT_FALSE(view->isHeadless());
  Director::shared().setView(view);
  // Design and window are both 2:3, so the scale is exactly 2 and NoBorder crops nothing.
  view->setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
  Scene* scene = Scene::create();
  Director::shared().runWithScene(scene);
  Recorder* r = Recorder::create();
  scene->addChild(r);
  r->setTouchEnabled(true);
  r->setKeypadEnabled(true);

  SDL_Event motionIdle{};
  motionIdle.type = SDL_MOUSEMOTION;
  motionIdle.motion.x = 5;
  motionIdle.motion.y = 5;
  push(motionIdle);  // no button down: not a touch
  // Window y runs down and design y runs up: (160,240) doubles to (320,480), and 960 - 480 gives
  // 480 from the bottom.
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 160, 240));
  // The copied event still has no button state set, so the view must know from the button event
  // before it that a press is under way.
  SDL_Event motion = motionIdle;
  motion.motion.x = 170;
  motion.motion.y = 240;
  push(motion);
  // The lower edge of the window, y 480, is design y 0, and x 170 becomes 340: hence "ended
  // 340,0".
  push(mouseButton(SDL_MOUSEBUTTONUP, 170, 480));
  // Escape and the platform's back key must arrive as the same engine key, which is why the
  // expected log holds "key 6" twice.
  push(key(SDL_KEYUP, SDLK_ESCAPE));
  push(key(SDL_KEYUP, SDLK_AC_BACK));
  push(key(SDL_KEYUP, SDLK_F13));  // not a key the engine reports
  // Polling only turns SDL events into queued input; the listeners hear of them during the frame
  // step that follows.
  EXPECT_TRUE(view->pollPlatformEvents());
  Director::shared().stepFrame(1.0f / 60);
  EXPECT_EQ(r->log, (std::vector<std::string>{"began 320,480", "moved 340,480", "ended 340,0",
                                              "key 6", "key 6"}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  // A quit event shows in two ways: this poll returns false, and the view remembers the request.
  EXPECT_FALSE(view->pollPlatformEvents());
  EXPECT_TRUE(view->isQuitRequested());
}

// ---- A resized window ---------------------------------------------------------------------

struct WindowShape {
  int width, height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then show 900x400 instead of raw bytes.
void PrintTo(const WindowShape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// The fixture base is already a test class, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class ResizedWindow : public etest::CleanDirectorTest,
                      public ::testing::WithParamInterface<WindowShape> {};

// The window's pixels as the player sees them (RGBA, rows from the top).
std::vector<Uint8> windowPixels(View* view, int w, int h) {
  SDL_Renderer* sdl = engine::RenderDevice::sdlRenderer(*view->getRenderer());
  // A null target selects the window itself. With a texture still set as target, the read below
  // would return that texture's pixels instead.
  SDL_SetRenderTarget(sdl, nullptr);
  // Four bytes per pixel without row padding, matching the pitch of w * 4 below. RGBA32 puts the
  // bytes in the order R, G, B, A on any byte order, which callers rely on when they index them.
  std::vector<Uint8> px(static_cast<std::size_t>(w) * h * 4);
  EXPECT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4), 0) << SDL_GetError();
  return px;
}

TEST_P(ResizedWindow, KeepsThePicturesShapeWithBarsAndAPressOnTheDrawnButtonPressesIt) {
  const WindowShape shape = GetParam();
  View* view = View::createWindowed("TavrinCricket", Size(320, 480));
  ASSERT_NE(view, nullptr) << SDL_GetError();
  Director& d = Director::shared();
  d.setView(view);
  view->setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
  Scene* scene = Scene::create();
  d.runWithScene(scene);
  // Blue fills the whole design, so the picture can be told apart from both the black bars and the
  // red button.
  scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
  // A red button low on the right of the design.
  int presses = 0;
  LayerColor* face = LayerColor::create(Color4B(255, 0, 0, 255), 120, 80);
  MenuItemSprite* button = MenuItemSprite::create(face, nullptr, [&](Ref*) { ++presses; });
  Menu* menu = Menu::create(button);
  // With the menu at the origin, the button's position below is directly in design coordinates.
  menu->setPosition(Vec2(0, 0));
  button->setPosition(Vec2(480, 200));
  scene->addChild(menu);

  // The scene was laid out for the first window size and is not touched again, so fitting it to
  // the new shape is entirely the view's work.
  view->setWindowSize(shape.width, shape.height);
  EXPECT_TRUE(view->pollPlatformEvents());
  d.stepFrame(1.0f / 60);
  ASSERT_EQ(view->getWindowSize().width, shape.width);
  ASSERT_EQ(view->getWindowSize().height, shape.height);

  // The picture: the frame's 2:3 shape, as large as fits, centred.
  const Rect pic = view->getPresentRect();
  // In a 900x400 window the height decides: 400 * 2/3 is about 267 wide, with bars of about 316 on
  // either side. In 300x900 the width decides: 450 high, with bars of 225 above and below. The
  // tolerances allow for rounding to whole pixels.
  EXPECT_NEAR(pic.size.width / pic.size.height, 2.0 / 3.0, 0.01);
  EXPECT_TRUE(pic.size.width == shape.width || pic.size.height == shape.height);
  EXPECT_LE(pic.size.width, shape.width);
  EXPECT_LE(pic.size.height, shape.height);
  EXPECT_NEAR(pic.origin.x, (shape.width - pic.size.width) / 2, 1);
  EXPECT_NEAR(pic.origin.y, (shape.height - pic.size.height) / 2, 1);

  // Find the button where it is drawn in the window, and the bars beside the picture.
  std::vector<Uint8> px = windowPixels(view, shape.width, shape.height);
  auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * shape.width + x) * 4]; };
  // Sums of the coordinates of all red pixels and their number; their mean is the middle of the
  // button as drawn. The thresholds exclude the blue background and the black bars, and leave room
  // for blended edges.
  long sx = 0, sy = 0, n = 0;
  for (int y = 0; y < shape.height; ++y)
    for (int x = 0; x < shape.width; ++x)
      if (at(x, y)[0] > 200 && at(x, y)[2] < 50) sx += x, sy += y, ++n;
  // This must stop the test when nothing is found, because n is a divisor further down.
  ASSERT_GT(n, 0) << "the button is drawn";
  const float areaShare = static_cast<float>(n) / (pic.size.width * pic.size.height);
  // 120 x 80 out of 640 x 960 is 9600 / 614400, or 1/64 of the picture, whatever the size of the
  // window.
  EXPECT_NEAR(areaShare, (120.0f * 80.0f) / (640.0f * 960.0f), 0.003f) << "the button keeps its share of the picture";
  // With a bar at least 2 pixels wide, the sampled column lies inside the window and clear of the
  // rounded edge of the picture.
  if (pic.origin.x >= 2) {
    const Uint8* bar = at(static_cast<int>(pic.origin.x) - 2, shape.height / 2);
    EXPECT_EQ(bar[0] + bar[1] + bar[2], 0) << "a black bar left of the picture";
  }
  if (pic.origin.y >= 2) {
    const Uint8* bar = at(shape.width / 2, static_cast<int>(pic.origin.y) - 2);
    EXPECT_EQ(bar[0] + bar[1] + bar[2], 0) << "a black bar above the picture";
  }

  // A press where the button is drawn presses it.
  const int bx = static_cast<int>(sx / n), by = static_cast<int>(sy / n);
  push(mouseButton(SDL_MOUSEBUTTONDOWN, bx, by));
  push(mouseButton(SDL_MOUSEBUTTONUP, bx, by));
  EXPECT_TRUE(view->pollPlatformEvents());
  d.stepFrame(1.0f / 60);
  EXPECT_EQ(presses, 1) << "pressed at " << bx << "," << by;

  // A press on a bar touches nothing, even in line with the button.
  if (pic.origin.x >= 2) {
    // Column 1 is on the bar because the bar is at least 2 wide, and the row is the button's own,
    // so only x can rule the press out.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 1, by));
    push(mouseButton(SDL_MOUSEBUTTONUP, 1, by));
  }
  // Where a stretched picture would have put the button, there is none.
  const int stretchedX = static_cast<int>(480.0f / 640 * shape.width);
  const int stretchedY = static_cast<int>((960.0f - 200) / 960 * shape.height);
  const Uint8* there = at(stretchedX, stretchedY);
  // When the window is nearly 2:3 this point falls on the real button and a press there would
  // count, so the check is left out for such shapes.
  if (there[0] < 200) {
    push(mouseButton(SDL_MOUSEBUTTONDOWN, stretchedX, stretchedY));
    push(mouseButton(SDL_MOUSEBUTTONUP, stretchedX, stretchedY));
  }
  EXPECT_TRUE(view->pollPlatformEvents());
  d.stepFrame(1.0f / 60);
  EXPECT_EQ(presses, 1);
}

// Two wide shapes, one tall, one square, and two that miss 2:3 by a fraction of a pixel: 641 wide
// would need a height of 961.5, not 961.
INSTANTIATE_TEST_SUITE_P(Shapes, ResizedWindow,
                         ::testing::Values(WindowShape{900, 400}, WindowShape{1280, 720},
                                           WindowShape{300, 900}, WindowShape{333, 500},
                                           WindowShape{641, 961}, WindowShape{1000, 1000}));

// ---- The window's life ----------------------------------------------------------------------

class LifeApp : public Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  // The steps are only recorded, so the test can compare both their order and their number.
  void applicationDidEnterBackground() override { log.push_back("background"); }
  void applicationWillEnterForeground() override { log.push_back("foreground"); }
  std::vector<std::string> log;
};

SDL_Event windowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

// The window events in order of arrival, and the application steps they must lead to.
struct LifeCase {
  const char* name;
  std::vector<Uint8> events;
  std::vector<std::string> steps;
};

void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.name; }

class WindowLife : public etest::CleanDirectorTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(WindowLife, RunsTheApplicationsBackgroundAndForegroundStepsOncePerChange) {
  const LifeCase& c = GetParam();
  // Constructing the application is enough to make it the shared one that receives the steps; run
  // is not called here.
  LifeApp app;
  View* view = View::createWindowed("TavrinCricket", Size(160, 240));
  ASSERT_NE(view, nullptr) << SDL_GetError();
  Director::shared().setView(view);
  Director::shared().runWithScene(Scene::create());
  // All events are queued before the single poll, so leaving and coming back within one poll must
  // still give both steps and not cancel out.
  for (Uint8 e : c.events) push(windowEvent(e));
  EXPECT_TRUE(view->pollPlatformEvents());
  EXPECT_TRUE(app.log.empty()) << "the steps wait for the frame, in order with the input";
  Director::shared().stepFrame(1.0f / 60);
  EXPECT_EQ(app.log, c.steps);
}

// Being minimised, hidden or without focus each count as away. The first reason gives
// "background", and "foreground" comes only when none is left. In MinimisingAlsoLosesFocus the
// loss of focus adds a second reason and no step, the restore removes one, and the regained focus
// removes the last. A view starts in the foreground, so coming back without having left gives
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowLife,
    ::testing::Values(
        LifeCase{"MinimiseAndRestore", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                 {"background", "foreground"}},
        LifeCase{"FocusLostAndRegained", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                 {"background", "foreground"}},
        LifeCase{"HiddenAndShown", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, {"background", "foreground"}},
        LifeCase{"MinimisingAlsoLosesFocus",
                 {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED,
                  SDL_WINDOWEVENT_FOCUS_GAINED},
                 {"background", "foreground"}},
        LifeCase{"RestoredButStillWithoutFocus",
                 {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                 {"background"}},
        LifeCase{"ComingBackWithoutHavingLeft", {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED}, {}},
        LifeCase{"TwiceAway",
                 {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_LOST,
                  SDL_WINDOWEVENT_FOCUS_GAINED},
                 {"background", "foreground", "background", "foreground"}},
        LifeCase{"ResizingIsNoChange", {SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_EXPOSED}, {}}));

TEST_F(ViewTest, F12AsksForOneScreenshotAndReachesNoListener) {
  View* view = View::createWindowed("TavrinCricket", Size(160, 240));
  ASSERT_NE(view, nullptr) << SDL_GetError();
  Director::shared().setView(view);
  EXPECT_FALSE(view->takeScreenshotRequest());
  // Press and release together must make one request, not two, and neither may be left in the
  // queue for listeners.
  push(key(SDL_KEYDOWN, SDLK_F12));
  push(key(SDL_KEYUP, SDLK_F12));
  EXPECT_TRUE(view->pollPlatformEvents());
  EXPECT_EQ(view->queuedEventCount(), 0u);
  EXPECT_TRUE(view->takeScreenshotRequest());
  // Taking the request clears it, so one key press cannot produce a screenshot on each following
  // frame.
  EXPECT_FALSE(view->takeScreenshotRequest());
}

TEST_F(ViewTest, ViewsRefuseAnEmptyFrame) {
  // One bad side is enough for a refusal, whether it is zero or negative.
  EXPECT_EQ(View::createHeadless(Size(0, 100)), nullptr);
  EXPECT_EQ(View::createHeadless(Size(100, -1)), nullptr);
}

// A small game that sets up its own view and scene at launch and ends itself from a scheduled
// callback, so run can return without outside help.
class CountingApp : public Application {
 public:
  bool applicationDidFinishLaunching() override {
    ++launches;
    Director& d = Director::shared();
    d.setView(View::createHeadless(Size(64, 96), "TavrinCricket"));
    // A millisecond per frame keeps the real main loop short in the test.
    d.setAnimationInterval(1.0 / 1000);
    Scene* scene = Scene::create();
    // End the loop from inside the game after a few frames.
    scene->schedule([this](float) {
      // The callback uses the application through this, so it may only fire while the application
      // lives. If the loop went on after the third frame, the count would pass 3 and the test
      // would notice.
      if (++frames == 3) Director::shared().end();
    }, "count");
    d.runWithScene(scene);
    // The result is returned after the scene is already set to run, so a refused launch still
    // leaves a game that could count frames.
    return launchResult;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
  bool launchResult = true;
  int launches = 0;
  int frames = 0;
};

TEST_F(ViewTest, TheApplicationRunsTheMainLoopUntilTheGameEndsIt) {
  CountingApp app;
  EXPECT_EQ(Application::shared(), &app);
  // The result of run is an exit status: 0 after a normal end, 1 after a failed launch.
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(app.launches, 1);
  EXPECT_EQ(app.frames, 3);
  EXPECT_TRUE(Director::shared().isEnded());
  // The view is still there after the loop has ended, with the title given at its creation.
  EXPECT_EQ(Director::shared().getView()->getTitle(), "TavrinCricket");
}

TEST_F(ViewTest, AFailedLaunchReportsFailureWithoutRunningTheLoop) {
  CountingApp app;
  app.launchResult = false;
  EXPECT_EQ(app.run(), 1);
  // The scene and its callback were ready, so a count of 0 shows that the loop was never entered.
  EXPECT_EQ(app.frames, 0);
}

// The inner braces end the application's life before the check, so its destruction has to reset
// the shared pointer.
TEST_F(ViewTest, NoApplicationIsSharedOnceItIsGone) {
  { CountingApp app; }
  EXPECT_EQ(Application::shared(), nullptr);
}

}  // namespace
