// The pictures of the match's figures kept by number. A figure changes its picture at every
// logic tick; looking a frame up by its name means building the name and hashing it twice
// (once to ask whether a loaded sheet has it, once to fetch it). Here each name is looked
// up once, the first time its number is shown; after that a number shows its frame directly.
//
// Owns: one reference to each frame or picture it has looked up (they outlive the sheets'
// removal while it lives). Depends on: the engine's sprites, frame cache and texture cache.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace matchsprites {

/// Sheet frames (or plain pictures, when no loaded sheet has the name) by a small number.
class FigureFrames {
 public:
  /// Shows on `sprite` (not retained; null does nothing) the picture numbered `key`, whose
  /// name `nameOf()` gives the first time `key` is shown: the sheet frame of that name when a
  /// loaded sheet has it, else the picture file (none found: the sprite is emptied). An empty
  /// name leaves the sprite as it is.
  template <class NameOf>
  void show(engine::Sprite* sprite, std::size_t key, NameOf&& nameOf) {
    if (!sprite) return;
    if (key >= m_entries.size()) m_entries.resize(key + 1);
    Entry& entry = m_entries[key];
    if (entry.kind == Kind::Unknown) lookUp(entry, nameOf());
    switch (entry.kind) {
      case Kind::Frame: sprite->setSpriteFrame(entry.frame.get()); break;
      case Kind::Picture: sprite->setTexture(entry.texture.get()); break;
      case Kind::Missing: sprite->setTexture(static_cast<engine::Texture2D*>(nullptr)); break;
      case Kind::Unknown:
      case Kind::NoName: break;
    }
  }

  /// Forgets every number (the next show looks its name up again).
  void clear() { m_entries.clear(); }

 private:
  enum class Kind { Unknown, NoName, Frame, Picture, Missing };
  struct Entry {
    Kind kind = Kind::Unknown;
    engine::RefPtr<engine::SpriteFrame> frame;
    engine::RefPtr<engine::Texture2D> texture;
  };
  static void lookUp(Entry& entry, const std::string& name);

  std::vector<Entry> m_entries;
};

}  // namespace matchsprites
