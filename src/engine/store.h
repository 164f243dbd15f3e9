// The user-default store: typed values under text keys that survive the process.
// The game keeps all persistent state here and the host writes its remote
// configuration into it.
//
// Owns: the SQLite connection, the in-memory copy of every value and the writes
// of the current frame. Depends on: file_utils.h (default location), log.h, SQLite.
//
// Model: everything is read into memory when the store opens; reads come from
// memory and writes are visible to later reads at once. The writes of a frame are
// committed in one transaction by commitFrame() (the director calls it at the end
// of every frame, on pause and on end), so a crash loses at most the current frame
// and never leaves half a frame on disk. Each value keeps the type it was written
// with; reading it as another type yields the reader's default.
//
// The store opens lazily on first use at getWritablePath() + "UserDefault.sqlite".
// A file that is corrupt or cannot be opened is renamed aside (suffix ".corrupt-<n>"),
// one line is logged, and the store starts empty. When even a fresh file cannot be
// created the store keeps working in memory only (and logs that).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The persistent key-value store (see the file comment).
class Store {
 public:
  /// The process-wide store. Lives for the whole process (never destroyed); pending writes
  /// are committed when the process exits normally (exit() or return from main).
  static Store& shared();

  /// Store file name inside a location directory.
  static constexpr const char* kFileName = "UserDefault.sqlite";

  /// A closed store on the default location; tests and tools may make their own.
  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  /// Commits pending writes and closes.
  ~Store();

  /// The bool under `key`, or `def` when absent or of another type.
  bool getBool(const std::string& key, bool def = false);
  /// The 32-bit int under `key`, or `def` when absent or of another type.
  int getInt(const std::string& key, int def = 0);
  /// The float under `key`, or `def` when absent or of another type.
  float getFloat(const std::string& key, float def = 0.0f);
  /// The double under `key`, or `def` when absent or of another type.
  double getDouble(const std::string& key, double def = 0.0);
  /// The text under `key`, or `def` when absent or of another type.
  std::string getString(const std::string& key, const std::string& def = std::string());

  /// Stores `value` under `key` (replacing any value of any type); visible to reads at once,
  /// on disk after the next commitFrame()/flush(). Keys and texts may hold any bytes.
  void setBool(const std::string& key, bool value);
  /// As setBool, for a 32-bit int.
  void setInt(const std::string& key, int value);
  /// As setBool, for a float.
  void setFloat(const std::string& key, float value);
  /// As setBool, for a double.
  void setDouble(const std::string& key, double value);
  /// As setBool, for a text (any bytes, embedded NULs included).
  void setString(const std::string& key, const std::string& value);

  /// True when `key` holds a value of any type.
  bool hasKey(const std::string& key);
  /// Removes `key` (committed with the frame like a write).
  void removeKey(const std::string& key);

  /// Commits the pending writes now, in one transaction. A failed commit logs one line and
  /// keeps the writes pending for the next try (they are never dropped while the store is open).
  void flush();
  /// End-of-frame hook: the same as flush(); nothing happens when nothing was written.
  void commitFrame() { flush(); }

  /// Opens the store file at `path`, creating missing parent directories (commits and
  /// closes any open one first). Returns false when the store could only be opened in memory.
  bool open(const std::string& path);
  /// Commits pending writes and closes. The next use opens the location again.
  void close();
  /// Sets the directory of the store file (tests, the bot); closes the open store and
  /// the next use opens <dir>/UserDefault.sqlite. An empty text restores the writable path.
  void setLocation(const std::string& dir);

  /// Path of the open store file (empty when closed or in memory only).
  const std::string& getPath() const { return m_path; }
  /// True when writes reach a file.
  bool isPersistent() const { return m_db != nullptr; }
  /// Writes waiting for the next commit.
  std::size_t pendingCount() const { return m_pending.size(); }

 private:
  enum class Kind : int { Bool = 1, Int = 2, Float = 3, Double = 4, Text = 5 };
  using Value = std::variant<bool, std::int32_t, float, double, std::string>;

  void ensureOpen();
  const Value* find(const std::string& key);
  void put(const std::string& key, Value value);
  bool openFile(const std::string& path);
  bool loadAll();
  void closeDb();
  void moveAside(const std::string& path, const std::string& why);

  std::string m_location;  // directory; empty: the writable path
  std::string m_path;
  bool m_opened = false;   // open() ran (the file may still have failed: memory only)
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  std::map<std::string, Value> m_values;
  std::map<std::string, std::optional<Value>> m_pending;  // nullopt: removal
  bool m_commitFailing = false;  // one log line per run of failed commits
};

}  // namespace engine
