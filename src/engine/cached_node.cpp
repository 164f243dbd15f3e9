/*
 * Draws a subtree through a picture the renderer keeps under the node's key, and redraws it once
 * the subtree, the inherited state, the renderer or its mapping has changed. visit picks one of
 * three routes: plain drawing, the node's own picture, or, with a back, visitOverBack, which shows
 * the groups prepared by drawPiecesOverBack. m_renders links the two kinds of node: one made over
 * a back remembers the count its picture was built from.
 */
#include "engine/cached_node.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/renderer.h"

namespace engine {

namespace {
// Keys outlive nodes: a new node at a dead one's address must not find its picture.
uint64_t g_nextKey = 1;
}  // namespace

bool CachedNode::s_enabled = true;

// Compared exactly, with no tolerance. A default value has a null renderer, so it matches no visit
// and the first one draws.
bool CachedNode::Inherited::operator==(const Inherited& o) const {
  const AffineTransform& t = parentToWorld;
  const AffineTransform& u = o.parentToWorld;
  return renderer == o.renderer && mapping == o.mapping && t.a == u.a && t.b == u.b &&
         t.c == u.c && t.d == u.d && t.tx == u.tx && t.ty == u.ty &&
         parentOpacity == o.parentOpacity && parentColor == o.parentColor;
}

CachedNode* CachedNode::create() { return createAutoreleased<CachedNode>(); }

CachedNode* CachedNode::createOver(CachedNode* back) {
  if (!back) return nullptr;
  CachedNode* node = create();
  if (node) node->m_back = back;
  return node;
}

CachedNode::CachedNode() : m_key(g_nextKey++) {
  m_cachesDrawing = true;
  m_drawingChanged = true;
}

CachedNode::~CachedNode() {
  if (Director* d = Director::instanceIfAlive())
    if (Renderer* r = d->getRenderer()) r->dropKeptPicture(m_key);
}

bool CachedNode::init() { return Node::init(); }

void CachedNode::visit(Renderer& renderer, const DrawContext& parent) {
  if (!m_visible) return;
  if (!s_enabled || !renderer.supportsKeptPictures()) {
    Node::visit(renderer, parent);
    return;
  }
  if (m_back) {
    visitOverBack(renderer, parent);
    return;
  }
  const Inherited now{&renderer, renderer.getMappingRevision(), parent.parentToWorld,
                      parent.parentOpacity, parent.parentColor};
  if (m_drawingChanged || !(now == m_drawnFor) || !renderer.hasKeptPicture(m_key)) {
    // The picture starts as a frame does.
    if (!renderer.beginKeptPicture(m_key, Renderer::kFrameClear)) {
      // m_drawingChanged and m_drawnFor are still untouched here, so the next visit tries again.
      Node::visit(renderer, parent);
      return;
    }
    // Cleared first: a change made while the subtree draws leaves the picture out of date.
    m_drawingChanged = false;
    m_drawnFor = now;
    Node::visit(renderer, parent);
    renderer.endKeptPicture();
    ++m_renders;
  }
  renderer.drawKeptPicture(m_key);
}

void CachedNode::visitOverBack(Renderer& renderer, const DrawContext& parent) {
  if (renderer.getFrameBase() != m_back->m_key || m_back->m_renders == 0) {
    Node::visit(renderer, parent);
    return;
  }
  AffineTransform toWorld;
  uint8_t opacity = 255;
  Color3B color;
  drawnWith(parent, toWorld, opacity, color);
  const DrawContext ctx = childContext(parent, toWorld, opacity, color);
  const Inherited now{&renderer, renderer.getMappingRevision(), parent.parentToWorld,
                      parent.parentOpacity, parent.parentColor};
  // The back's pixels are part of this picture, so a back redrawn since (its count gone from 3 to
  // 4, say) makes it stale too.
  if (m_drawingChanged || !(now == m_drawnFor) || m_backRenders != m_back->m_renders ||
      !renderer.hasKeptPicture(m_key)) {
    m_drawingChanged = false;
    m_drawnFor = now;
    m_backRenders = m_back->m_renders;
    if (!drawPiecesOverBack(renderer, ctx)) {
      // m_groups is empty by now and the inherited state already recorded; without the flag the
      // next visit could take the picture as current and show no children.
      m_drawingChanged = true;
      Node::visit(renderer, parent);
      return;
    }
  }
  for (const Group& g : m_groups) {
    if (!renderer.isDrawnOverBase(g.area)) {
      renderer.drawKeptPictureArea(m_key, g.area);
      continue;
    }
    for (Node* piece : g.pieces) {
      RefPtr<Node> keep(piece);  // a draw may change the tree
      if (piece->getParent() == this) piece->visit(renderer, ctx);
    }
  }
}

bool CachedNode::drawPiecesOverBack(Renderer& renderer, const DrawContext& ctx) {
  m_groups.clear();
  if (!renderer.beginKeptPictureFrom(m_key, m_back->m_key)) return false;
  // Holds references, so a visit that adds or removes children cannot upset the loop.
  std::vector<RefPtr<Node>> snapshot(m_children.begin(), m_children.end());
  for (RefPtr<Node>& child : snapshot) {
    if (child->getParent() != this) continue;
    renderer.startCollectingArea();
    child->visit(renderer, ctx);
    const PixelRect area = renderer.stopCollectingArea();
    // A child that changed no pixels joins no group, and visitOverBack passes over it until the
    // next rebuild.
    if (!area.isEmpty()) m_groups.push_back({area, {child.get()}});
  }
  renderer.endKeptPicture();
  ++m_renders;
  // Children whose rectangles overlap are one group, drawn or copied together (in their order).
  for (bool merged = true; merged;) {
    // Each merge restarts the search, as the grown rectangle may reach a group already passed.
    // With children spanning x 0..10, 20..30 and 5..25 on the same rows, the first takes the third
    // (0..25), then meets the second.
    merged = false;
    for (std::size_t i = 0; i < m_groups.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < m_groups.size() && !merged; ++j) {
        if (!m_groups[i].area.intersects(m_groups[j].area)) continue;
        m_groups[i].area.add(m_groups[j].area);
        m_groups[i].pieces.insert(m_groups[i].pieces.end(), m_groups[j].pieces.begin(),
                                  m_groups[j].pieces.end());
        m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
  }
  for (Group& g : m_groups)
    std::sort(g.pieces.begin(), g.pieces.end(), [this](Node* a, Node* b) {
      // Merging can leave pieces out of order (first, third, second above); their position in
      // m_children restores it.
      return std::find(m_children.begin(), m_children.end(), a) <
             std::find(m_children.begin(), m_children.end(), b);
    });
  return true;
}

}  // namespace engine
