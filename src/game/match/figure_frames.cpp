/*
 * Resolves a name to a final kind; since none leaves Unknown, even a failed lookup is not repeated
 * until clear().
 */
#include "game/match/figure_frames.h"

#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace matchsprites {

void FigureFrames::lookUp(Entry& entry, const std::string& name) {
  if (name.empty()) {
    entry.kind = Kind::NoName;
    return;
  }
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
  if (frames.hasSpriteFrame(name)) {
    entry.frame = frames.getSpriteFrameByName(name);
    // A frame without a texture becomes NoName, so the sprite keeps its picture rather than being
    // emptied.
    entry.kind = entry.frame && entry.frame->getTexture() ? Kind::Frame : Kind::NoName;
    return;
  }
  entry.texture = engine::TextureCache::shared().addImage(name);  // logs a missing file once here
  entry.kind = entry.texture ? Kind::Picture : Kind::Missing;
}

}  // namespace matchsprites
