// SpriteFrameCache: the shared table of named sprite frames, filled from
// sprite-sheet property lists (a `frames` dictionary of name -> frame entry and a
// `metadata` dictionary naming the texture) and emptied sheet by sheet.
//
// Sheet entries understood: format 1/2 keys `frame` "{{x,y},{w,h}}", `offset`
// "{x,y}", `rotated` bool, `sourceSize` "{w,h}" (format 3 spells them
// `textureRect`, `spriteOffset`, `textureRotated`, `spriteSourceSize`; format 0 uses
// numbers x, y, width, height, offsetX, offsetY, originalWidth, originalHeight).
// Only the rectangle is required; a missing offset is zero, a missing source size the
// rectangle's size. An entry with a missing rectangle or a value that does not parse
// is skipped with one log line naming the sheet file and the frame.
//
// Owns: one reference to each cached frame (frames hold their textures).
// Depends on: sprite_frame.h, texture_cache.h, plist.h, image_support.h.
#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/sprite_frame.h"

namespace engine {

/// Named sprite frames loaded from sheets.
class SpriteFrameCache {
 public:
  /// The process-wide cache. Lives for the whole process; emptied by removeAllSpriteFrames().
  static SpriteFrameCache& shared();

  /// Loads every frame of the sheet `plist` (looked up through the search paths). The
  /// texture is the sheet's metadata `textureFileName` beside the plist, or, without one,
  /// the plist's name with ".png". A sheet already fully loaded is left as it is. Returns false,
  /// after one log line naming the file, when the plist or its texture cannot be read.
  bool addSpriteFramesWithFile(const std::string& plist);
  /// The same with the texture file named by the caller.
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  /// The same with a texture already at hand (retained by the frames).
  bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
  /// Whether the sheet `plist` is loaded.
  bool isSheetLoaded(const std::string& plist) const;

  /// Stores `frame` (retained) under `name`, replacing an earlier frame of that name.
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  /// The frame called `name`, or null (a missing name is logged once until frames are
  /// added again). Not owned: lives while cached, or while someone retains it.
  SpriteFrame* getSpriteFrameByName(const std::string& name);
  /// Whether a frame called `name` is cached (never logs).
  bool hasSpriteFrame(const std::string& name) const;

  /// Drops the frames the sheet `plist` added (frames of the same name put there later by
  /// another sheet stay).
  void removeSpriteFramesFromFile(const std::string& plist);
  /// Drops the frame called `name`.
  void removeSpriteFrameByName(const std::string& name);
  /// Drops every frame nobody but the cache holds.
  void removeUnusedSpriteFrames();
  /// Empties the cache (the director's reset and the tests call this).
  void removeAllSpriteFrames();
  /// Number of cached frames.
  std::size_t size() const { return m_frames.size(); }

 private:
  bool loadSheet(const std::string& plist, const std::string* textureFile, Texture2D* texture);

  struct Entry {
    RefPtr<SpriteFrame> frame;
    std::string sheet;  // resolved plist path of the sheet that added it ("" if added by hand)
  };
  std::unordered_map<std::string, Entry> m_frames;
  // Resolved plist path -> names of the frames it added.
  std::map<std::string, std::vector<std::string>> m_sheets;
  std::set<std::string> m_reportedMissing;
};

}  // namespace engine
