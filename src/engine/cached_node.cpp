#include "engine/cached_node.h"

#include "engine/director.h"
#include "engine/renderer.h"

namespace engine {

namespace {
// Keys outlive nodes: a new node at a dead one's address must not find its picture.
uint64_t g_nextKey = 1;
}  // namespace

bool CachedNode::s_enabled = true;

bool CachedNode::Inherited::operator==(const Inherited& o) const {
  const AffineTransform& t = parentToWorld;
  const AffineTransform& u = o.parentToWorld;
  return renderer == o.renderer && mapping == o.mapping && t.a == u.a && t.b == u.b &&
         t.c == u.c && t.d == u.d && t.tx == u.tx && t.ty == u.ty &&
         parentOpacity == o.parentOpacity && parentColor == o.parentColor;
}

CachedNode* CachedNode::create() { return createAutoreleased<CachedNode>(); }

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
  const Inherited now{&renderer, renderer.getMappingRevision(), parent.parentToWorld,
                      parent.parentOpacity, parent.parentColor};
  if (m_drawingChanged || !(now == m_drawnFor) || !renderer.hasKeptPicture(m_key)) {
    // The picture starts as a frame does.
    if (!renderer.beginKeptPicture(m_key, Renderer::kFrameClear)) {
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

}  // namespace engine
