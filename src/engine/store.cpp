/*
 * Keeps typed key/value settings in a map in memory and mirrors the changes to one SQLite table.
 * Reads are answered from the map; a write changes the map and is also noted in a pending map,
 * which commitFrame() or flush() sends to the file in a single transaction. The first access opens
 * the file if nobody has: a lock beside it is tried first, then opening goes from read-write to
 * read-only to memory only. Pending changes are dropped only after a successful commit, so a
 * failed one can be repeated. close() makes a last attempt to save, reports what was lost and
 * leaves the store ready to be opened again.
 */
#include "engine/store.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

namespace {

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with; loadAll() relies on that when it compares the class with `kind`.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
// ?1 is the key here and in kDelete, so commitPending() can bind the key the same way whichever
// statement it picked.
constexpr const char* kUpsert =
    "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM kv";

// Short: a commit runs at the end of a frame, and a failed one is retried a little later.
constexpr int kBusyMillis = 100;
// The last commit before closing may wait longer for another program's lock.
constexpr int kCloseBusyMillis = 2000;

// Looks at the name itself without following a symbolic link, so a dangling link counts as
// present.
bool pathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Something other than a file stands where the store file belongs.
bool isNonFile(const std::string& path) {
  struct stat st;
  // Follows links, so a link to a regular file passes. An absent path gives false, which leaves
  // SQLite free to create the file.
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// Extended SQLite codes carry the general code in their low byte: SQLITE_IOERR_FSYNC is 1034, and
// 1034 & 0xff is 10, SQLITE_IOERR.
int primary(int rc) { return rc & 0xff; }

// "saves/a.db" gives "saves", "/a.db" gives "/", and a bare "a.db" gives ".".
std::string directoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// "file:" URI of a path, for the read-only fallback that ignores the journal's locks.
std::string immutableUri(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      uri.push_back(static_cast<char>(c));
    } else {
      // A space (0x20) becomes "%20". A raw '?' or '#' would end the path part of the URI, and a
      // raw '%' would be taken for an escape.
      uri.push_back('%');
      uri.push_back(hex[c >> 4]);
      uri.push_back(hex[c & 15]);
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

// Goes from the most telling source to the least: SQLite codes that name one cause, then the
// system error, then SQLite's general codes. SQLITE_CANTOPEN with EACCES therefore reads
// "permission denied", while SQLITE_FULL reads "the disk is full" whatever errno holds.
std::string describeStoreError(int sqliteCode, int systemErrno) {
  switch (primary(sqliteCode)) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "the file is locked by another program";
    case SQLITE_CORRUPT: return "the file is damaged";
    case SQLITE_NOTADB: return "the file is not a database";
    case SQLITE_NOMEM: return "out of memory";
    default: break;
  }
  switch (systemErrno) {
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "the file system is read-only";
    case EMFILE:
    case ENFILE: return "too many open files";
    case ENOMEM: return "out of memory";
    case EIO: return "an input/output error";
    case ENOTDIR: return "a part of the path is not a directory";
    case EISDIR: return "a directory stands in its place";
    default: break;
  }
  // Reached only when errno is zero or not listed above.
  switch (primary(sqliteCode)) {
    case SQLITE_READONLY: return "the file is read-only";
    case SQLITE_PERM:
    case SQLITE_AUTH: return "permission denied";
    case SQLITE_CANTOPEN: return "the file cannot be opened";
    case SQLITE_IOERR: return "an input/output error";
    default: return sqlite3_errstr(sqliteCode);
  }
}

// Why an open failed; `damage` says the file itself is bad (and may be moved aside).
struct Store::Failure {
  int rc = SQLITE_OK;
  // Zero means no system error is known; the text then comes from the SQLite code alone.
  int sysErrno = 0;
  bool damage = false;
  std::string step;
  std::string detail;
  // The short text goes to m_problem and so to the listener; full() adds the failed step and
  // SQLite's own message for the log.
  std::string plain() const { return describeStoreError(rc, sysErrno); }
  std::string full() const { return plain() + "; " + step + ": " + detail; }
};

Store& Store::shared() {
  // Never destroyed, so late users in other destructors stay safe; the pending writes are
  // committed by an exit handler, which runs after the destructors of statics created
  // before the store (the director creates it in its constructor for that reason).
  static Store* store = [] {
    auto* s = new Store();
    // close() returns at once on a store that is already closed, so an explicit close before exit
    // does no harm.
    std::atexit([] { Store::shared().close(); });
    return s;
  }();
  return *store;
}

Store::~Store() { close(); }

// ---------------------------------------------------------------------------
// Reads and writes (memory)

void Store::ensureOpen() {
  // open() leaves Closed mode even when it fails, so a bad file is not tried again on every read.
  // After close() the next access opens the store anew.
  if (m_mode != StoreMode::Closed) return;
  std::string dir = m_location.empty() ? FileUtils::shared().getWritablePath() : m_location;
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  open(dir + kFileName);
}

// The pointer leads into m_values and holds only until the key is removed or the map is replaced
// by an open or close.
const Store::Value* Store::find(const std::string& key) {
  ensureOpen();
  auto it = m_values.find(key);
  return it == m_values.end() ? nullptr : &it->second;
}

// Like the other getters it does not convert: a key stored with setInt() gives `def` here, even if
// its value is 1.
bool Store::getBool(const std::string& key, bool def) {
  const Value* v = find(key);
  return v && std::holds_alternative<bool>(*v) ? std::get<bool>(*v) : def;
}

int Store::getInt(const std::string& key, int def) {
  const Value* v = find(key);
  return v && std::holds_alternative<std::int32_t>(*v) ? std::get<std::int32_t>(*v) : def;
}

float Store::getFloat(const std::string& key, float def) {
  const Value* v = find(key);
  return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : def;
}

double Store::getDouble(const std::string& key, double def) {
  const Value* v = find(key);
  return v && std::holds_alternative<double>(*v) ? std::get<double>(*v) : def;
}

std::string Store::getString(const std::string& key, const std::string& def) {
  const Value* v = find(key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : def;
}

// True for a value of any type, so a getter of another type may still return its default for this
// key.
bool Store::hasKey(const std::string& key) { return find(key) != nullptr; }

void Store::put(const std::string& key, Value value) {
  ensureOpen();
  auto it = m_values.find(key);
  // Variant equality compares the type as well, so int 1 over float 1.0 counts as a change. NaN
  // never equals itself, so storing it again is always committed.
  if (it != m_values.end() && it->second == value) return;  // unchanged: nothing to commit
  // One slot per key: ten writes to a key in one frame make one row write, with the last value.
  // The copy is taken here because `value` is moved from just below.
  m_pending[key] = value;
  if (it != m_values.end())
    it->second = std::move(value);
  else
    m_values.emplace(key, std::move(value));
}

// Naming the alternative fixes the stored type by the setter called, not by overload rules.
void Store::setBool(const std::string& key, bool value) { put(key, Value(std::in_place_type<bool>, value)); }
void Store::setInt(const std::string& key, int value) {
  put(key, Value(std::in_place_type<std::int32_t>, value));
}
void Store::setFloat(const std::string& key, float value) { put(key, Value(std::in_place_type<float>, value)); }
void Store::setDouble(const std::string& key, double value) {
  put(key, Value(std::in_place_type<double>, value));
}
void Store::setString(const std::string& key, const std::string& value) {
  put(key, Value(std::in_place_type<std::string>, value));
}

void Store::removeKey(const std::string& key) {
  ensureOpen();
  auto it = m_values.find(key);
  // A row that loadAll() skipped counts as absent too, so removing its key leaves that row in the
  // file.
  if (it == m_values.end()) return;
  m_values.erase(it);
  // An empty optional tells commitPending() to delete the row. A key set and removed before any
  // commit still ends as a delete, which does nothing if there is no such row.
  m_pending[key] = std::nullopt;
}

// ---------------------------------------------------------------------------
// Commit

void Store::notify(StoreEvent event) {
  // The listener runs inside open() or the commit, so m_problem has to be set before this call.
  if (m_listener) m_listener(event, m_problem);
}

bool Store::flush() {
  if (m_pending.empty()) return true;
  // Without a database, writing is tried only if open() allowed it through m_mayReopen; otherwise
  // the changes just stay pending.
  if (!m_db && (!m_mayReopen || !reopenForWriting())) return false;
  return commitPending();
}

void Store::commitFrame() {
  if (m_pending.empty()) return;
  if (m_commitFailing || !m_db) {
    // While saving fails, only one call in kRetryFrames tries again. If that were 60, the counter
    // would start at 59, the next 59 calls would count down and the 60th would try. A direct
    // flush() ignores the counter.
    if (m_framesToRetry > 0) {
      --m_framesToRetry;
      return;
    }
    m_framesToRetry = kRetryFrames - 1;
  }
  flush();
}

bool Store::commitPending() {
  // Needs m_db and both prepared statements. IMMEDIATE takes the write lock at once, so another
  // writer shows up as a failure here, before any row is touched.
  int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  const char* step = "begin";
  if (rc == SQLITE_OK) {
    for (const auto& [key, value] : m_pending) {
      sqlite3_stmt* st = value ? m_upsert : m_delete;
      // SQLITE_STATIC makes SQLite keep the pointer without copying. The key and the text value
      // live in m_pending, which does not change until the bindings are cleared below.
      sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (value) {
        std::visit(
            [st](const auto& v) {
              using T = std::decay_t<decltype(v)>;
              if constexpr (std::is_same_v<T, bool>) {
                sqlite3_bind_int(st, 2, static_cast<int>(Kind::Bool));
                sqlite3_bind_int(st, 3, v ? 1 : 0);
              } else if constexpr (std::is_same_v<T, std::int32_t>) {
                sqlite3_bind_int(st, 2, static_cast<int>(Kind::Int));
                sqlite3_bind_int64(st, 3, v);
              } else if constexpr (std::is_same_v<T, float>) {
                sqlite3_bind_int(st, 2, static_cast<int>(Kind::Float));
                // Every float is exact as a double, so the narrowing in loadAll() gives the same
                // float back.
                sqlite3_bind_double(st, 3, static_cast<double>(v));
              } else if constexpr (std::is_same_v<T, double>) {
                sqlite3_bind_int(st, 2, static_cast<int>(Kind::Double));
                sqlite3_bind_double(st, 3, v);
              } else {
                sqlite3_bind_int(st, 2, static_cast<int>(Kind::Text));
                sqlite3_bind_text(st, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
              }
            },
            *value);
      }
      rc = sqlite3_step(st);
      // Readies the statement for the next key and lets go of the pointers into m_pending. `rc`
      // keeps the result of the step.
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      if (rc != SQLITE_DONE) {
        step = "write";
        break;
      }
      // SQLITE_DONE is success for one row; the checks after the loop expect SQLITE_OK.
      rc = SQLITE_OK;
    }
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    step = "commit";
  }
  if (rc != SQLITE_OK) {
    // Both are read before ROLLBACK, which would replace them with its own result.
    const int sysErrno = sqlite3_system_errno(m_db);
    const std::string detail = sqlite3_errmsg(m_db);
    // A failed BEGIN opens no transaction, and some errors make SQLite roll back by itself.
    // Autocommit is on again in both cases, and a ROLLBACK would then only be an error.
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_problem = describeStoreError(rc, sysErrno);
    // Logged and notified once per spell of trouble; later failed retries only refresh m_problem.
    if (!m_commitFailing) {
      log("Store: could not save %zu change(s) to %s: %s (%s failed: %s); the game goes on, "
          "keeps the changes and saves them as soon as it can",
          m_pending.size(), m_path.c_str(), m_problem.c_str(), step, detail.c_str());
      m_commitFailing = true;
      m_framesToRetry = kRetryFrames - 1;
      notify(StoreEvent::CommitFailing);
    }
    return false;
  }
  // Only now are the changes in the file; each failure path above returns with m_pending intact.
  m_pending.clear();
  ++m_commits;
  if (m_commitFailing) {
    m_commitFailing = false;
    // Cleared before the notification, so the listener gets an empty text with CommitRecovered.
    m_problem.clear();
    log("Store: saving to %s works again", m_path.c_str());
    notify(StoreEvent::CommitRecovered);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Open and close

bool Store::open(const std::string& path) {
  if (m_mode != StoreMode::Closed) close();
  m_values.clear();
  m_pending.clear();
  m_commitFailing = false;
  m_mayReopen = false;
  m_heldElsewhere = false;
  m_holderPid = 0;
  m_framesToRetry = 0;
  m_problem.clear();
  m_path = path;
  // Set before anything can fail, so a read or write from the listener finds the store open and
  // does not start a second open.
  m_mode = StoreMode::MemoryOnly;

  const std::string dir = directoryOf(path);
  FileUtils::createDirectories(dir);
  // The result is not used: only a lock held by someone else changes the course here. If no lock
  // file could be opened, reopenForWriting() tries for the lock again.
  lockDirectory(path);
  if (m_heldElsewhere) {
    // Never two writers: read what is there and never write it.
    const bool read = !openReadOnly(path);
    // openReadOnly() returns an empty optional on success. m_mayReopen stays false on this path,
    // so flush() never writes.
    m_mode = read ? StoreMode::ReadOnly : StoreMode::MemoryOnly;
    m_problem = "another game";
    if (m_holderPid > 0) m_problem += " (process " + std::to_string(m_holderPid) + ")";
    m_problem += " is using the data directory " + dir;
    log("Store: %s; this one only reads %s and saves nothing", m_problem.c_str(), path.c_str());
    notify(read ? StoreEvent::OpenedReadOnly : StoreEvent::OpenedInMemory);
    return false;
  }

  std::optional<Failure> failure;
  // A damaged file uses both rounds: round 0 fails and moves it aside, round 1 creates a new one
  // at the same path. A second failure ends the loop.
  for (int attempt = 0; attempt < 2; ++attempt) {
    failure = openReadWrite(path);
    if (!failure) {
      m_mode = StoreMode::ReadWrite;
      return true;
    }
    // Only a bad file is moved aside, once; trouble around a good file leaves it alone.
    if (!failure->damage || attempt > 0 || !pathExists(path) || !moveAside(path, failure->full()))
      break;
  }

  m_problem = failure->plain();
  if (!pathExists(path)) {
    // Nothing saved yet, so nothing can be lost by writing later.
    m_mayReopen = true;
    log("Store: cannot create %s: %s (%s: %s); this run's changes are kept in memory and saved "
        "once it can be written",
        path.c_str(), m_problem.c_str(), failure->step.c_str(), failure->detail.c_str());
    notify(StoreEvent::OpenedInMemory);
  } else if (!failure->damage && !openReadOnly(path)) {
    // The file was read, so m_values holds the saved game, and later changes can be laid over it
    // by reopenForWriting().
    m_mode = StoreMode::ReadOnly;
    m_mayReopen = true;
    log("Store: cannot write %s: %s (%s: %s); the saved game was read and left as it is, and "
        "changes are kept and saved once it can be written",
        path.c_str(), m_problem.c_str(), failure->step.c_str(), failure->detail.c_str());
    notify(StoreEvent::OpenedReadOnly);
  } else {
    // Unread, so writing it would replace the saved game with defaults: hands off this run.
    log("Store: cannot read %s: %s (%s: %s); the file is left untouched, and this run starts on "
        "defaults and saves nothing",
        path.c_str(), m_problem.c_str(), failure->step.c_str(), failure->detail.c_str());
    notify(StoreEvent::OpenedInMemory);
  }
  return false;
}

// Returns an empty optional on success. Rows are loaded into a local map and handed over at the
// end, so a failure leaves m_values as it was.
std::optional<Store::Failure> Store::openReadWrite(const std::string& path) {
  std::map<std::string, Value> values;
  sqlite3* db = nullptr;
  Failure f;
  // Collects the error first, because the message belongs to the handle, then finalizes the
  // statements and closes the handle. SQLite usually returns a handle even from a failed open, so
  // that one is closed here too.
  auto fail = [&](int rc, const char* step, bool damage) {
    f.rc = rc;
    f.sysErrno = db ? sqlite3_system_errno(db) : errno;
    f.damage = damage || primary(rc) == SQLITE_CORRUPT || primary(rc) == SQLITE_NOTADB;
    f.step = step;
    f.detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (m_upsert) sqlite3_finalize(m_upsert);
    if (m_delete) sqlite3_finalize(m_delete);
    m_upsert = m_delete = nullptr;
    if (db) sqlite3_close_v2(db);
    return std::optional<Failure>(f);
  };

  if (isNonFile(path)) {
    f.rc = SQLITE_CANTOPEN;
    f.sysErrno = EISDIR;
    // Marked as damage so that open() renames whatever stands there and creates a file in its
    // place.
    f.damage = true;
    f.step = "open";
    f.detail = "not a regular file";
    return f;
  }
  // When there is no handle, fail() reports errno, which must not be left over from an earlier
  // call.
  errno = 0;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "open", false);
  // SQLite quietly falls back to reading a file it may not write.
  if (sqlite3_db_readonly(db, "main") == 1) {
    rc = SQLITE_READONLY;
    f.rc = rc;
    // With EACCES the reason reads "permission denied". `damage` stays false, so open() does not
    // move the file and goes on to read it.
    f.sysErrno = EACCES;
    f.step = "open";
    f.detail = "opened read-only";
    sqlite3_close_v2(db);
    return f;
  }
  sqlite3_busy_timeout(db, kBusyMillis);
  // journal_mode is the first statement to read the file header: a file that is not a
  // database fails here.
  if ((rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc, "journal mode", false);
  // In WAL mode this level may lose the latest commits on a power cut but keeps the database
  // consistent, and it spares a disk sync on each commit.
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc, "synchronous", false);

  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  // The check gives at least one row, "ok" or a description of a fault; no row means that it could
  // not run.
  if (rc != SQLITE_ROW) {
    sqlite3_finalize(check);
    return fail(rc, "integrity check", false);
  }
  const unsigned char* txt = sqlite3_column_text(check, 0);
  const bool intact = txt && std::strcmp(reinterpret_cast<const char*>(txt), "ok") == 0;
  // Copied now, because the text belongs to the statement finalized on the next line.
  std::string verdict = txt ? reinterpret_cast<const char*>(txt) : "?";
  sqlite3_finalize(check);
  if (!intact) {
    // Called for its cleanup and the fields it sets in `f`. The check itself ran without an error,
    // so its verdict replaces SQLite's message as the detail.
    fail(SQLITE_CORRUPT, "integrity check", true);
    f.detail = verdict;
    return f;
  }
  // From here a plain SQL error means the table is not the one this store writes.
  auto schemaDamage = [](int code) { return primary(code) == SQLITE_ERROR; };
  if ((rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc, "schema", schemaDamage(rc));
  if ((rc = sqlite3_prepare_v2(db, kUpsert, -1, &m_upsert, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v2(db, kDelete, -1, &m_delete, nullptr)) != SQLITE_OK)
    return fail(rc, "prepare", schemaDamage(rc));
  if (!loadAll(db, values)) {
    rc = sqlite3_errcode(db);
    // A failed load must not be reported with a success code; as SQLITE_CORRUPT it also counts as
    // damage.
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) rc = SQLITE_CORRUPT;
    return fail(rc, "read", schemaDamage(rc));
  }
  // From here closeDb() is responsible for the handle, along with the two statements already in
  // the members.
  m_db = db;
  m_values = std::move(values);
  return std::nullopt;
}

// Fills only m_values and closes its handle again, so m_db stays null and nothing can be committed
// through it.
std::optional<Store::Failure> Store::openReadOnly(const std::string& path) {
  Failure f;
  f.step = "read";
  // A missing file is a failure here, not an empty store; open() then runs in memory.
  if (!pathExists(path)) {
    f.rc = SQLITE_CANTOPEN;
    f.sysErrno = ENOENT;
    return f;
  }
  // First as usual; then, when the journal's index cannot be made (a read-only directory),
  // as an unchanging file.
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3* db = nullptr;
    const std::string name = attempt == 0 ? path : immutableUri(path);
    // SQLITE_OPEN_URI makes SQLite parse the "file:" name; without it "?immutable=1" would be part
    // of a file name.
    const int flags = SQLITE_OPEN_READONLY | (attempt == 0 ? 0 : SQLITE_OPEN_URI);
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    std::map<std::string, Value> values;
    bool ok = false;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, kBusyMillis);
      ok = loadAll(db, values);
      // An empty file (or one without our table yet) has nothing to read.
      if (!ok && sqlite3_errcode(db) == SQLITE_ERROR) ok = values.empty();
      rc = sqlite3_errcode(db);
    }
    if (ok) {
      sqlite3_close_v2(db);
      m_values = std::move(values);
      return std::nullopt;
    }
    f.rc = rc;
    f.sysErrno = db ? sqlite3_system_errno(db) : 0;
    f.detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (db) sqlite3_close_v2(db);
    // Reading past another program's lock could see its half-written pages.
    if (primary(rc) == SQLITE_BUSY || primary(rc) == SQLITE_LOCKED) break;
  }
  return f;
}

bool Store::reopenForWriting() {
  if (m_heldElsewhere) return false;
  // A lock that could not be taken at open is tried again first, as nothing may be written while
  // another game holds it.
  if (m_lockFd < 0 && !lockDirectory(m_path)) {
    if (m_heldElsewhere) {
      // Ends the retries for this run: the other game's file may now differ from what was read
      // here.
      m_mayReopen = false;
      log("Store: another game took the data directory of %s; this run's changes stay unsaved",
          m_path.c_str());
    }
    return false;
  }
  // openReadWrite() replaces m_values on success; the old map is kept so that a failure can put it
  // back.
  std::map<std::string, Value> kept = std::move(m_values);
  std::optional<Failure> failure = openReadWrite(m_path);
  if (failure) {
    m_values = std::move(kept);
    m_problem = failure->plain();
    return false;
  }
  // What the file holds, with this run's changes on top.
  for (const auto& [key, value] : m_pending) {
    // If the file holds a=1 and b=2 and this run set b=3 and removed a, the result is just b=3.
    // m_pending is left alone, since flush() commits it right after this.
    if (value)
      m_values[key] = *value;
    else
      m_values.erase(key);
  }
  m_mode = StoreMode::ReadWrite;
  m_mayReopen = false;
  m_problem.clear();
  log("Store: %s can be written again; saving the kept changes", m_path.c_str());
  return true;
}

// Adds the rows to `into` and returns true only if the walk reached the end of the table. After
// false the map may hold part of the rows.
bool Store::loadAll(sqlite3* db, std::map<std::string, Value>& into) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, kSelectAll, -1, &st, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    int klen = sqlite3_column_bytes(st, 0);
    if (!k) continue;
    // Built with its length, so a key containing a zero byte survives.
    std::string key(k, static_cast<size_t>(klen));
    int kind = sqlite3_column_int(st, 1);
    int type = sqlite3_column_type(st, 2);
    // Rows this version does not understand are left in the file untouched and read
    // as absent.
    switch (static_cast<Kind>(kind)) {
      case Kind::Bool:
        if (type == SQLITE_INTEGER) into[key] = Value(std::in_place_type<bool>, sqlite3_column_int64(st, 2) != 0);
        break;
      case Kind::Int:
        if (type == SQLITE_INTEGER) {
          sqlite3_int64 v = sqlite3_column_int64(st, 2);
          // A number outside 32 bits, such as 3000000000, is treated as absent rather than cut
          // down to a wrong value.
          if (v >= INT32_MIN && v <= INT32_MAX)
            into[key] = Value(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(v));
        }
        break;
      case Kind::Float:
      case Kind::Double:
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL) {
          // SQLite stores NaN as NULL.
          double v = type == SQLITE_NULL ? std::nan("") : sqlite3_column_double(st, 2);
          if (static_cast<Kind>(kind) == Kind::Float)
            into[key] = Value(std::in_place_type<float>, static_cast<float>(v));
          else
            into[key] = Value(std::in_place_type<double>, v);
        }
        break;
      case Kind::Text:
        if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
          const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
          int tlen = sqlite3_column_bytes(st, 2);
          // A null pointer from SQLite gives an empty string, so the key still exists.
          into[key] = Value(std::in_place_type<std::string>, t ? std::string(t, static_cast<size_t>(tlen)) : std::string());
        }
        break;
      default:
        break;
    }
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

bool Store::moveAside(const std::string& path, const std::string& why) {
  std::string aside;
  for (int n = 1; n < 1000; ++n) {
    aside = path + ".corrupt-" + std::to_string(n);
    // Both names must be free, or the journal renamed below would replace one kept from earlier.
    // With ".corrupt-1" taken, ".corrupt-2" is used.
    if (!pathExists(aside) && !pathExists(aside + "-wal")) break;
  }
  // The main file goes first: if that fails, the journal has not been touched and the pair stays
  // together.
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    log("Store: %s is unreadable (%s) and could not be moved aside: %s", path.c_str(), why.c_str(),
        std::strerror(errno));
    return false;
  }
  // The journal belongs to the moved file; the shared-memory index is rebuilt from it.
  std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
  std::remove((path + "-shm").c_str());
  log("Store: %s is unreadable (%s); moved it to %s and starting with defaults", path.c_str(),
      why.c_str(), aside.c_str());
  return true;
}

// True when this store holds the lock. False with m_heldElsewhere set means another holder; false
// without it means that no lock could be tried or taken. The system drops the lock when its
// process ends, so a leftover lock file blocks nobody.
bool Store::lockDirectory(const std::string& path) {
  if (m_lockFd >= 0) return true;
  const std::string lockPath = path + kLockSuffix;
  bool writable = true;
  // O_CLOEXEC keeps programs started from this one from inheriting the descriptor, and with it the
  // lock.
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    // A directory we may not write: an existing lock can still be checked.
    writable = false;
    fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return false;
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of stopping the game until it
  // is free.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      m_heldElsewhere = true;
      // Reading one byte less than the zeroed buffer leaves a terminator for strtol.
      char text[32] = {};
      if (::pread(fd, text, sizeof text - 1, 0) > 0) m_holderPid = std::strtol(text, nullptr, 10);
    }
    ::close(fd);
    return false;
  }
  // Written only after the lock is gained, so a process that was refused never overwrites the
  // holder's pid.
  if (writable) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%ld\n", static_cast<long>(::getpid()));
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text, static_cast<size_t>(n), 0) != n) {
      // The pid only makes the refusal message friendlier; the lock itself holds.
    }
  }
  // The descriptor stays open as long as the lock is needed; closing it would release the lock.
  m_lockFd = fd;
  return true;
}

void Store::unlockDirectory() {
  if (m_lockFd < 0) return;
  ::flock(m_lockFd, LOCK_UN);
  ::close(m_lockFd);
  // The lock file itself stays on disk, and -1 lets lockDirectory() take the lock again.
  m_lockFd = -1;
}

void Store::closeDb() {
  // Statements go before the handle: with one still alive, sqlite3_close_v2() would put off the
  // real close.
  if (m_upsert) sqlite3_finalize(m_upsert);
  if (m_delete) sqlite3_finalize(m_delete);
  m_upsert = m_delete = nullptr;
  if (m_db) sqlite3_close_v2(m_db);
  m_db = nullptr;
}

std::size_t Store::close() {
  if (m_mode == StoreMode::Closed) return 0;
  if (!m_pending.empty()) {
    if (m_db) sqlite3_busy_timeout(m_db, kCloseBusyMillis);
    flush();
  }
  // A successful flush empties m_pending, so whatever is left is exactly what could not be saved.
  const std::size_t lost = m_pending.size();
  if (lost > 0) {
    const std::string why = m_problem.empty() ? std::string("the file cannot be written") : m_problem;
    log("Store: %zu change(s) could not be saved to %s (%s); they are lost", lost, m_path.c_str(),
        why.c_str());
  }
  // The database is closed before the lock is released, so another game cannot start writing while
  // this one still has the file open.
  closeDb();
  unlockDirectory();
  m_values.clear();
  m_pending.clear();
  m_path.clear();
  m_mode = StoreMode::Closed;
  m_commitFailing = false;
  m_mayReopen = false;
  m_heldElsewhere = false;
  m_lostAtClose = lost;
  return lost;
}

void Store::setLocation(const std::string& dir) {
  // Closing first saves pending changes to the old place; the next access opens the file in the
  // new directory.
  close();
  m_location = dir;
}

}  // namespace engine
