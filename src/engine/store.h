// The user-default store: typed values under text keys that survive the process.
// The game keeps all persistent state here and the host writes its remote
// configuration into it.
//
// Owns: the SQLite connection, the lock on the data directory, the in-memory copy of
// every value and the writes not yet committed. Depends on: file_utils.h (default
// location), log.h, SQLite.
//
// Model: everything is read into memory when the store opens; reads come from
// memory and writes are visible to later reads at once. The writes of a frame are
// committed in one transaction by commitFrame() (the director calls it at the end
// of every frame, on pause and on end), so a crash loses at most the current frame
// and never leaves half a frame on disk. Each value keeps the type it was written
// with; reading it as another type yields the reader's default.
//
// The store opens lazily on first use at getWritablePath() + "UserDefault.sqlite".
// What happens when the file cannot be used depends on why:
//  - Damage (SQLite reports the file corrupt or not a database, the integrity check
//    fails, the table is not ours, a directory stands in its place): the file is renamed
//    aside (suffix ".corrupt-<n>"), one line is logged and the store starts empty.
//  - Trouble around an intact file (full disk, no permission, read-only file or
//    directory, too many open files, a lock held elsewhere, an I/O error): the file is
//    left where it is and one plain line says so. The store keeps what it could read
//    (mode ReadOnly) or, when it could read nothing, runs on defaults (MemoryOnly).
//    Writes are kept in memory; they are committed once the file can be written again,
//    unless the store could not read the file (writing would replace the saved game with
//    defaults) or another process holds the data directory (never two writers).
// A commit that fails while the store is open keeps its writes pending; commitFrame()
// tries again every few frames, flush() at once, and close() a last time, reporting what
// it could not save (lostAtClose()).
//
// One game per data directory: the store holds an advisory lock on "<file>.lock" beside
// the store file (the holder's pid is written into it) for as long as it is open. A second
// store on the same directory, in this or another process, opens ReadOnly and never writes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// How the store is using its file.
enum class StoreMode {
  Closed,     ///< not opened yet (the next use opens it)
  ReadWrite,  ///< values read, commits reach the file
  ReadOnly,   ///< values read, but the file cannot be written now (see problem())
  MemoryOnly, ///< nothing could be read; values are defaults plus this run's writes
};

/// What the store tells its listener.
enum class StoreEvent {
  OpenedReadOnly,   ///< opened, but the file cannot be written (yet)
  OpenedInMemory,   ///< the file could not be read; running on defaults
  CommitFailing,    ///< the first commit of a run of failures failed (writes are kept)
  CommitRecovered,  ///< a commit succeeded again after failures
};

/// The persistent key-value store (see the file comment).
class Store {
 public:
  /// The process-wide store. Lives for the whole process (never destroyed); pending writes
  /// are committed when the process exits normally (exit() or return from main).
  static Store& shared();

  /// Store file name inside a location directory.
  static constexpr const char* kFileName = "UserDefault.sqlite";
  /// Suffix of the lock file beside the store file.
  static constexpr const char* kLockSuffix = ".lock";
  /// commitFrame() retries a failing commit every this many frames (flush() tries at once).
  static constexpr int kRetryFrames = 30;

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

  /// Commits the pending writes now, in one transaction (reopening the file for writing
  /// first when it could not be written before). A failed commit logs one line per run of
  /// failures and keeps the writes pending. True when nothing is left pending.
  bool flush();
  /// End-of-frame hook: flush(), but while commits fail only every kRetryFrames-th call
  /// tries (a locked file costs the busy wait on each try). Nothing happens when nothing
  /// was written.
  void commitFrame();

  /// Opens the store file at `path`, creating missing parent directories (commits and
  /// closes any open one first). True when the store can write the file (ReadWrite).
  bool open(const std::string& path);
  /// Opens the default location now if it is not open yet (a runner checks mode() and
  /// heldElsewhere() before the game starts).
  void ensureOpen();
  /// Commits pending writes and closes; the next use opens the location again. Returns the
  /// number of changes that could not be saved (also kept in lostAtClose()).
  std::size_t close();
  /// Sets the directory of the store file (tests, the bot); closes the open store and
  /// the next use opens <dir>/UserDefault.sqlite. An empty text restores the writable path.
  void setLocation(const std::string& dir);

  /// Listener of the store's troubles (the game tells the player); called on the game
  /// thread from open, flush and commitFrame. An empty function removes it.
  void setListener(std::function<void(StoreEvent, const std::string& problem)> listener) {
    m_listener = std::move(listener);
  }

  /// Path of the store file in use (empty when closed).
  const std::string& getPath() const { return m_path; }
  /// True when writes reach a file now.
  bool isPersistent() const { return m_db != nullptr; }
  /// How the file is used.
  StoreMode mode() const { return m_mode; }
  /// Another store (this or another process) holds the data directory: this one never writes.
  bool heldElsewhere() const { return m_heldElsewhere; }
  /// Process id written by the holder of the data directory's lock (0 when unknown).
  long holderPid() const { return m_holderPid; }
  /// The last trouble in plain words (empty while everything works).
  const std::string& problem() const { return m_problem; }
  /// ReadOnly or MemoryOnly, but the changes kept will be saved once the file can be written.
  bool savesLater() const { return m_mayReopen; }
  /// True from a failed commit until the next successful one.
  bool isCommitFailing() const { return m_commitFailing; }
  /// Writes waiting for the next commit.
  std::size_t pendingCount() const { return m_pending.size(); }
  /// Changes the last close() could not save.
  std::size_t lostAtClose() const { return m_lostAtClose; }
  /// Transactions committed to a file so far (a browser page copies the file to lasting
  /// storage when this moves).
  std::uint64_t commits() const { return m_commits; }

 private:
  enum class Kind : int { Bool = 1, Int = 2, Float = 3, Double = 4, Text = 5 };
  using Value = std::variant<bool, std::int32_t, float, double, std::string>;
  struct Failure;

  const Value* find(const std::string& key);
  void put(const std::string& key, Value value);
  std::optional<Failure> openReadWrite(const std::string& path);
  std::optional<Failure> openReadOnly(const std::string& path);
  bool loadAll(sqlite3* db, std::map<std::string, Value>& into);
  bool commitPending();
  bool reopenForWriting();
  void closeDb();
  bool lockDirectory(const std::string& path);
  void unlockDirectory();
  bool moveAside(const std::string& path, const std::string& why);
  void notify(StoreEvent event);

  std::string m_location;  // directory; empty: the writable path
  std::string m_path;
  StoreMode m_mode = StoreMode::Closed;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  std::map<std::string, Value> m_values;
  std::map<std::string, std::optional<Value>> m_pending;  // nullopt: removal
  bool m_commitFailing = false;  // one log line per run of failed commits
  bool m_mayReopen = false;      // ReadOnly/MemoryOnly: writing later cannot lose saved data
  bool m_heldElsewhere = false;
  long m_holderPid = 0;
  int m_lockFd = -1;
  int m_framesToRetry = 0;
  std::size_t m_lostAtClose = 0;
  std::uint64_t m_commits = 0;
  std::string m_problem;
  std::function<void(StoreEvent, const std::string&)> m_listener;
};

/// Plain words for an SQLite result code and the system error behind it (0: none), e.g.
/// "the disk is full" or "too many open files".
std::string describeStoreError(int sqliteCode, int systemErrno);

}  // namespace engine
