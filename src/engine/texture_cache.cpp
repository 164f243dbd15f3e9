/*
 * Keeps one shared texture per picture. addImage() resolves the name to a path and returns the
 * entry stored there, or makes one, decoding at once or leaving the decode to the first use of the
 * pixels. Lookup and removal by name share findKey(), and both decode routes report through
 * noteDecode(). Removing an entry gives up only the cache's own reference, so a texture held
 * elsewhere lives on.
 */
#include "engine/texture_cache.h"

#include "engine/animation.h"
#include "engine/sprite_frame_cache.h"
#include "engine_internal/font.h"
#include "engine_internal/image_support.h"
#include "engine_internal/texture_pixels.h"

namespace engine {

TextureCache& TextureCache::shared() {
  render_support::watchDirectorReset();
  // Never destroyed: scenes still up at exit are torn down by the director's own static
  // destructor, after statics made later than it (this one) are gone.
  static TextureCache* cache = new TextureCache();
  return *cache;
}

std::map<std::string, RefPtr<Texture2D>>::const_iterator TextureCache::findKey(
    const std::string& name) const {
  // The name is tried as given first, because addTexture() stores its keys unresolved; the
  // resolved path then finds what addImage() stored.
  auto it = m_textures.find(name);
  if (it != m_textures.end()) return it;
  return m_textures.find(render_support::resolveAssetPath(name));
}

Texture2D* TextureCache::addImage(const std::string& name) {
  if (name.empty()) return nullptr;
  std::string path = render_support::resolveAssetPath(name);
  auto it = m_textures.find(path);
  if (it != m_textures.end()) return it->second.get();
  RefPtr<Texture2D> texture;
  int width = 0, height = 0;
  // If the size cannot be read, the picture takes the immediate route below, where a failed decode
  // leaves nothing cached.
  if (render_support::picturesDrawnOnRequest() && render_support::fileExists(path) &&
      readImageSize(path, width, height)) {
    // Nothing may ever draw it: its size now, its pixels (the decode) when first drawn.
    texture = TexturePixels::createDeferredOwned(width, height, 0.0f, [this, path] {
      // This may run long after addImage() has returned, so the callback carries its own copy of
      // the path.
      noteDecode(path);
      return decodeImageFile(path);  // logs the failure itself
    });
  } else {
    noteDecode(path);
    if (SurfacePtr surface = decodeImageFile(path))  // logs the failure itself
      texture = TexturePixels::createOwned(std::move(surface), 0.0f);
  }
  // Failures are not remembered: the next request for the name tries the file again.
  if (!texture) return nullptr;
  texture->setPath(path);
  m_textures[path] = texture;
  return texture.get();
}

void TextureCache::noteDecode(const std::string& path) {
  // Counted before the decode is attempted, so failed attempts are included.
  ++m_decodes;
  if (m_decodeObserver) m_decodeObserver(path);
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
  if (key.empty() || !texture) return;
  m_textures[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
  auto it = findKey(name);
  return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
  auto it = findKey(name);
  if (it != m_textures.end()) m_textures.erase(it);
}

void TextureCache::removeTexture(Texture2D* texture) {
  // The walk covers the whole map because one texture may be stored under several keys.
  for (auto it = m_textures.begin(); it != m_textures.end();)
    it = it->second.get() == texture ? m_textures.erase(it) : std::next(it);
}

void TextureCache::removeUnusedTextures() {
  // A count of one means that only this entry still refers to the texture.
  for (auto it = m_textures.begin(); it != m_textures.end();)
    it = it->second->getReferenceCount() == 1 ? m_textures.erase(it) : std::next(it);
}

void TextureCache::removeAllTextures() {
  m_textures.clear();
}

void purgeRenderCaches() {
  AnimationCache::shared().removeAllAnimations();
  SpriteFrameCache::shared().removeAllSpriteFrames();
  TextureCache::shared().removeAllTextures();
  FontCache::shared().purge();
}

}  // namespace engine
