/*
 * Connects the font and image code to the rest of the engine: logging, file lookup, display scales
 * and the purge of render caches on a director reset. The queries accept that there may be no
 * director or view and then answer with a neutral value.
 */
#include "engine_internal/image_support.h"

#include <cstdarg>
#include <sys/stat.h>

#include <algorithm>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/texture_cache.h"
#include "engine/view.h"

namespace engine::render_support {

void logLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // A missing picture, frame or sheet is asked for again every frame: said once per name.
  engine::logvOnce(format, args);
  va_end(args);
}

bool fileExists(const std::string& path) {
  // Only regular files count, so a directory of the same name is reported as missing.
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string resolveAssetPath(const std::string& name) {
  if (name.empty()) return name;
  std::string full = FileUtils::shared().fullPathForFilename(name);
  // A name that cannot be resolved comes back unchanged, so later failures can still report it.
  return full.empty() ? name : full;
}

float contentScaleFactor() {
  Director* director = Director::instanceIfAlive();
  float factor = director ? director->getContentScaleFactor() : 1.0f;
  // Zero or negative factors become 1, so callers can divide by the result.
  return factor > 0 ? factor : 1.0f;
}

bool picturesDrawnOnRequest() {
  Director* director = Director::instanceIfAlive();
  return director && !director->isDrawingEnabled();
}

float screenPixelsPerPoint() {
  Director* director = Director::instanceIfAlive();
  View* view = director ? director->getView() : nullptr;
  // The larger axis is taken: scales of 2 and 3 give 3.
  float scale = view ? std::max(view->getScaleX(), view->getScaleY()) : 1.0f;
  return scale > 0 ? scale : 1.0f;
}

namespace {
// Unregisters the reset hook before the director goes (it is made after the director, so
// it is destroyed first).
struct ResetHook {
  int id = 0;
  ~ResetHook() {
    if (Director* director = Director::instanceIfAlive()) director->removeLifecycleHook(id);
  }
};
}  // namespace

void watchDirectorReset() {
  static bool watching = false;
  if (watching) return;
  // Set before the director is touched, so a nested call returns at once and only one hook is
  // added.
  watching = true;
  Director& director = Director::shared();
  static ResetHook hook;
  hook.id = director.addLifecycleHook(LifecycleEvent::Reset, [] { purgeRenderCaches(); });
}

std::string directoryOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  // The slash is kept, so a file name can be appended directly: "a/b.png" gives "a/", and "b.png"
  // gives an empty string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine::render_support
