/*
 * Checks a key-value store kept in an SQLite file: typed reads and writes, when writes reach the
 * disk, and what survives crashes and damaged files. Writes wait in memory and go to the file at
 * commitFrame, close or destruction; a closed store opens its file again on the next access. The
 * fixture gives each test its own directory and collects the engine's log lines. To judge the disk
 * and not the store's memory, tests reopen the store or count rows over RawDb, a second
 * connection, and the crash tests run the writer in a forked child.
 */
#include "support/fork_child.h"
#include "engine/store.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace {

using engine::Store;

std::string makeTempDir() {
  // mkdtemp replaces the X's in place, so the template must be a writable array. A failure gives
  // an empty string, which SetUp rejects; the trailing slash lets callers append a file name.
  char tmpl[] = "/tmp/tc-store-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  return dir ? std::string(dir) + "/" : std::string();
}

bool exists(const std::string& path) {
  // Directories count too: a damaged store can itself be a directory that gets moved aside.
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

void writeFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are written out before a
  // store opens the file.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A second, independent connection: what another process would see on disk.
struct RawDb {
  sqlite3* db = nullptr;
  // Creates the file if it is absent, which the schema case below relies on.
  explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~RawDb() { sqlite3_close(db); }
  int countRows() {
    sqlite3_stmt* st = nullptr;
    // -1 stands for a query that failed, such as on a missing table, and differs from 0 for an
    // empty one.
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
    // Finalizing ends the read, so the connection holds no lock afterwards and the next call sees
    // newer commits.
    sqlite3_finalize(st);
    return n;
  }
  // Gives "ok" for a sound file, otherwise the first problem found, or an empty string if the
  // check cannot run.
  std::string integrity() {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The text belongs to the statement, so it is copied to `out` before this frees it.
    sqlite3_finalize(st);
    return out;
  }
  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
};

class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    path = dir + Store::kFileName;
    // The sink holds `this`; TearDown removes it before the fixture is destroyed.
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
  }
  void TearDown() override { engine::setLogSink(nullptr); }

  std::string dir, path;
  std::vector<std::string> logLines;
};

TEST_F(StoreTest, AbsentKeysReadAsTheGivenDefaultOrTheTypesZero) {
  Store s;
  s.setLocation(dir);
  EXPECT_FALSE(s.getBool("IS_FIRST_TIME"));
  EXPECT_TRUE(s.getBool("IS_FIRST_TIME", true));
  EXPECT_EQ(s.getInt("CoinsForNbrStart"), 0);
  EXPECT_EQ(s.getInt("CoinsForNbrStart", 50), 50);
  EXPECT_EQ(s.getFloat("f"), 0.0f);
  EXPECT_EQ(s.getFloat("f", 1.5f), 1.5f);
  EXPECT_EQ(s.getDouble("d"), 0.0);
  EXPECT_EQ(s.getDouble("d", -2.25), -2.25);
  EXPECT_EQ(s.getString("fb_invite_button_str"), "");
  EXPECT_EQ(s.getString("fb_invite_button_str", "INVITE FRIENDS"), "INVITE FRIENDS");
  EXPECT_FALSE(s.hasKey("anything"));
}

// One row per type: the value written, how to read it with its own type, and how it
// reads through each of the other typed getters (always their defaults).
struct TypedCase {
  const char* name;
  std::function<void(Store&, const std::string&)> write;
  std::function<bool(Store&, const std::string&)> readsBack;
};

std::vector<TypedCase> typedCases() {
  // Where the value equals the type's zero (false, 0, empty text), the check also asks hasKey and
  // passes a different default, since an absent key would otherwise pass. NaN differs from itself,
  // so it is tested with isnan. The text with NUL is built with its length, 7, because a plain
  // literal would end after the first letter.
  return {
      {"bool true", [](Store& s, const std::string& k) { s.setBool(k, true); },
       [](Store& s, const std::string& k) { return s.getBool(k) == true; }},
      {"bool false", [](Store& s, const std::string& k) { s.setBool(k, false); },
       [](Store& s, const std::string& k) { return s.hasKey(k) && s.getBool(k, true) == false; }},
      {"int min", [](Store& s, const std::string& k) { s.setInt(k, INT_MIN); },
       [](Store& s, const std::string& k) { return s.getInt(k) == INT_MIN; }},
      {"int max", [](Store& s, const std::string& k) { s.setInt(k, INT_MAX); },
       [](Store& s, const std::string& k) { return s.getInt(k) == INT_MAX; }},
      {"int zero", [](Store& s, const std::string& k) { s.setInt(k, 0); },
       [](Store& s, const std::string& k) { return s.hasKey(k) && s.getInt(k, 7) == 0; }},
      {"float", [](Store& s, const std::string& k) { s.setFloat(k, 0.1f); },
       [](Store& s, const std::string& k) { return s.getFloat(k) == 0.1f; }},
      {"float max", [](Store& s, const std::string& k) { s.setFloat(k, FLT_MAX); },
       [](Store& s, const std::string& k) { return s.getFloat(k) == FLT_MAX; }},
      {"float nan", [](Store& s, const std::string& k) { s.setFloat(k, std::nanf("")); },
       [](Store& s, const std::string& k) { return std::isnan(s.getFloat(k)); }},
      {"double", [](Store& s, const std::string& k) { s.setDouble(k, 1.0 / 3.0); },
       [](Store& s, const std::string& k) { return s.getDouble(k) == 1.0 / 3.0; }},
      {"double -inf", [](Store& s, const std::string& k) { s.setDouble(k, -INFINITY); },
       [](Store& s, const std::string& k) { return s.getDouble(k) == -INFINITY; }},
      {"text", [](Store& s, const std::string& k) { s.setString(k, "1712345678"); },
       [](Store& s, const std::string& k) { return s.getString(k) == "1712345678"; }},
      {"empty text", [](Store& s, const std::string& k) { s.setString(k, ""); },
       [](Store& s, const std::string& k) { return s.hasKey(k) && s.getString(k, "x").empty(); }},
      {"text with NUL and high bytes",
       [](Store& s, const std::string& k) { s.setString(k, std::string("a\0b\xff\xfe'\"", 7)); },
       [](Store& s, const std::string& k) { return s.getString(k) == std::string("a\0b\xff\xfe'\"", 7); }},
      {"long text", [](Store& s, const std::string& k) { s.setString(k, std::string(100000, 'z')); },
       [](Store& s, const std::string& k) { return s.getString(k) == std::string(100000, 'z'); }},
  };
}

TEST_F(StoreTest, EachTypeReadsBackAtOnceAndAfterReopen) {
  auto cases = typedCases();
  {
    // This store is gone before the next one opens the file, so the second pass reads what was
    // written to disk.
    Store s;
    s.setLocation(dir);
    for (size_t i = 0; i < cases.size(); ++i) {
      std::string key = "k" + std::to_string(i);
      cases[i].write(s, key);
      EXPECT_TRUE(cases[i].readsBack(s, key)) << cases[i].name << " (before commit)";
    }
    s.commitFrame();
  }
  Store again;
  again.setLocation(dir);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_TRUE(cases[i].readsBack(again, "k" + std::to_string(i))) << cases[i].name << " (after reopen)";
}

TEST_F(StoreTest, AValueReadAsAnotherTypeReadsAsTheReadersDefault) {
  Store s;
  s.setLocation(dir);
  // These values would convert easily: the text "1" looks like a number, and 2.5 is the same in
  // float and double, so it takes the stored type to keep the readers apart.
  s.setBool("b", true);
  s.setInt("i", 5);
  s.setFloat("f", 2.5f);
  s.setDouble("d", 2.5);
  s.setString("s", "1");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "in memory" : "after reopen");
    EXPECT_EQ(s.getInt("b", -1), -1);
    EXPECT_EQ(s.getString("b", "def"), "def");
    EXPECT_FALSE(s.getBool("i"));
    EXPECT_EQ(s.getFloat("i", -1), -1);
    EXPECT_EQ(s.getDouble("f", -1), -1);
    EXPECT_EQ(s.getInt("f", -1), -1);
    EXPECT_EQ(s.getFloat("d", -1), -1);
    EXPECT_EQ(s.getInt("s", -1), -1);
    EXPECT_FALSE(s.getBool("s"));
    // Commits and closes; the next round's first read opens the file again.
    s.close();
  }
}

TEST_F(StoreTest, RewritingAKeyWithAnotherTypeReplacesIt) {
  Store s;
  s.setLocation(dir);
  s.setInt("x", 3);
  s.setString("x", "three");
  EXPECT_EQ(s.getInt("x", -1), -1);
  EXPECT_EQ(s.getString("x"), "three");
  s.close();
  EXPECT_EQ(s.getString("x"), "three");
  // The type is not part of the key, so there is one row, not one per type.
  EXPECT_EQ(RawDb(path).countRows(), 1);
}

TEST_F(StoreTest, RemovedKeysReadAsDefaultNowAndAfterReopen) {
  Store s;
  s.setLocation(dir);
  s.setInt("gone", 9);
  s.setInt("kept", 1);
  s.commitFrame();
  s.removeKey("gone");
  // Removing an unknown key is harmless.
  s.removeKey("never there");
  EXPECT_FALSE(s.hasKey("gone"));
  EXPECT_EQ(s.getInt("gone", -1), -1);
  // The removal must reach the file too, or the committed 9 would come back after this.
  s.close();
  EXPECT_FALSE(s.hasKey("gone"));
  EXPECT_EQ(s.getInt("kept"), 1);
}

TEST_F(StoreTest, AnotherConnectionSeesAFramesWritesOnlyAfterCommitFrame) {
  Store s;
  s.setLocation(dir);
  s.setInt("probe", 0);
  s.commitFrame();  // creates the file and one row
  // Opened once the table exists, since countRows would give -1 before.
  RawDb other(path);
  ASSERT_EQ(other.countRows(), 1);

  for (int i = 0; i < 100; ++i) s.setInt("GDS_mr_0_" + std::to_string(i), i);
  EXPECT_EQ(s.pendingCount(), 100u);
  EXPECT_EQ(other.countRows(), 1) << "nothing reaches the disk before the end of the frame";
  s.commitFrame();
  EXPECT_EQ(s.pendingCount(), 0u);
  // The first row and the 100 new ones.
  EXPECT_EQ(other.countRows(), 101);
}

TEST_F(StoreTest, WritingTheSameValueAgainCommitsNothing) {
  Store s;
  s.setLocation(dir);
  s.setInt("a", 1);
  s.setString("t", "x");
  s.commitFrame();
  // Equal to what is stored, so nothing becomes pending; the 2 further down does.
  s.setInt("a", 1);
  s.setString("t", "x");
  EXPECT_EQ(s.pendingCount(), 0u);
  s.setInt("a", 2);
  EXPECT_EQ(s.pendingCount(), 1u);
}

TEST_F(StoreTest, KeysFromOutsideWithQuotesAndOddBytesStayDistinctAndIntact) {
  // The keys with a NUL carry explicit lengths, 10 and 9. Cut at the NUL, both would become "nul"
  // and share a row. Quotes, percent signs, bytes that are not UTF-8 and the empty key are plain
  // data.
  const std::vector<std::string> keys = {
      "'; DROP TABLE kv; --",
      "\"quoted\"",
      "it's",
      std::string("nul\0inside", 10),
      std::string("nul\0other", 9),
      "\xff\xfe not utf-8",
      "\xe2\x82\xac euro",
      "",
      "%s%n%d",
      std::string(5000, 'k'),
      "GDS_iSpend_1_isOn",
  };
  {
    Store s;
    s.setLocation(dir);
    // Values start at 100, so a mixed-up key shows as another number and a lost one as -1.
    for (size_t i = 0; i < keys.size(); ++i) s.setInt(keys[i], static_cast<int>(i) + 100);
  }  // destructor commits
  Store s;
  s.setLocation(dir);
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(s.getInt(keys[i], -1), static_cast<int>(i) + 100) << "key #" << i;
  // As many rows as keys, so no two were merged.
  EXPECT_EQ(RawDb(path).countRows(), static_cast<int>(keys.size()));
}

TEST_F(StoreTest, OpenCreatesMissingDirectoriesOfAnExplicitPath) {
  Store s;
  // open takes the file's full path, where setLocation takes a directory. Neither a nor b exists
  // yet.
  EXPECT_TRUE(s.open(dir + "a/b/bot.sqlite"));
  s.setInt("x", 1);
  s.close();
  EXPECT_TRUE(s.open(dir + "a/b/bot.sqlite"));
  EXPECT_EQ(s.getInt("x"), 1);
  EXPECT_EQ(s.getPath(), dir + "a/b/bot.sqlite");
}

TEST_F(StoreTest, DefaultLocationIsTheWritablePath) {
  Store s;
  // No location was set; this first read opens the store at the default one.
  s.getInt("x");
  EXPECT_EQ(s.getPath(), engine::FileUtils::shared().getWritablePath() + Store::kFileName);
  EXPECT_TRUE(s.isPersistent());
}

TEST_F(StoreTest, ALockedFileDelaysTheCommitToALaterFrameWithoutLosingWrites) {
  Store s;
  s.setLocation(dir);
  s.setInt("a", 1);
  s.commitFrame();
  RawDb other(path);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, so the store's commit cannot get it.
  ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
  s.setInt("a", 2);
  s.setInt("b", 3);
  s.commitFrame();
  // The failed commit keeps both writes pending and logs one line.
  EXPECT_EQ(s.pendingCount(), 2u);
  EXPECT_EQ(logLines.size(), 1u);
  s.commitFrame();  // still locked: no second line
  EXPECT_EQ(logLines.size(), 1u);
  ASSERT_TRUE(other.exec("ROLLBACK"));
  // While commits fail, the frames retry every kRetryFrames-th time (each try waits on the lock).
  for (int frame = 0; frame < Store::kRetryFrames && s.pendingCount() > 0; ++frame) s.commitFrame();
  // The loop ends early once nothing is pending, so this fails if no retry came through within
  // kRetryFrames frames.
  EXPECT_EQ(s.pendingCount(), 0u);
  s.close();
  // Read from the reopened file: 2, not the 1 committed first.
  EXPECT_EQ(s.getInt("a"), 2);
  EXPECT_EQ(s.getInt("b"), 3);
}

// --- Crashes -----------------------------------------------------------------------

// Runs `child` in a forked process, which must end itself (with _exit or a signal).
int runChild(const std::function<void()>& child) {
  // Gives the raw wait status for WIFSIGNALED and WIFEXITED. The 0 is returned only if `child`
  // comes back instead of ending the process.
  return testsupport::runInChild([&](int) {
           child();
           return 0;
         }).status;
}

TEST_F(StoreTest, ACrashLosesOnlyTheUncommittedFrame) {
  struct Case {
    const char* name;
    bool killed;  // SIGKILL instead of _exit
  };
  for (Case c : {Case{"_exit", false}, Case{"SIGKILL", true}}) {
    SCOPED_TRACE(c.name);
    std::string d = makeTempDir();
    int status = runChild([&] {
      Store s;
      s.setLocation(d);
      s.setInt("frame1", 1);
      s.setString("frame1.text", "kept");
      s.commitFrame();
      // Not committed: a new key and a new value over a committed one, so a leak from this frame
      // shows either as frame2 or as 99.
      s.setInt("frame2", 2);
      s.setInt("frame1", 99);
      if (c.killed) raise(SIGKILL);
      _exit(0);  // skips the destructor's commit
    });
    // Confirms that the child died the way this row wants before its file is judged.
    EXPECT_EQ(c.killed, WIFSIGNALED(status));
    Store s;
    s.setLocation(d);
    EXPECT_EQ(s.getInt("frame1"), 1);
    EXPECT_EQ(s.getString("frame1.text"), "kept");
    EXPECT_FALSE(s.hasKey("frame2"));
  }
}

TEST_F(StoreTest, AKillAtAnyMomentLeavesWholeFramesOnly) {
  // The child commits frames that each set every key to the frame number and reports
  // each commit; it is killed while it keeps writing, often inside a commit.
  constexpr int kKeys = 50;
  // The runs kill after 20, 35 and 50 reported commits, to hit different moments.
  for (int run = 0; run < 3; ++run) {
    std::string d = makeTempDir();
    int committed = 0;
    const auto child = testsupport::runInChild(
        [&](int report) {
          Store s;
          s.setLocation(d);
          for (int frame = 1;; ++frame) {
            for (int k = 0; k < kKeys; ++k) s.setInt("key" + std::to_string(k), frame);
            // Length and letter follow from the frame number, so the reader can rebuild the text:
            // frame 30 gives 30 * 40 = 1200 times 'e'. The changing length also varies how much a
            // commit writes.
            s.setString("text", std::string(static_cast<size_t>(frame % 97) * 40, 'a' + frame % 26));
            s.commitFrame();
            // Reported after commitFrame returns, so a number the parent reads stands for a
            // finished commit.
            if (write(report, &frame, sizeof frame) != sizeof frame) return 1;
          }
        },
        [&](pid_t pid, int readFd, std::string&) {
          int frame = 0;
          // A short read means the child ended early; the loop then stops instead of waiting.
          while (committed < 20 + run * 15 && read(readFd, &frame, sizeof frame) == sizeof frame)
            committed = frame;
          kill(pid, SIGKILL);
        });
    ASSERT_TRUE(child.started);

    EXPECT_EQ(RawDb(d + Store::kFileName).integrity(), "ok");
    Store s;
    s.setLocation(d);
    int seen = s.getInt("key0");
    // The child may commit more frames between the last report read and the kill, so `seen` can be
    // larger but not smaller.
    EXPECT_GE(seen, committed) << "a reported commit was lost";
    // One frame sets the keys to one number; two different numbers would mean a commit applied in
    // part.
    for (int k = 1; k < kKeys; ++k) ASSERT_EQ(s.getInt("key" + std::to_string(k)), seen) << "half a frame";
    EXPECT_EQ(s.getString("text"), std::string(static_cast<size_t>(seen % 97) * 40, 'a' + seen % 26));
  }
}

// --- Damaged files -------------------------------------------------------------------

TEST_F(StoreTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsOnDefaults) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> damage;
  };
  const std::vector<Case> cases = {
      {"not a database", [](const std::string& p) { writeFile(p, std::string(4096, '\x5a')); }},
      {"text file", [](const std::string& p) { writeFile(p, "IS_FIRST_TIME=true\n"); }},
      {"truncated database",
       [](const std::string& p) {
         {
           Store s;
           // setLocation wants the directory, so the file name is cut off the path.
           s.setLocation(p.substr(0, p.rfind('/') + 1));
           // 400 texts of 200 bytes make at least 80,000 bytes; cutting the file to 4196 below
           // loses most of them.
           for (int i = 0; i < 400; ++i) s.setString("k" + std::to_string(i), std::string(200, 'v'));
         }
         ::truncate(p.c_str(), 4096 + 100);
       }},
      {"damaged pages",
       [](const std::string& p) {
         {
           Store s;
           s.setLocation(p.substr(0, p.rfind('/') + 1));
           for (int i = 0; i < 400; ++i) s.setString("k" + std::to_string(i), std::string(200, 'v'));
         }
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // Bytes 8192 to 20479 are overwritten and the start of the file is kept, so the damage
         // sits behind an intact header.
         f.seekp(4096 * 2);
         std::string junk(4096 * 3, '\xa5');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
      {"other schema",
       [](const std::string& p) {
         // A sound database, but its kv table is not the one the store creates.
         RawDb db(p);
         db.exec("CREATE TABLE kv(a, b)");
       }},
      {"a directory", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string d = makeTempDir();
    std::string p = d + Store::kFileName;
    c.damage(p);
    // Two of the cases run a store themselves; lines from that must not count below.
    logLines.clear();

    Store s;
    s.setLocation(d);
    // k1 was written in two of the cases; a damaged file is given up as a whole, not salvaged.
    EXPECT_FALSE(s.hasKey("k1"));
    EXPECT_EQ(s.getInt("CoinsForNbrStart", 50), 50);
    // A new file takes the old one's place, so the store stays on disk and does not fall back to
    // memory.
    EXPECT_TRUE(s.isPersistent());
    EXPECT_TRUE(exists(p + ".corrupt-1"));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(".corrupt-1"), std::string::npos) << logLines[0];

    s.setInt("fresh", 7);
    s.close();
    EXPECT_EQ(s.getInt("fresh"), 7);
  }
}

TEST_F(StoreTest, AnEarlierCorruptCopyIsNotOverwritten) {
  writeFile(path + ".corrupt-1", "first");
  writeFile(path, "second, also not a database, long enough to have a header....................");
  Store s;
  s.setLocation(dir);
  s.getInt("x");
  // The suffix moves on to a free number, so the older copy under 1 keeps its content.
  EXPECT_TRUE(exists(path + ".corrupt-2"));
  std::ifstream first(path + ".corrupt-1");
  std::string text;
  first >> text;
  EXPECT_EQ(text, "first");
}

TEST_F(StoreTest, AnEmptyFileIsAnEmptyStoreNotACorruptOne) {
  // SQLite takes a file of zero length as a new, empty database.
  writeFile(path, "");
  Store s;
  s.setLocation(dir);
  EXPECT_EQ(s.getInt("x", 4), 4);
  EXPECT_TRUE(s.isPersistent());
  EXPECT_FALSE(exists(path + ".corrupt-1"));
  EXPECT_TRUE(logLines.empty());
}

TEST_F(StoreTest, WithoutAUsableLocationTheStoreWorksInMemory) {
  writeFile(dir + "blocker", "a file where a directory should be");
  Store s;
  // A path through a regular file cannot become a directory, whatever rights the test runs with.
  s.setLocation(dir + "blocker/sub");
  s.setInt("x", 5);
  EXPECT_EQ(s.getInt("x"), 5);
  EXPECT_FALSE(s.isPersistent());
  // With no file to write to, a commit must still leave the values readable.
  s.commitFrame();
  EXPECT_EQ(s.getInt("x"), 5);
  EXPECT_FALSE(logLines.empty());
}

// --- The shared store in the running engine -------------------------------------------

TEST_F(StoreTest, TheDirectorCommitsTheSharedStoreAtFrameEndAndOnPause) {
  Store& shared = Store::shared();
  shared.setLocation(dir);
  shared.setInt("opened", 1);
  engine::Director& director = engine::Director::shared();
  // The first frame's commit creates the file, so the raw connection is opened after it.
  director.stepFrame(1.0f / 60);
  RawDb other(path);
  ASSERT_EQ(other.countRows(), 1);

  shared.setInt("GDS_MyVuduDarav", 250);
  // Still pending: the write waits for the end of the next frame.
  EXPECT_EQ(other.countRows(), 1);
  director.stepFrame(1.0f / 60);
  EXPECT_EQ(other.countRows(), 2);

  shared.setBool("bEffect", true);
  // Pausing commits at once, without a further frame.
  director.pause();
  EXPECT_EQ(other.countRows(), 3);
  // Director and store are shared by the whole process, so the pause is undone and the test's file
  // closed before other tests run.
  director.resume();
  shared.close();
  shared.setLocation("");
}

TEST_F(StoreTest, ANormalExitCommitsTheSharedStoresPendingWrites) {
  int status = runChild([&] {
    Store::shared().setLocation(dir);
    Store::shared().setString("GDS_START_NEW_TIMERV19", "1712345678");
    // std::exit runs the exit handlers, which _exit in the crash test skips. The child is a fork,
    // so the test process goes on.
    std::exit(0);  // no commit call: the exit handler does it
  });
  EXPECT_TRUE(WIFEXITED(status));
  Store s;
  s.setLocation(dir);
  EXPECT_EQ(s.getString("GDS_START_NEW_TIMERV19"), "1712345678");
}

}  // namespace
