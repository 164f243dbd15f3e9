// File utilities: where resources are found and where the game may write.
//
// Owns: the resource root, the search path list and the writable directory.
// Depends on: log.h. Paths are UTF-8 byte strings with '/' separators.
//
// Resource lookup: a relative name is tried under each search path in order, then
// under the resource root itself; search paths are relative to the root (e.g. "hd")
// unless they are absolute. An absolute name is taken as it stands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Resource lookup and the writable directory.
class FileUtils {
 public:
  /// The process-wide instance. Lives for the whole process.
  static FileUtils& shared();

  /// The resource root, ending with '/'. Default: $TC_RESOURCE_ROOT, else "<exe dir>/assets"
  /// when that directory exists, else "./assets".
  const std::string& getResourceRoot() const { return m_root; }
  /// Replaces the resource root (an empty text restores the default).
  void setResourceRoot(const std::string& root);

  /// The search paths as given (without the root).
  const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
  /// Replaces the search paths; empty entries and repeats are dropped.
  void setSearchPaths(const std::vector<std::string>& paths);
  /// Appends one search path; one that is already listed is not added twice.
  void addSearchPath(const std::string& path);

  /// The full path of the first existing regular file for `name` (see the lookup order
  /// above), or the empty text when none exists. Absolute names pass through when they exist.
  std::string fullPathForFilename(const std::string& name) const;
  /// True when fullPathForFilename would find a file.
  bool isFileExist(const std::string& name) const;

  /// The directory the game may write into, ending with '/', created when missing.
  /// Default: $TC_DATA_DIR, else $XDG_DATA_HOME/NAME/, else ~/.local/share/NAME/, NAME being
  /// the application's data folder name (setDataFolderName). When it cannot be created a line is logged and the
  /// path is still returned (later writes then fail where they happen).
  std::string getWritablePath();
  /// Names the application's folder under the user's data directory (one plain name; anything
  /// else falls back to "app"). Set it before the writable path is first asked for.
  void setDataFolderName(const std::string& name);
  /// Overrides the writable directory (an empty text restores the default).
  void setWritablePath(const std::string& dir);

  /// The whole content of the resource `name` (resolved like fullPathForFilename), or
  /// the empty text when it cannot be read; `ok`, when given, tells which.
  std::string readText(const std::string& name, bool* ok = nullptr) const;
  /// The bytes of the resource `name`, or nothing when it cannot be read.
  std::vector<std::uint8_t> readBytes(const std::string& name, bool* ok = nullptr) const;

  /// True when `name` is a plain relative name that stays inside the directory it is
  /// joined to: not empty, not absolute, no "." or ".." component, no empty component,
  /// no backslash and no control byte. Check every name that comes from outside (the
  /// host) before joining it to the writable path.
  static bool isSafeRelativeName(const std::string& name);

  /// Creates `dir` and its missing parents. True when it exists afterwards.
  static bool createDirectories(const std::string& dir);

 private:
  FileUtils();
  static std::string defaultResourceRoot();
  std::string defaultWritablePath() const;

  std::string m_root;
  std::vector<std::string> m_searchPaths;
  std::string m_writable;        // empty until first asked for or set
  std::string m_dataFolderName = "app";
  bool m_writableReady = false;  // created (or creation attempted) already
};

}  // namespace engine
