// The store under a full disk, a read-only file, a lost permission, too many open files and
// another program's lock, at open and at commit: the file stays where it is, the trouble is
// told in plain words, and nothing saved is lost once the fault clears.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/store.h"
#include "fault_vfs.h"

namespace {

using engine::Store;
using engine::StoreEvent;
using engine::StoreMode;
using testsupport::FaultPlan;

// Makes a new directory for one test case. mkdtemp rewrites the X's in place, so the template must
// be a writable array. A failure gives an empty string, which SetUp asserts against; otherwise the
// result ends in a slash, so a file name can be appended directly.
std::string makeTempDir() {
  char tmpl[] = "/tmp/tc-faults-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  return dir ? std::string(dir) + "/" : std::string();
}

// lstat does not follow links, so a dangling link counts as present; any lstat error reads as
// absent.
bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool anyCorruptCopy(const std::string& path) { return exists(path + ".corrupt-1"); }

class StoreFaultTest : public testing::Test {
 protected:
  // The table tests call this again for each case, so dir and path change and one case's damage
  // cannot reach the next.
  void SetUp() override {
    // The shim goes in before any file opens, so every file of the test runs through it.
    testsupport::clearFaults();
    dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    path = dir + Store::kFileName;
    // The sink captures this fixture, so TearDown must remove it before the fixture is destroyed.
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    // A saved game: coins, energy and a saved tournament.
    Store s;
    s.setLocation(dir);
    s.ensureOpen();
    s.setInt("GDS_MyVuduDarav", 2500);
    s.setInt("GDS_TR_LIVES2V19", 40);
    s.setBool("GDS_IS_DATA_SAVED", true);
    s.setString("GDS_START_NEW_TIMERV19", "1767225600");
    // close() returns the number of changes it could not save; 0 means the saved game is in the
    // file before any fault is set.
    ASSERT_EQ(s.close(), 0u);
    // Cleared so that a test counts only the lines logged after this point.
    logLines.clear();
  }
  void TearDown() override {
    testsupport::clearFaults();
    engine::setLogSink(nullptr);
  }

  // Confines the faults to this test's directory; the caller adds the fault itself before
  // installing the plan.
  FaultPlan plan() const {
    FaultPlan p;
    p.under = dir;
    return p;
  }
  // The saved game as a fresh store reads it, with no fault.
  void expectSavedGameIntact(int coins = 2500) {
    // Clearing here lets a test call this with its plan still installed. The earlier store must
    // already be closed or destroyed, since ReadWrite is expected below.
    testsupport::clearFaults();
    Store again;
    again.setLocation(dir);
    again.ensureOpen();
    EXPECT_EQ(again.mode(), StoreMode::ReadWrite);
    EXPECT_EQ(again.getInt("GDS_MyVuduDarav"), coins);
    EXPECT_EQ(again.getInt("GDS_TR_LIVES2V19"), 40);
    EXPECT_TRUE(again.getBool("GDS_IS_DATA_SAVED"));
    EXPECT_EQ(again.getString("GDS_START_NEW_TIMERV19"), "1767225600");
  }
  bool loggedContaining(const std::string& part) const {
    for (const auto& l : logLines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::string dir, path;
  std::vector<std::string> logLines;
};

struct OpenCase {
  const char* name;
  void (*apply)(FaultPlan&);
  StoreMode mode;        // how the store runs
  bool readsSavedGame;   // the saved values are seen
  bool savesLater;       // the run's changes reach the file once the fault clears
  const char* words;     // the plain reason in the log line
};

// Where the saved game can still be read, the store runs ReadOnly and its changes are saved later.
// Where it cannot, the store runs in memory and stays out of the file even after the fault clears,
// so a game started from defaults does not replace the saved one.
const std::vector<OpenCase> kOpenCases = {
    {"full disk", [](FaultPlan& p) { p.noSharedIndex = true; p.writeCode = SQLITE_FULL; p.writeErrno = ENOSPC; },
     StoreMode::ReadOnly, true, true, "disk is full"},
    {"read-only file", [](FaultPlan& p) { p.readOnlyFile = true; }, StoreMode::ReadOnly, true, true,
     "read-only"},
    {"lost permission", [](FaultPlan& p) { p.openErrno = EACCES; }, StoreMode::MemoryOnly, false, false,
     "permission denied"},
    {"too many open files", [](FaultPlan& p) { p.openErrno = EMFILE; }, StoreMode::MemoryOnly, false,
     false, "too many open files"},
    {"locked by another program", [](FaultPlan& p) { p.locked = true; p.lockReads = true; },
     StoreMode::MemoryOnly, false, false, "locked by another program"},
};

TEST_F(StoreFaultTest, AFaultAtOpenLeavesAnIntactFileInPlaceAndLosesNothing) {
  for (const OpenCase& c : kOpenCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    FaultPlan p = plan();
    c.apply(p);
    testsupport::setFaultPlan(p);
    // Declared outside the store's block because the listener writes to it by reference.
    std::vector<StoreEvent> events;
    {
      Store s;
      s.setListener([&](StoreEvent e, const std::string&) { events.push_back(e); });
      s.setLocation(dir);
      s.ensureOpen();
      EXPECT_EQ(s.mode(), c.mode);
      EXPECT_FALSE(anyCorruptCopy(path));
      EXPECT_TRUE(exists(path));
      EXPECT_EQ(s.getInt("GDS_MyVuduDarav"), c.readsSavedGame ? 2500 : 0);
      EXPECT_FALSE(s.problem().empty());
      EXPECT_TRUE(loggedContaining(c.words)) << (logLines.empty() ? "" : logLines[0]);
      // Asserted, not expected, because the next line indexes the vector.
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0], c.readsSavedGame ? StoreEvent::OpenedReadOnly : StoreEvent::OpenedInMemory);

      // The game plays on; its changes wait while the fault lasts.
      s.setInt("GDS_MyVuduDarav", 2600);
      EXPECT_FALSE(s.flush());
      EXPECT_EQ(s.getInt("GDS_MyVuduDarav"), 2600);
      testsupport::clearFaults();
      // The same pending change is tried again, with no new write in between: 2600 now reaches the
      // file in the ReadOnly cases and is still refused in the MemoryOnly ones.
      EXPECT_EQ(s.flush(), c.savesLater);
      if (c.savesLater) {
        EXPECT_EQ(s.mode(), StoreMode::ReadWrite);
        EXPECT_TRUE(s.getBool("GDS_IS_DATA_SAVED")) << "the saved values stay with the kept changes";
      }
      // The one lost change is the coins value set above.
      EXPECT_EQ(s.close(), c.savesLater ? 0u : 1u);
    }
    // The block has ended, so the faulted store is gone and a fresh one can open the file for
    // writing.
    expectSavedGameIntact(c.savesLater ? 2600 : 2500);
  }
}

struct CommitCase {
  const char* name;
  void (*apply)(FaultPlan&);
  const char* words;
};

const std::vector<CommitCase> kCommitCases = {
    {"full disk", [](FaultPlan& p) { p.writeCode = SQLITE_FULL; p.writeErrno = ENOSPC; }, "disk is full"},
    // A write refused by the system surfaces as an I/O error: SQLite does not pass its errno on.
    {"file system turned read-only",
     [](FaultPlan& p) { p.writeCode = SQLITE_IOERR_WRITE; p.writeErrno = EROFS; }, "input/output error"},
    {"lost permission", [](FaultPlan& p) { p.writeCode = SQLITE_IOERR_WRITE; p.writeErrno = EACCES; },
     "input/output error"},
    {"locked by another program", [](FaultPlan& p) { p.locked = true; }, "locked by another program"},
};

TEST_F(StoreFaultTest, AFailingCommitKeepsTheWritesTellsOnceAndSavesThemWhenTheFaultClears) {
  for (const CommitCase& c : kCommitCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::vector<StoreEvent> events;
    Store s;
    s.setListener([&](StoreEvent e, const std::string&) { events.push_back(e); });
    s.setLocation(dir);
    s.ensureOpen();
    ASSERT_EQ(s.mode(), StoreMode::ReadWrite);
    FaultPlan p = plan();
    c.apply(p);
    // Installed only after a normal open, so the fault strikes at commit and not at open.
    testsupport::setFaultPlan(p);

    // Many frames of play while the disk refuses: every ball's writes are kept.
    for (int frame = 0; frame < 3 * Store::kRetryFrames; ++frame) {
      s.setInt("GDS_m_numBalls", frame);
      s.setString("GDS_lbl_ball_score_" + std::to_string(frame % 6), std::to_string(frame));
      s.commitFrame();
    }
    EXPECT_TRUE(s.isCommitFailing());
    // Pending writes are held by key, with a later value replacing the earlier: one ball count
    // plus the six score slots, however many frames ran.
    EXPECT_EQ(s.pendingCount(), 7u);
    ASSERT_EQ(events.size(), 1u) << "told once";
    EXPECT_EQ(events[0], StoreEvent::CommitFailing);
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_TRUE(loggedContaining(c.words)) << (logLines.empty() ? "" : logLines[0]);

    testsupport::clearFaults();
    // A commit is not retried on every frame while failing, so up to one retry period is allowed;
    // no new writes are made, so only the kept ones can drain.
    for (int frame = 0; frame < Store::kRetryFrames && s.pendingCount() > 0; ++frame) s.commitFrame();
    EXPECT_EQ(s.pendingCount(), 0u);
    EXPECT_FALSE(s.isCommitFailing());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], StoreEvent::CommitRecovered);
    EXPECT_EQ(s.close(), 0u);

    Store again;
    again.setLocation(dir);
    again.ensureOpen();
    EXPECT_EQ(again.getInt("GDS_m_numBalls"), 3 * Store::kRetryFrames - 1);
    // Slot 5 holds the last frame only while kRetryFrames is even: 60 would give a last frame of
    // 179, and 179 % 6 is 5, but 61 would give 182, which lands in slot 2.
    EXPECT_EQ(again.getString("GDS_lbl_ball_score_5"), std::to_string(3 * Store::kRetryFrames - 1));
    EXPECT_EQ(again.getInt("GDS_MyVuduDarav"), 2500);
  }
}

TEST_F(StoreFaultTest, ACloseThatCannotSaveCountsAndReportsTheLostChanges) {
  Store s;
  s.setLocation(dir);
  s.ensureOpen();
  FaultPlan p = plan();
  p.writeCode = SQLITE_FULL;
  p.writeErrno = ENOSPC;
  testsupport::setFaultPlan(p);
  s.setInt("GDS_MyVuduDarav", 9);
  s.setInt("GDS_m_curScore", 120);
  EXPECT_EQ(s.close(), 2u);
  EXPECT_EQ(s.lostAtClose(), 2u);
  EXPECT_TRUE(loggedContaining("2 change(s) could not be saved"));
  EXPECT_TRUE(loggedContaining("disk is full"));
  // The unsaved 9 must not have replaced the 2500 coins.
  expectSavedGameIntact();
}

// --- One game per data directory ---------------------------------------------------

TEST_F(StoreFaultTest, ASecondStoreOnTheDirectoryOnlyReadsAndNeverWrites) {
  Store first;
  first.setLocation(dir);
  first.ensureOpen();
  ASSERT_EQ(first.mode(), StoreMode::ReadWrite);
  // Both stores live in one process, so the lock must tell stores apart, not just processes, and
  // the holder reported is this very process.
  Store second;
  second.setLocation(dir);
  second.ensureOpen();
  EXPECT_EQ(second.mode(), StoreMode::ReadOnly);
  EXPECT_TRUE(second.heldElsewhere());
  EXPECT_EQ(second.holderPid(), static_cast<long>(getpid()));
  // The trailing slash is cut so the check does not depend on the message including it.
  EXPECT_NE(second.problem().find(dir.substr(0, dir.size() - 1)), std::string::npos) << second.problem();
  EXPECT_EQ(second.getInt("GDS_MyVuduDarav"), 2500);

  second.setInt("GDS_MyVuduDarav", 1);
  second.setInt("GDS_m_numBalls", 250);
  EXPECT_FALSE(second.flush());
  // Both stores write this key with different values, so a 250 read back at the end would betray a
  // write by the second.
  first.setInt("GDS_m_numBalls", 186);
  EXPECT_TRUE(first.flush());
  EXPECT_EQ(second.close(), 2u);
  EXPECT_EQ(first.close(), 0u);

  Store later;
  later.setLocation(dir);
  later.ensureOpen();
  EXPECT_FALSE(later.heldElsewhere()) << "the lock ends with its holder";
  EXPECT_EQ(later.getInt("GDS_MyVuduDarav"), 2500);
  EXPECT_EQ(later.getInt("GDS_m_numBalls"), 186);
}

TEST_F(StoreFaultTest, TheLockHoldsAcrossProcessesAndNamesTheHolder) {
  // Two one-way pipes order the processes: the child reports once its store is open, then keeps it
  // open until the parent sends a byte.
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  // SetUp closed its store before this, so no open SQLite connection is carried across the fork,
  // which SQLite does not allow.
  pid_t pid = fork();
  if (pid == 0) {
    engine::setLogSink(nullptr);
    Store s;
    s.setLocation(dir);
    s.ensureOpen();
    // A failed expectation in the child would not reach the parent's test result, so the outcome
    // travels as a byte.
    char c = s.mode() == StoreMode::ReadWrite ? 'y' : 'n';
    if (write(fromChild[1], &c, 1) != 1) _exit(1);
    if (read(toChild[0], &c, 1) != 1) _exit(1);
    // _exit runs no destructors, so the store is not closed; the lock has to end with the process
    // itself.
    _exit(0);
  }
  char ready = 0;
  ASSERT_EQ(read(fromChild[0], &ready, 1), 1);
  EXPECT_EQ(ready, 'y');
  {
    Store s;
    s.setLocation(dir);
    s.ensureOpen();
    EXPECT_TRUE(s.heldElsewhere());
    EXPECT_EQ(s.holderPid(), static_cast<long>(pid));
  }
  char go = 'x';
  ASSERT_EQ(write(toChild[1], &go, 1), 1);
  // Waits until the child is really gone; opening sooner could still find the directory held.
  waitpid(pid, nullptr, 0);
  Store s;
  s.setLocation(dir);
  s.ensureOpen();
  EXPECT_FALSE(s.heldElsewhere());
  EXPECT_EQ(s.mode(), StoreMode::ReadWrite);
}

}  // namespace
