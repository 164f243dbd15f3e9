// The drawing surface: a window (or a headless frame), its size in pixels, the design
// resolution and how it maps onto the frame, and the platform input queue.
//
// Owns: the platform window and the Renderer (headless views have a software renderer drawing
// into an in-memory surface, so frames still render and screenshots work), and the
// queue of input events waiting for the next frame.
// Depends on: renderer.h, event_dispatcher.h (delivery of queued input); the platform
// (SDL2) only in view.cpp.
//
// Design resolution, no-border policy: scale = max(frameW / designW, frameH / designH),
// the same on both axes; the scaled design rectangle is centred on the frame and the
// overflow is cropped. The visible size is the part of the design rectangle on screen
// (frame / scale) and the visible origin its bottom-left corner in design points.
// Exact-fit stretches each axis separately; show-all fits inside with bars.
//
// A window may be resized: the frame keeps its pixel size and is shown scaled to the
// largest rectangle of the frame's shape that fits the window, centred, with black bars
// on the other sides; mouse positions in the window are mapped back through those bars to
// frame pixels (a press on a bar is no touch). Minimising, hiding or leaving the window's
// focus queues the application's background step, and coming back its foreground step,
// once per change; F12 asks for a screenshot (takeScreenshotRequest).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

class Renderer;
class EventDispatcher;

/// How the design rectangle is fitted to the frame (see the file comment).
enum class ResolutionPolicy { NoBorder, ExactFit, ShowAll };

/// One input event waiting in a view's queue (positions in frame pixels, origin top-left).
struct InputEvent {
  enum class Kind {
    TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased,
    /// The application's background / foreground step.
    EnterBackground, EnterForeground
  };
  Kind kind = Kind::TouchBegan;
  int id = 0;
  float x = 0, y = 0;
  KeyCode key = KeyCode::None;
};

/// Drawing-surface attributes an application may ask for before the view exists. SDL's
/// 2-D renderer ignores depth and stencil; they are kept for the record.
struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

/// The drawing surface and its input queue (see the file comment).
class View : public Ref {
 public:
  /// A resizable window titled `title` drawing a frame of `framePixels`, opened at
  /// `windowPixels` (empty: the frame's size). Autoreleased; null when SDL cannot open one.
  static View* createWindowed(const std::string& title, Size framePixels, Size windowPixels = Size());
  /// The usable area of the main display in pixels (without panels), or an empty size when
  /// there is no display.
  static Size usableDisplaySize();
  /// A frame of `framePixels` without a window: a software renderer drawing into memory,
  /// needing no video driver. Autoreleased; null on failure.
  static View* createHeadless(Size framePixels, const std::string& title = "");
  /// Attributes used by the next view created.
  static void setSurfaceAttributes(const SurfaceAttributes& attributes);
  static SurfaceAttributes getSurfaceAttributes();

  /// Second phase of the create functions; false when SDL cannot make the surface.
  bool init(const std::string& title, Size framePixels, bool headless, Size windowPixels = Size());
  View();
  ~View() override;

  /// True for a frame drawn in memory without a window.
  bool isHeadless() const { return m_headless; }
  /// The window title (kept, unused, for headless views).
  void setTitle(const std::string& title);
  const std::string& getTitle() const { return m_title; }

  /// Frame size in pixels.
  Size getFrameSize() const { return m_frameSize; }
  /// Sets the design size and policy, and recomputes the scale, viewport and visible rectangle.
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size getDesignResolutionSize() const { return m_designSize; }
  ResolutionPolicy getResolutionPolicy() const { return m_policy; }
  /// Frame pixels per design point, per axis.
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }
  /// The design rectangle in frame pixels (x, y from the frame's bottom-left; may exceed the frame).
  Rect getViewportRect() const { return m_viewport; }
  /// The part of the design rectangle that is on screen, in design points.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;

  /// The window's size in pixels (the frame's for a headless view).
  Size getWindowSize() const { return m_windowSize; }
  /// Resizes the window (as the user would); the picture follows at the next event poll.
  void setWindowSize(int width, int height);
  /// Where the frame is shown in the window: window pixels, origin top-left.
  Rect getPresentRect() const { return m_presentRect; }
  /// Window pixel to frame pixel (both origin top-left) through the bars, and back.
  Vec2 windowToFramePixels(Vec2 window) const;
  Vec2 framePixelsToWindow(Vec2 frame) const;

  /// Frame pixel (origin top-left, y down) to design point (y up), and back.
  Vec2 framePixelsToDesign(Vec2 pixels) const;
  Vec2 designToFramePixels(Vec2 design) const;

  /// The renderer drawing this view's frame. Owned by the view; null if it could not be made.
  Renderer* getRenderer() const { return m_renderer; }

  // --- platform input --------------------------------------------------------------

  /// Queues a touch event at a frame pixel (origin top-left); delivered at the next frame.
  void queueTouchBegan(int id, float x, float y);
  void queueTouchMoved(int id, float x, float y);
  void queueTouchEnded(int id, float x, float y);
  void queueTouchCancelled(int id, float x, float y);
  /// Queues a key press / release; delivered at the next frame.
  void queueKeyPressed(KeyCode code);
  void queueKeyReleased(KeyCode code);
  /// Queues a request to close (the window's close button).
  void queueQuit() { m_quitRequested = true; }
  /// Queues the application's background / foreground step (the window was minimised or
  /// lost its focus / came back). Each is queued only when it changes the state.
  void queueEnterBackground();
  void queueEnterForeground();
  /// True between a queued background step and the next foreground step.
  bool isInBackground() const { return m_background; }
  /// True once after F12 was pressed.
  bool takeScreenshotRequest();
  /// Queues any input event (a recorded one played back).
  void queueInput(const InputEvent& event);
  /// Called with each event as it is delivered, in order (recording); empty to stop.
  void setInputObserver(std::function<void(const InputEvent&)> observer) { m_observer = std::move(observer); }
  /// Off, the window's mouse, keys and life events no longer become input (a replay plays
  /// its own); resizing, F12 and closing still work.
  void setPlatformInputEnabled(bool on) { m_platformInput = on; }
  /// Events waiting for the next frame.
  std::size_t queuedEventCount() const { return m_queue.size(); }

  /// Moves SDL's pending events (mouse as touch id 0, Escape and AC Back as the back key,
  /// window close) into the queue. Returns false once the user asked to quit.
  bool pollPlatformEvents();
  /// Delivers the queued events to `dispatcher`, in order. Returns true if a quit was requested.
  bool deliverQueuedEvents(EventDispatcher& dispatcher);
  bool isQuitRequested() const { return m_quitRequested; }

 private:
  using QueuedEvent = InputEvent;
  void updateDesignTransform();
  void updatePresentRect();
  void windowEvent(int event, int data1, int data2);
  struct Platform;       // the window or headless frame (view.cpp)
  struct PlatformEvent;  // one event as the platform reports it (view.cpp)
  void mouseEvent(const PlatformEvent& event);
  void keyEvent(const PlatformEvent& event);
  void updateBackground();

  std::unique_ptr<Platform> m_platform;  // null only when memory ran out (init then fails)
  Renderer* m_renderer = nullptr;
  bool m_headless = false;
  bool m_sdlVideoStarted = false;
  std::string m_title;
  Size m_frameSize;
  Size m_designSize;
  ResolutionPolicy m_policy = ResolutionPolicy::NoBorder;
  float m_scaleX = 1, m_scaleY = 1;
  Rect m_viewport;
  std::vector<QueuedEvent> m_queue;
  bool m_quitRequested = false;
  bool m_mouseDown = false;
  Size m_windowSize;
  Rect m_presentRect;
  bool m_minimised = false;
  bool m_unfocused = false;
  bool m_background = false;
  bool m_screenshotRequested = false;
  bool m_platformInput = true;
  std::function<void(const InputEvent&)> m_observer;
};

}  // namespace engine
