// Small services the render modules share: their log line, the asset path
// resolution and the content scale. They forward to the engine's log, file
// utilities and director so that the render code has one place to reach them.
//
// Owns: nothing. Depends on: the engine's log, file utilities and director.
#pragma once

#include <new>
#include <string>
#include <utility>

#include "engine/ref.h"

namespace engine::render_support {

/// Like createAutoreleased, but the returned handle is the only owner (nothing waits in the
/// autorelease pool), so caches can tell at once whether anyone else holds the object.
template <class T, class... Args>
RefPtr<T> makeOwned(Args&&... args) {
  T* object = new (std::nothrow) T();
  if (!object) return nullptr;
  if (!object->init(std::forward<Args>(args)...)) {
    delete object;
    return nullptr;
  }
  RefPtr<T> handle(object);
  object->release();
  return handle;
}

/// Writes one line to the engine log (printf-style).
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// The full path of the asset `name`, looked up through the engine's search paths;
/// `name` itself when nothing matches (so the caller reports the name it was given).
std::string resolveAssetPath(const std::string& name);

/// True when a regular file exists at `path`.
bool fileExists(const std::string& path);

/// Image pixels per design point for pictures loaded from files (the director's content
/// scale factor; 1 when no director exists).
float contentScaleFactor();

/// True when frames are drawn only when asked for (a headless run that draws the pictures it
/// looks at): pictures then load their size at once and their pixels when first drawn.
bool picturesDrawnOnRequest();

/// Screen pixels per design point, used to render text sharply (1 when no view exists).
float screenPixelsPerPoint();

/// Makes the director's reset empty the render caches (purgeRenderCaches). Each shared
/// cache calls this before it is first made, so the director outlives the caches.
void watchDirectorReset();

/// The directory part of `path` with its trailing '/', or "" when it has none.
std::string directoryOf(const std::string& path);

}  // namespace engine::render_support
