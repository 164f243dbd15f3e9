#include "engine/store.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM kv";

bool pathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Errors that say nothing about the file itself: another process holds a lock, or
// memory ran out. Such a file is left where it is.
bool isTransient(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
         primary == SQLITE_INTERRUPT;
}

struct OpenError {
  int rc = SQLITE_OK;
  std::string what;
};

}  // namespace

Store& Store::shared() {
  // Never destroyed, so late users in other destructors stay safe; the pending writes are
  // committed by an exit handler, which runs after the destructors of statics created
  // before the store (the director creates it in its constructor for that reason).
  static Store* store = [] {
    auto* s = new Store();
    std::atexit([] { Store::shared().close(); });
    return s;
  }();
  return *store;
}

Store::~Store() { close(); }

// ---------------------------------------------------------------------------
// Reads and writes (memory)

void Store::ensureOpen() {
  if (m_opened) return;
  std::string dir = m_location.empty() ? FileUtils::shared().getWritablePath() : m_location;
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  open(dir + kFileName);
}

const Store::Value* Store::find(const std::string& key) {
  ensureOpen();
  auto it = m_values.find(key);
  return it == m_values.end() ? nullptr : &it->second;
}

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

bool Store::hasKey(const std::string& key) { return find(key) != nullptr; }

void Store::put(const std::string& key, Value value) {
  ensureOpen();
  auto it = m_values.find(key);
  if (it != m_values.end() && it->second == value) return;  // unchanged: nothing to commit
  m_pending[key] = value;
  if (it != m_values.end())
    it->second = std::move(value);
  else
    m_values.emplace(key, std::move(value));
}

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
  if (it == m_values.end()) return;
  m_values.erase(it);
  m_pending[key] = std::nullopt;
}

// ---------------------------------------------------------------------------
// Commit

void Store::flush() {
  if (m_pending.empty()) return;
  if (!m_db) {  // memory only: there is nowhere to write
    m_pending.clear();
    return;
  }
  int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  const char* step = "begin";
  if (rc == SQLITE_OK) {
    for (const auto& [key, value] : m_pending) {
      sqlite3_stmt* st = value ? m_upsert : m_delete;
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
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      if (rc != SQLITE_DONE) {
        step = "write";
        break;
      }
      rc = SQLITE_OK;
    }
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    step = "commit";
  }
  if (rc != SQLITE_OK) {
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!m_commitFailing)
      log("Store: could not save %zu change(s) to %s (%s failed: %s); will retry", m_pending.size(),
          m_path.c_str(), step, sqlite3_errmsg(m_db));
    m_commitFailing = true;
    return;
  }
  if (m_commitFailing) log("Store: saving to %s works again", m_path.c_str());
  m_commitFailing = false;
  m_pending.clear();
}

// ---------------------------------------------------------------------------
// Open and close

bool Store::open(const std::string& path) {
  if (m_opened) close();
  m_opened = true;
  m_values.clear();
  m_pending.clear();
  m_commitFailing = false;

  auto slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) FileUtils::createDirectories(path.substr(0, slash));
  if (openFile(path)) return true;
  log("Store: cannot use %s; keeping values in memory only for this run", path.c_str());
  return false;
}

bool Store::openFile(const std::string& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    OpenError err;
    int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const char* what) {
      err.rc = rc;
      err.what = std::string(what) + ": " + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    };
    if (rc != SQLITE_OK) {
      fail("open");
    } else {
      // Short: a commit runs at the end of a frame, and a failed one is retried next frame.
      sqlite3_busy_timeout(m_db, 100);
      // journal_mode is the first statement to read the file header: a file that is not a
      // database fails here.
      if ((rc = sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        fail("journal mode");
      } else if ((rc = sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) !=
                 SQLITE_OK) {
        fail("synchronous");
      } else {
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
          const unsigned char* txt = sqlite3_column_text(check, 0);
          if (txt && std::strcmp(reinterpret_cast<const char*>(txt), "ok") == 0) {
            rc = SQLITE_OK;
          } else {
            rc = SQLITE_CORRUPT;
            err.rc = rc;
            err.what = std::string("integrity check: ") + (txt ? reinterpret_cast<const char*>(txt) : "?");
          }
        } else {
          fail("integrity check");
        }
        sqlite3_finalize(check);
        if (rc == SQLITE_OK) {
          if ((rc = sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            fail("schema");
          } else if ((rc = sqlite3_prepare_v2(m_db, kUpsert, -1, &m_upsert, nullptr)) != SQLITE_OK ||
                     (rc = sqlite3_prepare_v2(m_db, kDelete, -1, &m_delete, nullptr)) != SQLITE_OK) {
            fail("prepare");
          } else if (!loadAll()) {
            rc = sqlite3_errcode(m_db);
            if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) rc = SQLITE_CORRUPT;
            fail("read");
          }
        }
      }
    }
    if (rc == SQLITE_OK) {
      m_path = path;
      return true;
    }
    closeDb();
    m_values.clear();
    if (attempt > 0 || isTransient(err.rc) || !pathExists(path)) {
      log("Store: cannot open %s (%s)", path.c_str(), err.what.c_str());
      return false;
    }
    moveAside(path, err.what);
    if (pathExists(path)) return false;  // could not move it: do not touch it further
  }
  return false;
}

bool Store::loadAll() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(m_db, kSelectAll, -1, &st, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    int klen = sqlite3_column_bytes(st, 0);
    if (!k) continue;
    std::string key(k, static_cast<size_t>(klen));
    int kind = sqlite3_column_int(st, 1);
    int type = sqlite3_column_type(st, 2);
    // Rows this version does not understand are left in the file untouched and read
    // as absent.
    switch (static_cast<Kind>(kind)) {
      case Kind::Bool:
        if (type == SQLITE_INTEGER) m_values[key] = Value(std::in_place_type<bool>, sqlite3_column_int64(st, 2) != 0);
        break;
      case Kind::Int:
        if (type == SQLITE_INTEGER) {
          sqlite3_int64 v = sqlite3_column_int64(st, 2);
          if (v >= INT32_MIN && v <= INT32_MAX)
            m_values[key] = Value(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(v));
        }
        break;
      case Kind::Float:
      case Kind::Double:
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL) {
          // SQLite stores NaN as NULL.
          double v = type == SQLITE_NULL ? std::nan("") : sqlite3_column_double(st, 2);
          if (static_cast<Kind>(kind) == Kind::Float)
            m_values[key] = Value(std::in_place_type<float>, static_cast<float>(v));
          else
            m_values[key] = Value(std::in_place_type<double>, v);
        }
        break;
      case Kind::Text:
        if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
          const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
          int tlen = sqlite3_column_bytes(st, 2);
          m_values[key] = Value(std::in_place_type<std::string>, t ? std::string(t, static_cast<size_t>(tlen)) : std::string());
        }
        break;
      default:
        break;
    }
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

void Store::moveAside(const std::string& path, const std::string& why) {
  std::string aside;
  for (int n = 1; n < 1000; ++n) {
    aside = path + ".corrupt-" + std::to_string(n);
    if (!pathExists(aside) && !pathExists(aside + "-wal")) break;
  }
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    log("Store: %s is unreadable (%s) and could not be moved aside: %s", path.c_str(), why.c_str(),
        std::strerror(errno));
    return;
  }
  // The journal belongs to the moved file; the shared-memory index is rebuilt from it.
  std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
  std::remove((path + "-shm").c_str());
  log("Store: %s is unreadable (%s); moved it to %s and starting with defaults", path.c_str(),
      why.c_str(), aside.c_str());
}

void Store::closeDb() {
  if (m_upsert) sqlite3_finalize(m_upsert);
  if (m_delete) sqlite3_finalize(m_delete);
  m_upsert = m_delete = nullptr;
  if (m_db) sqlite3_close_v2(m_db);
  m_db = nullptr;
}

void Store::close() {
  if (!m_opened) return;
  flush();
  if (!m_pending.empty())
    log("Store: %zu change(s) could not be saved to %s", m_pending.size(), m_path.c_str());
  closeDb();
  m_values.clear();
  m_pending.clear();
  m_path.clear();
  m_opened = false;
  m_commitFailing = false;
}

void Store::setLocation(const std::string& dir) {
  close();
  m_location = dir;
}

}  // namespace engine
