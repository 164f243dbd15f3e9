// PageScrollLayer: a horizontal pager. Its pages stand side by side, one page width apart;
// the pager follows the finger and, when it lifts, moves on to the next or previous page
// after a swipe of more than a ninth of the page width, else back to the page it was on.
// Page p (1-based) is in view when the pager's x is (1 - p) x page width.
//
// Owns: its pages (children) and its touch listener (retained from entering the stage to
// leaving it). Depends on: the engine's layer, touch listener, move and ease actions, the
// director (window size, event dispatcher).
#pragma once

#include <vector>

#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/ref.h"

class PageScrollLayer : public engine::Layer {
 public:
  /// Seconds of the move to a page.
  static constexpr float kMoveSeconds = 0.3f;

  /// A pager over `pages` (each becomes a child; nulls skipped), pages as wide as the window
  /// less `widthOffset`. Autoreleased; null when out of memory.
  static PageScrollLayer* create(const std::vector<engine::Layer*>& pages, int widthOffset);
  /// Unregisters the touch listener if it is still registered.
  ~PageScrollLayer() override;

  /// Registers the touch listener (swallowing touches), then the engine's entering step.
  void onEnter() override;
  /// Unregisters and releases the touch listener, then the engine's exit.
  void onExit() override;

  /// Moves to page `page` (1-based) over 0.3 s; it is the current page at once.
  void moveToPage(int page);
  /// The next or previous page (no range check: the swipe handler checks).
  void moveToNextPage() { moveToPage(m_currentPage + 1); }
  void moveToPreviousPage() { moveToPage(m_currentPage - 1); }

  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

  int getCurrentPage() const { return m_currentPage; }
  int getPageCount() const { return m_pageCount; }
  int getPageWidth() const { return m_pageWidth; }
  /// The listener while on stage, else null. Owned by the pager.
  engine::EventListenerTouchOneByOne* getTouchListener() const { return m_listener.get(); }

 private:
  using engine::Layer::init;
  bool init(const std::vector<engine::Layer*>& pages, int widthOffset);
  /// Truncated x of the touch in the parent's coordinates.
  int touchX(const engine::Touch* touch) const;

  int m_currentPage = 1;
  int m_pageWidth = 0;
  int m_pageHeight = 0;
  int m_pageCount = 0;
  int m_swipeStart = 0;
  engine::RefPtr<engine::EventListenerTouchOneByOne> m_listener;
};
