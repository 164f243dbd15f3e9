/*
 * Sets the pages out in a row once, in init, then shows one by moving the whole layer, so each
 * resting position follows from m_currentPage and m_pageWidth. A touch records m_swipeStart when
 * it begins, drags the layer while it moves, and at its end picks a page for moveToPage to animate
 * to. The listener is made in onEnter and dropped in onExit, so the pager takes touches between
 * those two calls.
 */
#include "game/menus/page_scroll_layer.h"

#include <new>

#include "engine/action_ease.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/touch.h"
#include "engine/view.h"

namespace {
constexpr int kMoveTag = 0x5c01;
}

PageScrollLayer* PageScrollLayer::create(const std::vector<engine::Layer*>& pages, int widthOffset) {
  auto* pager = new (std::nothrow) PageScrollLayer();
  if (!pager) return nullptr;
  if (!pager->init(pages, widthOffset)) {
    delete pager;
    return nullptr;
  }
  pager->autorelease();
  return pager;
}

PageScrollLayer::~PageScrollLayer() {
  if (m_listener && m_listener->isRegistered())
    engine::Director::shared().getEventDispatcher().removeEventListener(m_listener.get());
}

bool PageScrollLayer::init(const std::vector<engine::Layer*>& pages, int widthOffset) {
  if (!engine::Layer::init()) return false;
  engine::Size window(640, 960);
  if (engine::View* view = engine::Director::shared().getView()) window = view->getFrameSize();
  m_currentPage = 1;
  // With a 640 wide window and a widthOffset of 40 the page width is 600, which puts the pages at
  // x 0, 600 and 1200.
  m_pageWidth = static_cast<int>(window.width - static_cast<float>(widthOffset));
  m_pageHeight = static_cast<int>(window.height);
  int i = 0;
  for (engine::Layer* page : pages) {
    // A null does not advance i, so it leaves no gap in the row and m_pageCount matches the pages
    // added.
    if (!page) continue;
    page->setAnchorPoint(engine::Vec2(0, 0));
    page->setPosition(static_cast<float>(i * m_pageWidth), 0);
    addChild(page);
    ++i;
  }
  m_pageCount = i;
  return true;
}

void PageScrollLayer::onEnter() {
  if (!m_listener) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (listener) {
      listener->setSwallowTouches(true);
      listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
      listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
      listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
      m_listener = listener;
      engine::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    }
  }
  engine::Layer::onEnter();
}

void PageScrollLayer::onExit() {
  if (m_listener) {
    engine::Director::shared().getEventDispatcher().removeEventListener(m_listener.get());
    m_listener = nullptr;
  }
  engine::Layer::onExit();
}

// Measured in the parent's space because the pager itself moves during a drag; in its own space
// the reading would shift with each setPosition.
int PageScrollLayer::touchX(const engine::Touch* touch) const {
  engine::Vec2 p = touch->getLocation();
  if (const engine::Node* parent = getParent()) p = parent->convertToNodeSpace(p);
  return static_cast<int>(p.x);
}

bool PageScrollLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
  // The finger takes over from a move still running: the pages follow it, not both.
  stopActionByTag(kMoveTag);
  m_swipeStart = touchX(touch);
  return true;
}

void PageScrollLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
  const int dx = touchX(touch) - m_swipeStart;
  // On page 2 with width 600, a drag of -50 gives x = -600 - 50 = -650.
  setPosition(static_cast<float>((1 - m_currentPage) * m_pageWidth + dx), 0);
}

void PageScrollLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
  const int d = touchX(touch) - m_swipeStart;
  // Integer division truncates: width 600 gives limits of -66 and 66, so a swipe needs 67 units to
  // turn the page. At the first or last page an outward swipe springs back.
  if (d < m_pageWidth / -9 && m_currentPage < m_pageCount)
    moveToNextPage();
  else if (d > m_pageWidth / 9 && m_currentPage > 1)
    moveToPreviousPage();
  else
    moveToPage(m_currentPage);
}

void PageScrollLayer::moveToPage(int page) {
  stopActionByTag(kMoveTag);
  engine::Action* move = engine::EaseBounce::create(
      engine::MoveTo::create(kMoveSeconds, engine::Vec2(static_cast<float>((1 - page) * m_pageWidth), 0)));
  if (move) {
    move->setTag(kMoveTag);
    runAction(move);
  }
  m_currentPage = page;
}
