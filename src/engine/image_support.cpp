#include "engine/image_support.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <sys/stat.h>

namespace engine::render_support {

void logLine(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  SDL_Log("%s", buffer);
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string resolveAssetPath(const std::string& name) { return name; }

float contentScaleFactor() { return 1.0f; }

float screenPixelsPerPoint() { return 1.0f; }

std::string directoryOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine::render_support
