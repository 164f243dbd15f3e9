// CachedNode: a node that draws its subtree once into a kept picture of the whole frame
// and, on the frames after, shows that picture in one copy, until something it holds changes.
//
// Owns: its children (as any node); its kept picture lives in the renderer under this node's
// key and is let go when the node dies.
// Depends on: node.h, renderer.h, director.h (to reach the renderer at destruction).
//
// What makes the picture out of date: a change of transform, visibility, picture, colour,
// opacity or children anywhere in the subtree (every node reports those through
// Node::markDrawChanged), a change of what the node inherits from its ancestors (their
// transform, cascaded opacity and colour), another renderer or another design-to-frame mapping.
//
// The picture is opaque and covers the whole frame: it starts as the frame does (cleared to
// the director's black) and is copied without blending, so whatever was drawn before it in
// the frame is hidden. Use it for the back of a scene: the backmost nodes, drawn first. Then
// the frame's pixels are exactly those of drawing the subtree directly, and no blending of a
// transparent picture (straight against premultiplied alpha) is involved.
//
// A cached node made over such a back (createOver) keeps pieces that lie on top of it: its
// picture is the back's picture with its children drawn over it. Each frame, where nothing
// has been drawn over the back since it was copied, a group of its children (children whose
// pixels touch are one group) is shown by copying its rectangle of that picture, exactly what
// drawing it there would give; a group that something else has been drawn under this frame is
// drawn as usual. When the back is not the frame's base, the children are drawn as usual.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/node.h"
#include "engine/ref.h"
#include "engine/renderer.h"

namespace engine {

/// A node whose subtree is drawn from a kept picture (see the file comment).
class CachedNode : public Node {
 public:
  /// An empty cached node at the origin. Autoreleased.
  static CachedNode* create();
  /// An empty cached node for pieces lying over `back` (retained; see the file comment).
  /// Autoreleased; null when `back` is null.
  static CachedNode* createOver(CachedNode* back);

  CachedNode();
  ~CachedNode() override;
  bool init() override;

  void visit(Renderer& renderer, const DrawContext& parent) override;

  /// Times the subtree was drawn into the picture (the picture was out of date).
  unsigned long getPictureRenders() const { return m_renders; }
  /// Whether the next drawing will draw the subtree anew.
  bool isPictureOutOfDate() const { return m_drawingChanged; }

  /// Off, every CachedNode draws its subtree directly each frame, as a plain node would (for
  /// checking that the pictures change nothing). On by default.
  static void setCachingEnabled(bool on) { s_enabled = on; }
  static bool isCachingEnabled() { return s_enabled; }

 private:
  // What the picture was drawn for, besides the subtree itself.
  struct Inherited {
    const Renderer* renderer = nullptr;
    unsigned long mapping = 0;
    AffineTransform parentToWorld;
    uint8_t parentOpacity = 255;
    Color3B parentColor = Color3B::WHITE;
    bool operator==(const Inherited& o) const;
  };

  // Children whose drawn pixels touch, and the rectangle of frame pixels they may change.
  struct Group {
    PixelRect area;
    std::vector<Node*> pieces;  // children of this node, in drawing order (not owned)
  };

  void visitOverBack(Renderer& renderer, const DrawContext& parent);
  /// Draws the back's picture with the children over it, and groups the children.
  bool drawPiecesOverBack(Renderer& renderer, const DrawContext& ctx);

  uint64_t m_key;
  Inherited m_drawnFor;
  unsigned long m_renders = 0;
  RefPtr<CachedNode> m_back;  // for pieces over a back
  unsigned long m_backRenders = 0;
  std::vector<Group> m_groups;  // valid while the picture is up to date
  static bool s_enabled;
};

}  // namespace engine
