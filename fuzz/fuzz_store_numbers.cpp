// The store's reads of what its file holds and the text-to-number read on top of them (the
// game keeps its times as decimal text). Rows of any kind, SQLite type and bytes are written
// into a store file, as another version or a damaged program may have left them; the store
// opened on it reads each key as its kind says, or as the reader's default when the row is
// not one it understands. A decimal text reads, within any bounds, as the number a reading
// in 128 bits gives, held within those bounds.
#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "engine/bounded.h"
#include "engine/log.h"
#include "engine/store.h"
#include "fuzz_support.h"

namespace {

long referenceDecimal(std::string_view text, long lo, long hi) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const __int128 cap = static_cast<__int128>(1) << 70;  // past every long, and it stays past
  __int128 v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > cap) v = cap;
  }
  if (negative) v = -v;
  return v < lo ? lo : (v > hi ? hi : static_cast<long>(v));
}

void checkDecimal(std::string_view text, long lo, long hi) {
  if (lo > hi) std::swap(lo, hi);
  FUZZ_CHECK(engine::parseDecimal(text, lo, hi) == referenceDecimal(text, lo, hi));
}

// Kinds as the store writes them.
enum Kind { kBool = 1, kInt = 2, kFloat = 3, kDouble = 4, kText = 5 };

struct Row {
  int kind = 0;
  int type = SQLITE_NULL;
  sqlite3_int64 integer = 0;
  double real = 0;
  std::string bytes;
};

const std::string& storePath() {
  static const std::string path = fuzzsupport::scratchFile(engine::Store::kFileName);
  return path;
}

void removeStoreFiles() {
  for (const char* suffix : {"", "-wal", "-shm", "-journal", engine::Store::kLockSuffix})
    std::remove((storePath() + suffix).c_str());
}

bool writeRows(const std::map<std::string, Row>& rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open(storePath().c_str(), &db) != SQLITE_OK) return false;
  // One transaction, unsynced: the file only has to exist for the store to open.
  bool ok = sqlite3_exec(db,
                         "PRAGMA synchronous=OFF; BEGIN; "
                         "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)", -1, &st,
                                nullptr) == SQLITE_OK;
  for (const auto& [key, row] : rows) {
    if (!ok) break;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, row.kind);
    switch (row.type) {
      case SQLITE_INTEGER: sqlite3_bind_int64(st, 3, row.integer); break;
      case SQLITE_FLOAT: sqlite3_bind_double(st, 3, row.real); break;
      case SQLITE_TEXT:
        sqlite3_bind_text(st, 3, row.bytes.data(), static_cast<int>(row.bytes.size()), SQLITE_TRANSIENT);
        break;
      case SQLITE_BLOB:
        sqlite3_bind_blob(st, 3, row.bytes.data(), static_cast<int>(row.bytes.size()), SQLITE_TRANSIENT);
        break;
      default: sqlite3_bind_null(st, 3); break;
    }
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

void checkReads(engine::Store& store, const std::string& key, const Row& row) {
  const bool integer = row.type == SQLITE_INTEGER;
  const bool bytes = row.type == SQLITE_TEXT || row.type == SQLITE_BLOB;
  const bool number = integer || row.type == SQLITE_FLOAT || row.type == SQLITE_NULL;
  // What the stored value reads as; SQLite keeps a NaN as NULL.
  const double real = integer ? static_cast<double>(row.integer) : (row.type == SQLITE_FLOAT ? row.real : std::nan(""));
  const bool understood = (row.kind == kBool && integer) ||
                          (row.kind == kInt && integer && row.integer >= INT32_MIN && row.integer <= INT32_MAX) ||
                          ((row.kind == kFloat || row.kind == kDouble) && number) || (row.kind == kText && bytes);
  FUZZ_CHECK(store.hasKey(key) == understood);

  FUZZ_CHECK(store.getBool(key, true) == (row.kind == kBool && integer ? row.integer != 0 : true));
  FUZZ_CHECK(store.getInt(key, 7) == (understood && row.kind == kInt ? static_cast<int>(row.integer) : 7));
  const double d = store.getDouble(key, 0.5);
  if (understood && row.kind == kDouble) FUZZ_CHECK(d == real || (std::isnan(d) && std::isnan(real)));
  else FUZZ_CHECK(d == 0.5);
  const float f = store.getFloat(key, 0.25f);
  if (understood && row.kind == kFloat) FUZZ_CHECK(f == static_cast<float>(real) || (std::isnan(f) && std::isnan(real)));
  else FUZZ_CHECK(f == 0.25f);
  const std::string text = store.getString(key, "?");
  FUZZ_CHECK(text == (understood && row.kind == kText ? row.bytes : std::string("?")));
  // A time kept as this text, read as the game reads it.
  checkDecimal(text, -(LONG_MAX / 4), LONG_MAX / 4);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Bytes in(data, size);
  const long lo = in.value<long>(), hi = in.value<long>();
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkDecimal(text, lo, hi);
  checkDecimal(text.substr(std::min<size_t>(16, text.size())), lo, hi);

  // Rows: kind, SQLite type, key length, key, value.
  std::map<std::string, Row> rows;
  while (!in.empty() && rows.size() < 64) {
    Row row;
    row.kind = static_cast<int8_t>(in.byte()) % 8;
    const int type = in.byte() % 5;
    const std::string key = in.take(in.byte() % 16);
    switch (type) {
      case 0: row.type = SQLITE_INTEGER, row.integer = in.value<sqlite3_int64>(); break;
      case 1:
        row.type = SQLITE_FLOAT, row.real = in.value<double>();
        if (std::isnan(row.real)) row.type = SQLITE_NULL;
        break;
      case 2: row.type = SQLITE_TEXT, row.bytes = in.take(in.byte()); break;
      case 3: row.type = SQLITE_BLOB, row.bytes = in.take(in.byte()); break;
      default: row.type = SQLITE_NULL; break;
    }
    rows[key] = row;
  }

  removeStoreFiles();
  FUZZ_CHECK(writeRows(rows));
  {
    engine::Store store;
    store.open(storePath());
    FUZZ_CHECK(store.mode() == engine::StoreMode::ReadWrite);
    for (const auto& [key, row] : rows) checkReads(store, key, row);
    store.close();
  }
  removeStoreFiles();
  return 0;
}
