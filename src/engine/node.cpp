/*
 * Keeps a tree of nodes: their placement, inherited colour and opacity, entry to and exit from the
 * stage, drawing, and their ties to the director's scheduler, action manager and event dispatcher.
 * A parent holds one reference to each child from addChild until detachChild or its own
 * destruction. The child list stays sorted by z-order, and visit depends on that to draw negative
 * orders behind the node itself. Transforms and displayed colours are computed on request from the
 * stored fields. Entering and leaving walk a retained copy of the children, since the callbacks
 * may edit the list.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/action_manager.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/scheduler.h"
#include "engine/touch.h"

namespace engine {

namespace {
// Shared by all nodes and advanced on each insertion, reorders included.
unsigned long g_nextArrival = 1;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Treats both bytes as fractions of 255 and rounds to the nearest: 200 and 128 give 25727 / 255 =
// 100. A factor of 255 leaves the other value unchanged.
uint8_t mulByte(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}
}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

Node::Node() = default;

Node::~Node() {
  for (Node* child : m_children) {
    // A child held elsewhere outlives this node, so its parent pointer must not be left dangling.
    child->m_parent = nullptr;
    child->release();
  }
  m_children.clear();
  // The director can be gone before the last node is, hence the check. While it lives, its
  // services must drop this pointer before the memory goes.
  if (Director* d = Director::instanceIfAlive()) {
    d->getScheduler().unscheduleAllForTarget(this);
    d->getActionManager().forgetTarget(this);
    d->getEventDispatcher().forgetTarget(this);
  }
}

// --- geometry --------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
  m_position = position;
  markDrawChanged();
}
void Node::setAnchorPoint(const Vec2& anchor) {
  m_anchor = anchor;
  markDrawChanged();
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  m_ignoreAnchor = ignore;
  markDrawChanged();
}
void Node::setContentSize(const Size& size) {
  m_contentSize = size;
  markDrawChanged();
}
void Node::setScale(float scale) { setScale(scale, scale); }
void Node::setScale(float sx, float sy) {
  setScaleX(sx);
  setScaleY(sy);
}
void Node::setScaleX(float sx) {
  m_scaleX = sx;
  markDrawChanged();
}
void Node::setScaleY(float sy) {
  m_scaleY = sy;
  markDrawChanged();
}
void Node::setRotation(float degrees) {
  m_rotation = degrees;
  markDrawChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
  // The anchor is a fraction of the content size: (0.5, 0.5) of a 100 by 40 node is the point (50,
  // 20).
  return Vec2(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height);
}

AffineTransform Node::getNodeToParentTransform() const {
  const Vec2 ap = getAnchorPointInPoints();
  // Where the anchor lands in the parent: the position, or for nodes that ignore the
  // anchor for positioning, the position plus the anchor's offset.
  const Vec2 placed = m_ignoreAnchor ? m_position + ap : m_position;
  // These values are exact for an unrotated node, which then needs no trigonometry.
  float c = 1, s = 0;
  if (m_rotation != 0) {
    float r = m_rotation * kDegToRad;
    c = std::cos(r);
    s = std::sin(r);
  }
  // Scale, then rotate clockwise (y up), around the anchor.
  AffineTransform t;
  // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so the point (1, 0) turns to
  // (0, -1), which is clockwise with y up.
  t.a = c * m_scaleX;
  t.b = -s * m_scaleX;
  t.c = s * m_scaleY;
  t.d = c * m_scaleY;
  // The translation is whatever brings the anchor onto its place. For a 100 by 40 node with a
  // centred anchor, scale 2 and position (200, 100), it is (100, 60), and the anchor (50, 20)
  // lands on (200, 100) again.
  t.tx = placed.x - (t.a * ap.x + t.c * ap.y);
  t.ty = placed.y - (t.b * ap.x + t.d * ap.y);
  return t;
}

AffineTransform Node::getParentToNodeTransform() const {
  return getNodeToParentTransform().inverted();
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Each ancestor's transform is applied after those below it, from the direct parent up to the
  // root; the order cannot be swapped.
  for (const Node* p = m_parent; p; p = p->m_parent) t = t.then(p->getNodeToParentTransform());
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
  return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  // Same point measured from the anchor instead of the origin: with the anchor at (50, 20), (70,
  // 20) becomes (20, 0).
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  // The offset is added before the transform because it is in this node's units and has to be
  // scaled and rotated with the point.
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
  const AffineTransform t = getNodeToParentTransform();
  const float w = m_contentSize.width, h = m_contentSize.height;
  // Rotation or a negative scale can make a different corner the extreme one, so all four are
  // compared. A 100 by 40 node turned by 90 degrees gets a box 40 wide and 100 high. Children do
  // not enlarge the box.
  const Vec2 p[4] = {t.apply({0, 0}), t.apply({w, 0}), t.apply({0, h}), t.apply({w, h})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- appearance --------------------------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
  // The parent's flag decides, not this node's, and the climb ends at the first parent that does
  // not cascade. Opacity 128 under a cascading root of 128 shows as 64.
  if (m_parent && m_parent->m_cascadeOpacity) return mulByte(m_opacity, m_parent->getDisplayedOpacity());
  return m_opacity;
}

Color3B Node::getDisplayedColor() const {
  if (m_parent && m_parent->m_cascadeColor) {
    Color3B p = m_parent->getDisplayedColor();
    return Color3B(mulByte(m_color.r, p.r), mulByte(m_color.g, p.g), mulByte(m_color.b, p.b));
  }
  return m_color;
}

// --- tree -----------------------------------------------------------------------------------

void Node::addChild(Node* child) {
  // Keeps the z-order and tag the child already has.
  if (child) addChild(child, child->m_localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder) {
  if (child) addChild(child, localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  // A node has one parent at a time: a child that still has one is ignored, so remove it there
  // first.
  if (!child || child == this || child->m_parent) return;
  child->retain();
  child->m_tag = tag;
  child->m_parent = this;
  insertChild(child, localZOrder);
  // The child is fully linked before its callbacks run, so they can use the parent. Under a node
  // off the stage it waits for that node's onEnter.
  if (m_running) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

// The child must not be in the list when this is called, or it would appear twice. Into orders 0,
// 0, 2 a new child of order 0 goes to index 2.
void Node::insertChild(Node* child, int z) {
  child->m_localZOrder = z;
  child->m_orderOfArrival = g_nextArrival++;
  // After every child of a lower or equal z-order: equals keep their arrival order.
  auto pos = std::upper_bound(m_children.begin(), m_children.end(), z,
                              [](int zz, const Node* n) { return zz < n->m_localZOrder; });
  m_children.insert(pos, child);
  markDrawChanged();
}

void Node::detachChild(std::size_t index, bool cleanup) {
  Node* child = m_children[index];
  // The exit callbacks and cleanup run while the child still has its parent and its place in the
  // list.
  if (child->m_running) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The exit callbacks may have changed the list: find the child again.
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it != m_children.end()) m_children.erase(it);
  markDrawChanged();
  child->m_parent = nullptr;
  // Comes last because it may destroy the child.
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  // Only direct children can be removed; a null or a node from elsewhere is ignored.
  if (!child || child->m_parent != this) return;
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end()) return;
  detachChild(static_cast<std::size_t>(it - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  // Goes through the virtual removeChild, so subclasses that track their children hear of it.
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// Calls detachChild directly and not removeChild, so a subclass that keeps pointers to its
// children has to override both, as the menu classes do.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Detach from the front; exit callbacks may remove further children themselves.
  while (!m_children.empty()) detachChild(0, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  // The parent may hold the last reference, so this node can be destroyed by the time the call
  // returns.
  if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->m_parent != this) return;
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end()) return;
  // Only the position in the list changes: the reference and parent stay, and no enter or exit
  // callbacks run. The child lands after its equals even when its order is unchanged.
  m_children.erase(it);
  insertChild(child, localZOrder);
}

void Node::setLocalZOrder(int z) {
  // The parent has to move the child to keep its list sorted. Without a parent the value is just
  // stored, and addChild(child) uses it later.
  if (m_parent) m_parent->reorderChild(this, z);
  else m_localZOrder = z;
}

Node* Node::getChildByTag(int tag) const {
  // Searches direct children only and returns the first match in z-order.
  for (Node* child : m_children)
    if (child->m_tag == tag) return child;
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : m_children)
    if (child->m_name == name) return child;
  return nullptr;
}

const std::vector<Node*>& Node::getChildren() const { return m_children; }

// --- lifecycle ----------------------------------------------------------------------------

void Node::onEnter() {
  // Set before the children are visited, so a child added by one of their callbacks enters at once
  // through addChild. The check on m_running below then keeps a child that was removed and added
  // again from entering twice.
  m_running = true;
  resume();
  std::vector<RefPtr<Node>> snapshot(m_children.begin(), m_children.end());
  for (auto& child : snapshot)
    if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
  std::vector<RefPtr<Node>> snapshot(m_children.begin(), m_children.end());
  for (auto& child : snapshot)
    if (child->m_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  std::vector<RefPtr<Node>> snapshot(m_children.begin(), m_children.end());
  for (auto& child : snapshot)
    if (child->m_parent == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
  std::vector<RefPtr<Node>> snapshot(m_children.begin(), m_children.end());
  for (auto& child : snapshot)
    if (child->m_parent == this && child->m_running) child->onExit();
  // The reverse of onEnter: the children leave first, and only then is this node paused and marked
  // as off the stage.
  pause();
  m_running = false;
}

void Node::cleanup() {
  // Clears this node's actions, timers and listeners, then does the same for the whole subtree.
  // Removal with cleanup off skips this, so what onExit paused can carry on when the node enters
  // again.
  stopAllActions();
  if (Director* d = Director::instanceIfAlive()) {
    d->getScheduler().unscheduleAllForTarget(this);
    d->getEventDispatcher().removeEventListenersForTarget(this, false);
  }
  std::vector<RefPtr<Node>> snapshot(m_children.begin(), m_children.end());
  for (auto& child : snapshot) child->cleanup();
}

// --- drawing --------------------------------------------------------------------------------

DrawContext Node::childContext(const DrawContext& parent, const AffineTransform& toWorld,
                               uint8_t displayedOpacity, Color3B displayedColor) const {
  DrawContext ctx;
  ctx.parentToWorld = toWorld;
  // 255 and white are the neutral factors for mulByte. A node that does not cascade therefore also
  // shields its children from the values of its own ancestors.
  ctx.parentOpacity = m_cascadeOpacity ? displayedOpacity : 255;
  ctx.parentColor = m_cascadeColor ? displayedColor : Color3B::WHITE;
  return ctx;
}

void Node::drawnWith(const DrawContext& parent, AffineTransform& toWorld, uint8_t& opacity,
                     Color3B& color) const {
  // Gives the same results as getDisplayedOpacity and getDisplayedColor, but starts from the
  // parent's finished values, so drawing does not climb to the root for each node.
  toWorld = getNodeToParentTransform().then(parent.parentToWorld);
  opacity = mulByte(m_opacity, parent.parentOpacity);
  color = Color3B(mulByte(m_color.r, parent.parentColor.r), mulByte(m_color.g, parent.parentColor.g),
                  mulByte(m_color.b, parent.parentColor.b));
}

void Node::visit(Renderer& renderer, const DrawContext& parent) {
  // Hides the whole subtree, as the children are reached only from here.
  if (!m_visible) return;
  AffineTransform toWorld;
  uint8_t opacity = 255;
  Color3B color;
  drawnWith(parent, toWorld, opacity, color);
  // A leaf needs neither a context nor a copy of the child list.
  if (m_children.empty()) {
    draw(renderer, toWorld, opacity, color);
    return;
  }
  const DrawContext ctx = childContext(parent, toWorld, opacity, color);
  // Hold every child while drawing: a draw may change the tree.
  std::vector<RefPtr<Node>> snapshot(m_children.begin(), m_children.end());
  // The index carries over between the loops: with orders -1, 0 and 3, the first child is drawn,
  // then this node, then the other two. The parent checks skip children that an earlier draw
  // removed.
  std::size_t i = 0;
  for (; i < snapshot.size() && snapshot[i]->m_localZOrder < 0; ++i)
    if (snapshot[i]->m_parent == this) snapshot[i]->visit(renderer, ctx);
  draw(renderer, toWorld, opacity, color);
  for (; i < snapshot.size(); ++i)
    if (snapshot[i]->m_parent == this) snapshot[i]->visit(renderer, ctx);
}

// --- actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  // Off the stage the action is added paused, and the resume in onEnter sets it going.
  Director::shared().getActionManager().addAction(action, this, !m_running);
  return action;
}

void Node::stopAllActions() {
  // Without a director there is nothing to stop, so the call does nothing during teardown.
  if (Director* d = Director::instanceIfAlive()) d->getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  if (Director* d = Director::instanceIfAlive()) d->getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
  if (Director* d = Director::instanceIfAlive()) d->getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  Director* d = Director::instanceIfAlive();
  return d ? d->getActionManager().getActionByTag(tag, this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
  Director* d = Director::instanceIfAlive();
  return d ? d->getActionManager().getNumberOfRunningActionsInTarget(this) : 0;
}

// --- scheduling ---------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
  Scheduler& s = Director::shared().getScheduler();
  s.scheduleUpdate(this, priority, [this](float dt) {
    RefPtr<Node> keep(this);  // update() may take this node off the stage
    update(dt);
  });
  // An update scheduled before the node enters must wait, so the target is paused until onEnter
  // resumes it.
  if (!m_running) s.pauseTarget(this);
}

void Node::unscheduleUpdate() {
  if (Director* d = Director::instanceIfAlive()) d->getScheduler().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
  schedule(std::move(callback), 0, kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
  schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
  // The node is held while its callback runs: the callback may take it off the stage.
  auto held = [this, callback = std::move(callback)](float dt) {
    RefPtr<Node> keep(this);
    callback(dt);
  };
  // The callback captures a plain pointer to this node, which is why the destructor unschedules
  // everything. A timer set off the stage starts paused.
  Director::shared().getScheduler().schedule(std::move(held), this, interval, repeat, delay,
                                             !m_running, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
  // A repeat count of 0 makes it a single call after the delay.
  schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
  if (Director* d = Director::instanceIfAlive()) d->getScheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
  Director* d = Director::instanceIfAlive();
  return d && d->getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
  if (Director* d = Director::instanceIfAlive()) d->getScheduler().unscheduleTimersForTarget(this);
}

void Node::pause() {
  // Acts on this node alone; onExit reaches the children by its own walk.
  Director& d = Director::shared();
  d.getScheduler().pauseTarget(this);
  d.getActionManager().pauseTarget(this);
  d.getEventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
  Director& d = Director::shared();
  d.getScheduler().resumeTarget(this);
  d.getActionManager().resumeTarget(this);
  d.getEventDispatcher().resumeEventListenersForTarget(this);
}

void Node::pauseSchedulerAndActions() {
  // Unlike pause(), this leaves the event listeners as they are.
  Director& d = Director::shared();
  d.getScheduler().pauseTarget(this);
  d.getActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
  // Off the stage the clock stays stopped until the node enters.
  if (!m_running) return;
  Director& d = Director::shared();
  d.getScheduler().resumeTarget(this);
  d.getActionManager().resumeTarget(this);
}

}  // namespace engine
