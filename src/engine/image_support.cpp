#include "engine/image_support.h"

#include <cstdarg>
#include <sys/stat.h>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine::render_support {

void logLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  engine::logv(format, args);
  va_end(args);
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string resolveAssetPath(const std::string& name) {
  if (name.empty()) return name;
  std::string full = FileUtils::shared().fullPathForFilename(name);
  return full.empty() ? name : full;
}

float contentScaleFactor() { return 1.0f; }

float screenPixelsPerPoint() { return 1.0f; }

std::string directoryOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine::render_support
