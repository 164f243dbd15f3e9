// TextureCache: the shared table of loaded pictures, keyed by their resolved
// file path, so that every sprite of one picture shares one Texture2D.
//
// Owns: one reference to each cached texture.
// Depends on: texture.h, image_support.h (search-path lookup, log).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

/// Loaded pictures, by resolved path.
class TextureCache {
 public:
  /// The process-wide cache. Lives for the whole process; emptied by removeAllTextures().
  static TextureCache& shared();

  /// The texture of the image `name`, looked up through the search paths and decoded at the
  /// first request. Owned by the cache (retain it to keep it past a removal). Null when the
  /// file is missing or will not decode (one log line naming the file per failed call).
  Texture2D* addImage(const std::string& name);
  /// Stores an already made texture under `key` (retained; replaces any texture there).
  void addTexture(const std::string& key, Texture2D* texture);
  /// The cached texture for `name` (as given to addImage, or its resolved path); null when
  /// it is not cached. Not owned.
  Texture2D* getTextureForKey(const std::string& name) const;

  /// Drops the cache's reference to the texture of `name` (given or resolved form).
  void removeTextureForKey(const std::string& name);
  /// Drops the cache's reference to `texture`, under whatever key it is stored.
  void removeTexture(Texture2D* texture);
  /// Drops every texture nobody but the cache holds.
  void removeUnusedTextures();
  /// Empties the cache (the director's reset and the tests call this).
  void removeAllTextures();
  /// Number of cached textures.
  std::size_t size() const { return m_textures.size(); }

  /// Image files decoded since the process started (a decode reads and unpacks a file: a
  /// frame that makes one stalls, so screens load theirs at entry). While frames are drawn
  /// only on request, addImage reads a picture's size and its pixels are decoded (and
  /// counted) when it is first drawn.
  std::size_t getDecodeCount() const { return m_decodes; }
  /// Called with the resolved path of every file addImage decodes from now on (empty: none).
  void setDecodeObserver(std::function<void(const std::string& path)> observer) {
    m_decodeObserver = std::move(observer);
  }

 private:
  std::map<std::string, RefPtr<Texture2D>>::const_iterator findKey(const std::string& name) const;
  /// Counts a decode of the file at `path` and reports it to the observer.
  void noteDecode(const std::string& path);

  std::map<std::string, RefPtr<Texture2D>> m_textures;
  std::size_t m_decodes = 0;
  std::function<void(const std::string&)> m_decodeObserver;
};

/// Empties every render cache — sprite frames, animations, textures — and closes the fonts.
/// The director's reset calls it; so may a game that wants all its pictures reloaded.
void purgeRenderCaches();

}  // namespace engine
