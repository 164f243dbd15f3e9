/*
 * Locates resource files with stat, reads them whole into memory, and works out and creates the
 * directory for writing. Stored directories end in a slash, so paths are joined by plain
 * concatenation, and readBytes and readText both resolve names through fullPathForFilename. The
 * writable path is worked out on the first getWritablePath call and then kept, so the folder name
 * has to be set before that.
 */
#include "engine/file_utils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/log.h"

namespace engine {

namespace {

// An empty text stays empty instead of becoming "/", the file system root. "hd" becomes "hd/", and
// "hd/" is unchanged.
std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir;
}

bool isRegularFile(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string executableDir() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  // readlink writes no terminating null, so the length must come from its result. For
  // "/opt/game/run" the function returns "/opt/game/"; on failure it returns an empty text.
  std::string path(buf, static_cast<size_t>(n));
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A variable that is set but empty counts as unset, so the callers go on to their next fallback.
const char* nonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : nullptr;
}

}  // namespace

FileUtils& FileUtils::shared() {
  static FileUtils* instance = new FileUtils();  // never destroyed: used during exit
  return *instance;
}

FileUtils::FileUtils() : m_root(defaultResourceRoot()) {}

std::string FileUtils::defaultResourceRoot() {
  if (const char* env = nonEmptyEnv("TC_RESOURCE_ROOT")) return withSlash(env);
  std::string exe = executableDir();
  if (!exe.empty() && isDirectory(exe + "assets")) return exe + "assets/";
  return "./assets/";
}

std::string FileUtils::defaultWritablePath() const {
  if (const char* env = nonEmptyEnv("TC_DATA_DIR")) return withSlash(env);
  const std::string folder = withSlash(m_dataFolderName);
  if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME")) return withSlash(xdg) + folder;
  if (const char* home = nonEmptyEnv("HOME")) return withSlash(home) + ".local/share/" + folder;
  return "./" + m_dataFolderName + "-data/";
}

void FileUtils::setDataFolderName(const std::string& name) {
  m_dataFolderName = isSafeRelativeName(name) && name.find('/') == std::string::npos ? name : "app";
}

void FileUtils::setResourceRoot(const std::string& root) {
  m_root = root.empty() ? defaultResourceRoot() : withSlash(root);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  m_searchPaths.clear();
  for (const auto& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path) {
  if (path.empty()) return;
  std::string p = withSlash(path);
  // Compared after the slash is added, so "hd" and "hd/" count as one entry.
  for (const auto& existing : m_searchPaths)
    if (existing == p) return;
  m_searchPaths.push_back(std::move(p));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return {};
  if (name.front() == '/') return isRegularFile(name) ? name : std::string();
  for (const auto& dir : m_searchPaths) {
    // front() needs a non-empty dir, which addSearchPath guarantees. With root "/opt/assets/",
    // search path "hd/" and name "a.png", this tries "/opt/assets/hd/a.png".
    std::string candidate = (dir.front() == '/' ? dir : m_root + dir) + name;
    if (isRegularFile(candidate)) return candidate;
  }
  std::string candidate = m_root + name;
  return isRegularFile(candidate) ? candidate : std::string();
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::string FileUtils::getWritablePath() {
  if (m_writable.empty()) m_writable = defaultWritablePath();
  if (!m_writableReady) {
    // Set before the attempt, so a failure is logged once and not retried until setWritablePath
    // clears the flag.
    m_writableReady = true;
    if (!createDirectories(m_writable))
      log("FileUtils: cannot create the writable directory %s: %s", m_writable.c_str(),
          std::strerror(errno));
  }
  return m_writable;
}

void FileUtils::setWritablePath(const std::string& dir) {
  m_writable = dir.empty() ? std::string() : withSlash(dir);
  m_writableReady = false;
}

bool FileUtils::createDirectories(const std::string& dir) {
  if (dir.empty()) return false;
  if (isDirectory(dir)) return true;
  std::string partial;
  size_t pos = 0;
  // Makes each prefix in turn: "/a/b" gives an empty prefix, which is skipped, then "/a", then
  // "/a/b".
  while (pos <= dir.size()) {
    size_t next = dir.find('/', pos);
    if (next == std::string::npos) next = dir.size();
    partial = dir.substr(0, next);
    if (!partial.empty() && !isDirectory(partial)) {
      // EEXIST is tolerated because another process may create the directory between the check and
      // mkdir. The final isDirectory decides, so a plain file in the way still gives false.
      if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    pos = next + 1;
  }
  return isDirectory(dir);
}

std::string FileUtils::readText(const std::string& name, bool* ok) const {
  std::string path = fullPathForFilename(name);
  std::string out;
  bool good = false;
  if (!path.empty()) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream ss;
      ss << in.rdbuf();
      // An empty file sets the fail bit on ss, not on the input stream, so it counts as read; only
      // `ok` tells it from a failure.
      good = !in.bad();
      if (good) out = std::move(ss).str();
    }
  }
  if (ok) *ok = good;
  return good ? out : std::string();
}

std::vector<std::uint8_t> FileUtils::readBytes(const std::string& name, bool* ok) const {
  bool good = false;
  std::string text = readText(name, &good);
  if (ok) *ok = good;
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

bool FileUtils::isSafeRelativeName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  while (true) {
    size_t slash = name.find('/', start);
    std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Whole components are compared, so "a..b" passes, while "a//b" and "a/" fail on an empty
    // part.
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // Unsigned, so that UTF-8 bytes from 0x80 up pass rather than turning negative and falling below
  // 0x20.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '\\') return false;
  return true;
}

}  // namespace engine
