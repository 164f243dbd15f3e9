// The scene-graph node: a transformable, drawable element with ordered children.
//
// Owns: its children (one reference each), its user object, its own state
// (position, anchor, size, scale, rotation, opacity, colour, z-order, tag).
// Depends on: ref.h, types.h; at run time on the Director's Scheduler,
// ActionManager and EventDispatcher (reached through Director::shared()).
//
// Lifecycle of a node:
//   - create() hands back an autoreleased node; adding it to a parent retains it,
//     so a node that is never added dies when the autorelease pool drains at frame end.
//   - A node "runs" while it is in the tree of the running scene. Entering that tree
//     calls onEnter() (parent first, then the children) which resumes its schedules,
//     actions and event listeners; leaving it calls onExit() (children first) which
//     pauses them. isRunning() tells which side of those calls the node is on.
//   - removeChild(child, cleanup = true) also runs cleanup() on the child's subtree:
//     its actions stop, its schedules are cancelled and its event listeners unregister.
//     The parent then releases the child; if nothing else holds it, it is deleted.
//   - Deleting a node also cancels whatever it still had scheduled or running, so the
//     scheduler, action manager and event dispatcher never hold a dangling node.
//   - Walking the tree (visit, event ordering) retains each node it is inside, so a
//     callback that removes nodes from the tree never frees a node mid-walk; the
//     deletion happens when the walk lets go of it.
//
// Children are kept sorted by local z-order; among equal z-orders by order of arrival
// (addChild or reorderChild time), so the last added of equals draws on top.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

class Action;
class Renderer;
class Touch;

/// What a parent hands to a child when drawing: the child's transform to world
/// (design) space and the opacity and colour inherited from cascading ancestors.
struct DrawContext {
  AffineTransform parentToWorld;
  uint8_t parentOpacity = 255;
  Color3B parentColor = Color3B::WHITE;
};

/// A scene-graph element (see the file comment for its lifecycle).
class Node : public Ref {
 public:
  /// Tag of a node that was given none.
  static constexpr int kInvalidTag = -1;

  /// An empty node at the origin, anchor (0, 0), size zero. Autoreleased.
  static Node* create();
  /// Two-phase construction: the constructor never fails, init() may.
  virtual bool init();

  Node();
  ~Node() override;

  // --- geometry -------------------------------------------------------------

  /// Position of the anchor point in the parent's space (design points, y up).
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return m_position; }
  void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
  void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
  float getPositionX() const { return m_position.x; }
  float getPositionY() const { return m_position.y; }

  /// Anchor as a fraction of the content size: (0, 0) bottom-left, (1, 1) top-right.
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return m_anchor; }
  /// The anchor in the node's own points (anchor × content size).
  Vec2 getAnchorPointInPoints() const;
  /// When set (scenes and layers), the position places the node's origin, not its anchor;
  /// scale and rotation still pivot around the anchor.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }

  /// Size of the node's own rectangle, in its own points.
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return m_contentSize; }

  /// Uniform scale (sets both axes).
  virtual void setScale(float scale);
  void setScale(float sx, float sy);
  virtual void setScaleX(float sx);
  virtual void setScaleY(float sy);
  /// The x scale (callers that use uniform scale read this).
  float getScale() const { return m_scaleX; }
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }

  /// Rotation in degrees, clockwise positive, around the anchor.
  virtual void setRotation(float degrees);
  float getRotation() const { return m_rotation; }

  /// The node's rectangle in its parent's space (axis-aligned hull of the transformed box).
  Rect getBoundingBox() const;

  /// Maps the node's own points to its parent's space.
  AffineTransform getNodeToParentTransform() const;
  AffineTransform getParentToNodeTransform() const;
  /// Maps the node's own points to world (scene) space, through every ancestor.
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  /// World point to the node's own space (origin bottom-left of its box).
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  /// The node's own point to world space.
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  /// As convertToNodeSpace, but relative to the anchor point.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  /// The touch's design location in the node's own space.
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;

  // --- appearance ------------------------------------------------------------

  /// An invisible node draws nothing, nor do its children.
  virtual void setVisible(bool visible) {
    m_visible = visible;
    markDrawChanged();
  }
  bool isVisible() const { return m_visible; }

  /// Own opacity 0..255. What is drawn is the displayed opacity: own × the parent's
  /// displayed opacity / 255 when the parent cascades opacity, otherwise just own.
  virtual void setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    markDrawChanged();
  }
  uint8_t getOpacity() const { return m_opacity; }
  /// Opacity after cascading from ancestors (computed from the current tree).
  uint8_t getDisplayedOpacity() const;
  /// Whether this node passes its displayed opacity down to its children. Off by default.
  void setCascadeOpacityEnabled(bool on) {
    m_cascadeOpacity = on;
    markDrawChanged();
  }
  bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }

  /// Own colour (a multiplier on what the node draws). White by default.
  virtual void setColor(const Color3B& color) {
    m_color = color;
    markDrawChanged();
  }
  const Color3B& getColor() const { return m_color; }
  Color3B getDisplayedColor() const;
  /// Whether this node multiplies its children's colour by its displayed colour. Off by default.
  void setCascadeColorEnabled(bool on) {
    m_cascadeColor = on;
    markDrawChanged();
  }
  bool isCascadeColorEnabled() const { return m_cascadeColor; }

  // --- identity ----------------------------------------------------------------

  /// A number the owner chooses to find the node again (kInvalidTag by default).
  void setTag(int tag) { m_tag = tag; }
  int getTag() const { return m_tag; }
  void setName(const std::string& name) { m_name = name; }
  const std::string& getName() const { return m_name; }
  /// Opaque pointer for the owner's use; not owned, never touched by the engine.
  void setUserData(void* data) { m_userData = data; }
  void* getUserData() const { return m_userData; }
  /// A reference-counted object kept alive (retained) by this node until replaced or the node dies.
  void setUserObject(Ref* object) { m_userObject = object; }
  Ref* getUserObject() const { return m_userObject.get(); }

  // --- tree --------------------------------------------------------------------

  /// Adds `child` (retained) with the child's current z-order and tag. A child that already
  /// has a parent is refused (nothing happens). If this node runs, the child enters.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  /// Detaches `child` and releases it; with cleanup its subtree's actions, schedules and
  /// listeners are cancelled. Safe during visits and dispatches: the walk holds its own reference.
  virtual void removeChild(Node* child, bool cleanup = true);
  /// Removes the first child with `tag`, if any.
  void removeChildByTag(int tag, bool cleanup = true);
  /// Detaches every child (each exits if running), with clean-up.
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  /// Removes this node from its parent, with clean-up.
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  /// Changes a child's z-order; it moves behind the other children of that z-order arrived earlier.
  virtual void reorderChild(Node* child, int localZOrder);
  /// Sets this node's z-order (reordering it within its parent).
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return m_localZOrder; }

  /// The first child with `tag`, or null. Owned by this node (valid until removed).
  Node* getChildByTag(int tag) const;
  /// The first child with `name`, or null. Owned by this node.
  Node* getChildByName(const std::string& name) const;
  /// Children in drawing order (z-order, then arrival). Owned by this node.
  const std::vector<Node*>& getChildren() const;
  std::size_t getChildrenCount() const { return m_children.size(); }
  /// The parent, or null. Not owned (the parent owns this node).
  Node* getParent() const { return m_parent; }

  // --- lifecycle -------------------------------------------------------------------

  /// Entering the running tree: resumes schedules, actions and listeners, then enters children.
  /// Overrides must call the base first.
  virtual void onEnter();
  /// Called once an entering transition has finished (right after onEnter when there is none).
  virtual void onEnterTransitionDidFinish();
  /// Called when an exiting transition starts (right before onExit when there is none).
  virtual void onExitTransitionDidStart();
  /// Leaving the running tree: exits children, then pauses schedules, actions and listeners.
  /// Overrides must call the base (usually last).
  virtual void onExit();
  /// True between onEnter and onExit.
  bool isRunning() const { return m_running; }
  /// Stops actions, cancels schedules and removes event listeners of this node and its subtree.
  virtual void cleanup();

  // --- drawing ---------------------------------------------------------------------

  /// Draws this node and its subtree: children with negative z first, then this node,
  /// then the others. Invisible nodes draw nothing (nor do their children).
  virtual void visit(Renderer& renderer, const DrawContext& parent);
  /// Draws only this node. `toWorld` maps the node's own points to world space;
  /// `opacity` and `color` are the displayed values. The base draws nothing. visit() and
  /// draw() only draw: frames may go undrawn (Director::setDrawingEnabled), so anything that
  /// changes state belongs in an update, an action or a FrameUpdated hook.
  virtual void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                    Color3B color) {}
  /// Tells every cached picture holding this node (see CachedNode) that what it draws has
  /// changed. The node's own setters and tree changes call it; a subclass calls it when
  /// something else it draws changes.
  void markDrawChanged() {
    for (Node* n = this; n; n = n->m_parent)
      if (n->m_cachesDrawing) n->m_drawingChanged = true;
  }

  // --- actions -------------------------------------------------------------------

  /// Starts `action` on this node (the action manager retains it). Returns `action` (owned by
  /// the action manager while it runs).
  /// On a node that is not running the action waits, paused, until the node enters.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  /// The first running action with `tag`, or null. Owned by the action manager.
  Action* getActionByTag(int tag) const;
  /// Running actions of this node (finished ones are gone).
  std::size_t getNumberOfRunningActions() const;

  // --- scheduling ----------------------------------------------------------------

  /// Calls update(dt) every frame (priority 0: after negative, before positive priorities).
  void scheduleUpdate() { scheduleUpdateWithPriority(0); }
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  /// The per-frame callback of scheduleUpdate. The base does nothing.
  virtual void update(float dt) {}

  /// Calls `callback` every frame under `key` (replacing an earlier schedule with that key).
  void schedule(std::function<void(float)> callback, const std::string& key);
  /// Every `interval` seconds (0 = every frame).
  void schedule(std::function<void(float)> callback, float interval, const std::string& key);
  /// `repeat` + 1 calls in all (kRepeatForever for no end), the first after `delay` seconds.
  void schedule(std::function<void(float)> callback, float interval, unsigned int repeat,
                float delay, const std::string& key);
  /// One call after `delay` seconds.
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  /// Cancels every keyed schedule of this node (not its per-frame update).
  void unscheduleAllCallbacks();

  /// Stops the clock of this node's schedules and actions and mutes its listeners
  /// (what leaving the stage does).
  virtual void pause();
  /// Undoes pause().
  virtual void resume();
  /// Stops the clock of this node's own schedules and actions only: its touch and key
  /// listeners keep working (a screen frozen under a dialog still hears its back key).
  /// Not recursive: children keep running.
  void pauseSchedulerAndActions();
  /// Undoes pauseSchedulerAndActions().
  void resumeSchedulerAndActions();

  /// Order of arrival among siblings; bigger is later.
  unsigned long getOrderOfArrival() const { return m_orderOfArrival; }

 protected:
  /// Inserts `child` into the children list by z-order and arrival.
  void insertChild(Node* child, int z);
  void detachChild(std::size_t index, bool cleanup);
  DrawContext childContext(const DrawContext& parent, const AffineTransform& toWorld,
                           uint8_t displayedOpacity, Color3B displayedColor) const;
  /// What visit() draws this node with under `parent`: its transform to world and its
  /// displayed opacity and colour.
  void drawnWith(const DrawContext& parent, AffineTransform& toWorld, uint8_t& opacity,
                 Color3B& color) const;

  Vec2 m_position;
  Vec2 m_anchor;
  Size m_contentSize;
  float m_scaleX = 1, m_scaleY = 1;
  float m_rotation = 0;
  bool m_ignoreAnchor = false;
  bool m_visible = true;
  uint8_t m_opacity = 255;
  Color3B m_color = Color3B::WHITE;
  bool m_cascadeOpacity = false;
  bool m_cascadeColor = false;
  int m_localZOrder = 0;
  int m_tag = kInvalidTag;
  std::string m_name;
  void* m_userData = nullptr;
  RefPtr<Ref> m_userObject;
  unsigned long m_orderOfArrival = 0;

  Node* m_parent = nullptr;
  std::vector<Node*> m_children;  // one reference each, sorted by (z-order, arrival)
  bool m_running = false;
  bool m_cachesDrawing = false;   // a CachedNode: keeps its subtree's picture
  bool m_drawingChanged = false;  // for a CachedNode: its picture is out of date
};

}  // namespace engine
