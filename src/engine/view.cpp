/*
 * Opens an SDL window or an in-memory frame, draws it through one renderer and turns platform
 * events into queued input. Positions pass through three spaces: window pixels map through the
 * present rectangle to frame pixels, and those map through the viewport and scale to design points
 * with y flipped. Input takes two steps: pollPlatformEvents translates SDL events into the queue,
 * then deliverQueuedEvents empties it into the dispatcher and the application. The frame size is
 * fixed in init and both mappings divide by or scale from it, so init has to succeed before they
 * mean anything.
 */
#include "engine/view.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/application.h"
#include "engine/event_dispatcher.h"
#include "engine/renderer.h"
#include "engine_internal/render_device.h"

namespace engine {

namespace {
// One set shared by all views. Only the windowed branch of init reads it, so a change made
// afterwards does not touch a window that is already open.
SurfaceAttributes g_surfaceAttributes;
}

void View::setSurfaceAttributes(const SurfaceAttributes& attributes) {
  g_surfaceAttributes = attributes;
}

SurfaceAttributes View::getSurfaceAttributes() { return g_surfaceAttributes; }

View* View::createWindowed(const std::string& title, Size framePixels, Size windowPixels) {
  return createAutoreleased<View>(title, framePixels, false, windowPixels);
}

// SDL counts subsystem starts, so the paired init and quit here leave video running for a view
// that started it itself. A failed start, a failed query or an empty area all give a zero size.
Size View::usableDisplaySize() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Size();
  SDL_Rect r{0, 0, 0, 0};
  Size out;
  if (SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0)
    out = Size(static_cast<float>(r.w), static_cast<float>(r.h));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return out;
}

View* View::createHeadless(Size framePixels, const std::string& title) {
  return createAutoreleased<View>(title, framePixels, true);
}

// The SDL side of a view, kept here so that view.h names no platform type.
struct View::Platform {
  // A windowed view sets this and a headless one sets surface; the destructor frees whichever is
  // there.
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // headless frame
};
// Holds a reference to the event in pollPlatformEvents' loop, so it is good only for the duration
// of the call it is passed to.
struct View::PlatformEvent {
  const SDL_Event& sdl;
};

// Running out of memory leaves m_platform null instead of throwing; init tests for that and fails.
View::View() : m_platform(new (std::nothrow) Platform()) {}

// The order matters: the renderer draws into the surface or window, so it goes first, and the
// video subsystem goes last because the window depends on it. This also cleans up after an init
// that returned false halfway.
View::~View() {
  delete m_renderer;
  m_renderer = nullptr;
  if (m_platform && m_platform->surface) SDL_FreeSurface(m_platform->surface);
  if (m_platform && m_platform->window) SDL_DestroyWindow(m_platform->window);
  if (m_sdlVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool View::init(const std::string& title, Size framePixels, bool headless, Size windowPixels) {
  // Fractions are cut off, so a frame 0.5 pixels wide becomes 0 and is refused.
  int w = static_cast<int>(framePixels.width), h = static_cast<int>(framePixels.height);
  if (w <= 0 || h <= 0 || !m_platform) return false;
  int ww = static_cast<int>(windowPixels.width), wh = static_cast<int>(windowPixels.height);
  // One unusable window dimension discards both, which keeps the window in the frame's shape.
  if (headless || ww <= 0 || wh <= 0) {
    ww = w;
    wh = h;
  }
  m_headless = headless;
  m_title = title;
  SDL_Renderer* sdl = nullptr;
  if (headless) {
    // A software renderer drawing into a plain surface: no video driver, no window,
    // pixel-identical from run to run.
    m_platform->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!m_platform->surface) return false;
    sdl = SDL_CreateSoftwareRenderer(m_platform->surface);
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // Set before anything else can fail, so that the destructor balances the subsystem start on
    // every later early return.
    m_sdlVideoStarted = true;
    // SDL applies these when it creates a window, so they must be set before SDL_CreateWindow.
    const SurfaceAttributes& a = g_surfaceAttributes;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    m_platform->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, ww, wh, SDL_WINDOW_RESIZABLE);
    if (!m_platform->window) return false;
    // Small enough for any screen, large enough that buttons stay pressable.
    SDL_SetWindowMinimumSize(m_platform->window, 160, 240);
    // The window may not have the size asked for, for example when the minimum size enlarged it,
    // so the real size is read back for the present rectangle.
    SDL_GetWindowSize(m_platform->window, &ww, &wh);
    sdl = SDL_CreateRenderer(m_platform->window, -1,
                             SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Falls back to software drawing where no accelerated renderer with texture targets exists.
    if (!sdl) sdl = SDL_CreateRenderer(m_platform->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdl) return false;
  m_renderer = RenderDevice::createRenderer(sdl, w, h);
  if (!m_renderer) {
    // Without a Renderer to take charge of it, the SDL renderer is still this function's to
    // destroy.
    SDL_DestroyRenderer(sdl);
    return false;
  }
  // Both calls below divide by or into these sizes and pass their results to m_renderer, so the
  // sizes and the renderer must be in place first.
  m_frameSize = Size(static_cast<float>(w), static_cast<float>(h));
  m_windowSize = Size(static_cast<float>(ww), static_cast<float>(wh));
  updatePresentRect();
  // The design starts equal to the frame, which gives a scale of 1 and no offset until the caller
  // chooses another.
  setDesignResolutionSize(m_frameSize.width, m_frameSize.height, ResolutionPolicy::NoBorder);
  return true;
}

// Only asks SDL. m_windowSize and the present rectangle change when the resulting size event
// reaches windowEvent.
void View::setWindowSize(int width, int height) {
  if (m_platform && m_platform->window && width > 0 && height > 0)
    SDL_SetWindowSize(m_platform->window, width, height);
}

void View::updatePresentRect() {
  // The largest rectangle of the frame's shape inside the window, centred.
  const float scale = std::min(m_windowSize.width / m_frameSize.width,
                               m_windowSize.height / m_frameSize.height);
  // Rounds to whole pixels and keeps at least 1, so windowToFramePixels has a non-zero divisor. A
  // 640x960 frame in an 800x600 window gets scale min(1.25, 0.625) = 0.625, so it is shown 400x600
  // at (200, 0).
  const float pw = std::max(1.0f, std::floor(m_frameSize.width * scale + 0.5f));
  const float ph = std::max(1.0f, std::floor(m_frameSize.height * scale + 0.5f));
  m_presentRect = Rect(std::floor((m_windowSize.width - pw) / 2), std::floor((m_windowSize.height - ph) / 2),
                       pw, ph);
  if (m_renderer && m_platform && m_platform->window)
    m_renderer->setPresentRect(static_cast<int>(m_presentRect.origin.x),
                               static_cast<int>(m_presentRect.origin.y),
                               static_cast<int>(pw), static_cast<int>(ph));
}

// With a 640x960 frame shown 400x600 at (200, 0), window point (400, 300) gives (320, 480), the
// frame's centre. A point on a bar, such as x = 100, gives -160; results are not clamped, and
// mouseEvent relies on that to recognise the bars.
Vec2 View::windowToFramePixels(Vec2 window) const {
  const Rect& r = m_presentRect;
  if (r.size.width <= 0 || r.size.height <= 0) return window;
  return Vec2((window.x - r.origin.x) * m_frameSize.width / r.size.width,
              (window.y - r.origin.y) * m_frameSize.height / r.size.height);
}

Vec2 View::framePixelsToWindow(Vec2 frame) const {
  const Rect& r = m_presentRect;
  return Vec2(r.origin.x + frame.x * r.size.width / m_frameSize.width,
              r.origin.y + frame.y * r.size.height / m_frameSize.height);
}

// Unlike the two functions below, this queues a life event even when the state is unchanged, so
// played-back events all go through. Updating m_background keeps those functions' duplicate check
// correct.
void View::queueInput(const InputEvent& event) {
  if (event.kind == InputEvent::Kind::EnterBackground) m_background = true;
  if (event.kind == InputEvent::Kind::EnterForeground) m_background = false;
  m_queue.push_back(event);
}

// The flag changes when the step is queued, not when it is delivered, so repeated calls before
// delivery still add one event.
void View::queueEnterBackground() {
  if (m_background) return;
  m_background = true;
  m_queue.push_back({QueuedEvent::Kind::EnterBackground});
}

void View::queueEnterForeground() {
  if (!m_background) return;
  m_background = false;
  m_queue.push_back({QueuedEvent::Kind::EnterForeground});
}

// Both causes must clear before the foreground step: a window restored without focus stays in the
// background. Minimising that also loses focus queues one step, whichever event comes first.
void View::updateBackground() {
  if (!m_platformInput) return;
  if (m_minimised || m_unfocused) queueEnterBackground();
  else queueEnterForeground();
}

bool View::takeScreenshotRequest() {
  const bool asked = m_screenshotRequested;
  m_screenshotRequested = false;
  return asked;
}

void View::windowEvent(int event, int data1, int data2) {
  switch (event) {
    // SDL sends this for resizes by the user and by setWindowSize alike. Only the present
    // rectangle changes; the frame and the design mapping stay as they are.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      m_windowSize = Size(static_cast<float>(data1), static_cast<float>(data2));
      updatePresentRect();
      if (m_renderer) m_renderer->presentFrame();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      if (m_renderer) m_renderer->presentFrame();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      m_minimised = true;
      updateBackground();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      m_minimised = false;
      updateBackground();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      m_unfocused = true;
      updateBackground();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      m_unfocused = false;
      updateBackground();
      break;
    case SDL_WINDOWEVENT_CLOSE: m_quitRequested = true; break;
    default: break;
  }
}

void View::setTitle(const std::string& title) {
  m_title = title;
  if (m_platform && m_platform->window) SDL_SetWindowTitle(m_platform->window, title.c_str());
}

// Non-positive sizes are ignored and the old mapping stays. For a 640x960 frame and a 320x384
// design, sx = 2 and sy = 2.5. NoBorder takes 2.5, giving an 800x960 viewport at x = -80; ShowAll
// takes 2, giving 640x768 at y = 96.
void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (width <= 0 || height <= 0) return;
  m_designSize = Size(width, height);
  m_policy = policy;
  float sx = m_frameSize.width / width, sy = m_frameSize.height / height;
  switch (policy) {
    case ResolutionPolicy::NoBorder: m_scaleX = m_scaleY = std::max(sx, sy); break;
    case ResolutionPolicy::ShowAll: m_scaleX = m_scaleY = std::min(sx, sy); break;
    case ResolutionPolicy::ExactFit: m_scaleX = sx; m_scaleY = sy; break;
  }
  float vw = width * m_scaleX, vh = height * m_scaleY;
  m_viewport = Rect((m_frameSize.width - vw) / 2, (m_frameSize.height - vh) / 2, vw, vh);
  updateDesignTransform();
}

void View::updateDesignTransform() {
  if (m_renderer)
    m_renderer->setDesignTransform(m_scaleX, m_scaleY, m_viewport.origin.x, m_viewport.origin.y);
}

// With the 320x384 design at scale 2.5, the visible width is 640 / 2.5 = 256 and the visible
// origin x is (320 - 256) / 2 = 32. The min stops rounding from reporting more than the design
// size.
Size View::getVisibleSize() const {
  if (m_policy != ResolutionPolicy::NoBorder) return m_designSize;
  return Size(std::min(m_designSize.width, m_frameSize.width / m_scaleX),
              std::min(m_designSize.height, m_frameSize.height / m_scaleY));
}

Vec2 View::getVisibleOrigin() const {
  Size visible = getVisibleSize();
  return Vec2((m_designSize.width - visible.width) / 2, (m_designSize.height - visible.height) / 2);
}

Vec2 View::framePixelsToDesign(Vec2 pixels) const {
  // The viewport is measured from the frame's bottom, so y is flipped before its offset is
  // removed. In the same example, pixel (0, 960) gives ((0 + 80) / 2.5, 0) = (32, 0), the visible
  // origin.
  float fromBottom = m_frameSize.height - pixels.y;
  return Vec2((pixels.x - m_viewport.origin.x) / m_scaleX,
              (fromBottom - m_viewport.origin.y) / m_scaleY);
}

Vec2 View::designToFramePixels(Vec2 design) const {
  return Vec2(m_viewport.origin.x + design.x * m_scaleX,
              m_frameSize.height - (m_viewport.origin.y + design.y * m_scaleY));
}

// Positions stay in frame pixels while queued and are converted at delivery, so they follow the
// design resolution in force at that time.
void View::queueTouchBegan(int id, float x, float y) {
  m_queue.push_back({QueuedEvent::Kind::TouchBegan, id, x, y});
}
void View::queueTouchMoved(int id, float x, float y) {
  m_queue.push_back({QueuedEvent::Kind::TouchMoved, id, x, y});
}
void View::queueTouchEnded(int id, float x, float y) {
  m_queue.push_back({QueuedEvent::Kind::TouchEnded, id, x, y});
}
void View::queueTouchCancelled(int id, float x, float y) {
  m_queue.push_back({QueuedEvent::Kind::TouchCancelled, id, x, y});
}
void View::queueKeyPressed(KeyCode code) {
  m_queue.push_back({QueuedEvent::Kind::KeyPressed, 0, 0, 0, code});
}
void View::queueKeyReleased(KeyCode code) {
  m_queue.push_back({QueuedEvent::Kind::KeyReleased, 0, 0, 0, code});
}

bool View::pollPlatformEvents() {
  // A headless view has not started SDL video and has no events to poll, so only the quit flag
  // counts.
  if (!m_sdlVideoStarted) return !m_quitRequested;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: m_quitRequested = true; break;
      case SDL_WINDOWEVENT: windowEvent(e.window.event, e.window.data1, e.window.data2); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
        if (m_platformInput) mouseEvent(PlatformEvent{e});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Keys are passed on even with platform input off, because F12 must still work; keyEvent
        // does its own check.
        keyEvent(PlatformEvent{e});
        break;
      default: break;
    }
  }
  return !m_quitRequested;
}

void View::mouseEvent(const PlatformEvent& event) {
  const SDL_Event& e = event.sdl;
  switch (e.type) {
      case SDL_MOUSEBUTTONDOWN: {
        const Vec2 p = windowToFramePixels(Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        // A press on a bar beside the picture touches nothing.
        const bool onPicture = p.x >= 0 && p.y >= 0 && p.x < m_frameSize.width && p.y < m_frameSize.height;
        if (e.button.button == SDL_BUTTON_LEFT && onPicture) {
          // Marks touch 0 as in progress. Moves and releases are ignored without it, so a press
          // that began on a bar produces no stray moved or ended event.
          m_mouseDown = true;
          queueTouchBegan(0, p.x, p.y);
        }
        break;
      }
      case SDL_MOUSEMOTION:
        // Once begun, a drag is followed beyond the picture too, so these positions can lie
        // outside the frame.
        if (m_mouseDown) {
          const Vec2 p = windowToFramePixels(Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
          queueTouchMoved(0, p.x, p.y);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
          m_mouseDown = false;
          const Vec2 p = windowToFramePixels(Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
          queueTouchEnded(0, p.x, p.y);
        }
        break;
      default: break;
  }
}

void View::keyEvent(const PlatformEvent& event) {
  const SDL_Event& e = event.sdl;
  switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key gives one press and one release.
        if (e.key.repeat) break;
        SDL_Keycode k = e.key.keysym.sym;
        KeyCode code = KeyCode::None;
        if (k == SDLK_F12) {
          if (e.type == SDL_KEYDOWN) m_screenshotRequested = true;
          break;
        }
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK || k == SDLK_BACKSPACE) code = KeyCode::Back;
        else if (k == SDLK_RETURN) code = KeyCode::Enter;
        else if (k == SDLK_SPACE) code = KeyCode::Space;
        else if (k == SDLK_LEFT) code = KeyCode::Left;
        else if (k == SDLK_RIGHT) code = KeyCode::Right;
        else if (k == SDLK_UP) code = KeyCode::Up;
        else if (k == SDLK_DOWN) code = KeyCode::Down;
        else if (k == SDLK_MENU) code = KeyCode::Menu;
        if (code == KeyCode::None || !m_platformInput) break;
        if (e.type == SDL_KEYDOWN) queueKeyPressed(code);
        else queueKeyReleased(code);
        break;
      }
      default: break;
  }
}

bool View::deliverQueuedEvents(EventDispatcher& dispatcher) {
  // Callbacks may queue more events (a test bot, say): those wait for the next frame.
  std::vector<QueuedEvent> batch;
  // The loop runs over its own vector, so a callback that adds to m_queue cannot invalidate the
  // iteration.
  batch.swap(m_queue);
  for (const QueuedEvent& e : batch) {
    // The observer sees the event before it takes effect and still in frame pixels, the form
    // queueInput accepts.
    if (m_observer) m_observer(e);
    Vec2 px(e.x, e.y);
    // Worked out per event, so a callback that changes the design resolution affects the rest of
    // the batch. Key and life events ignore it.
    Vec2 design = framePixelsToDesign(px);
    switch (e.kind) {
      case QueuedEvent::Kind::TouchBegan: dispatcher.dispatchTouch(TouchPhase::Began, e.id, design, px); break;
      case QueuedEvent::Kind::TouchMoved: dispatcher.dispatchTouch(TouchPhase::Moved, e.id, design, px); break;
      case QueuedEvent::Kind::TouchEnded: dispatcher.dispatchTouch(TouchPhase::Ended, e.id, design, px); break;
      case QueuedEvent::Kind::TouchCancelled: dispatcher.dispatchTouch(TouchPhase::Cancelled, e.id, design, px); break;
      case QueuedEvent::Kind::KeyPressed: dispatcher.dispatchKey(e.key, true); break;
      case QueuedEvent::Kind::KeyReleased: dispatcher.dispatchKey(e.key, false); break;
      case QueuedEvent::Kind::EnterBackground:
        // Without an application the step is dropped, though m_background already changed when it
        // was queued.
        if (Application* app = Application::shared()) app->applicationDidEnterBackground();
        break;
      case QueuedEvent::Kind::EnterForeground:
        if (Application* app = Application::shared()) app->applicationWillEnterForeground();
        break;
    }
  }
  // Read after the whole batch, so a quit requested by one of the callbacks is reported at once.
  return m_quitRequested;
}

}  // namespace engine
