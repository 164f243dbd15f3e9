// The real game executable as a child process, for the tests that stop it from outside
// (SIGKILL, SIGTERM, a second game on one data directory): start it with its output in a
// file, watch its data directory for what it writes, and wait for its end with a bound.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "engine/store.h"

namespace testsupport {

/// A started game; ends it with SIGKILL when dropped while it still runs.
class GameProcess {
 public:
  /// Starts the game with `args` (after the program name); stdout and stderr go to `logPath`
  /// (appended). Check started().
  GameProcess(const std::vector<std::string>& args, const std::string& logPath) : m_args(args) {
    // Everything the child needs is made before the fork: only exec-safe calls follow it.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(TC_GAME_EXE));
    for (auto& a : m_args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    m_pid = fork();
    if (m_pid == 0) {
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      execv(TC_GAME_EXE, argv.data());
      _exit(127);
    }
    if (fd >= 0) ::close(fd);
  }
  ~GameProcess() {
    if (running()) {
      ::kill(m_pid, SIGKILL);
      wait();
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return m_pid > 0; }
  pid_t pid() const { return m_pid; }
  /// True until the child has been waited for.
  bool running() {
    if (m_pid <= 0 || m_status) return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) m_status = status;
    return !m_status;
  }
  void signal(int sig) {
    if (running()) ::kill(m_pid, sig);
  }
  /// Waits for the end (at most `seconds`, then SIGKILL); the status as waitpid gives it.
  int wait(int seconds = 120) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (running() && std::chrono::steady_clock::now() < until) usleep(2000);
    if (running()) {
      ::kill(m_pid, SIGKILL);
      int status = 0;
      waitpid(m_pid, &status, 0);
      m_status = status;
    }
    return *m_status;
  }
  /// The exit code, or -signal when a signal ended it.
  int exitCode(int seconds = 120) {
    const int s = wait(seconds);
    return WIFEXITED(s) ? WEXITSTATUS(s) : -WTERMSIG(s);
  }

 private:
  std::vector<std::string> m_args;
  pid_t m_pid = -1;
  std::optional<int> m_status;
};

/// Watches directories for files created, written or closed after writing in them (inotify).
class DirWatch {
 public:
  struct Change {
    int dir = -1;  // the index add() returned
    std::string name;
    bool closedAfterWrite = false;
  };

  DirWatch() { m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }
  ~DirWatch() {
    if (m_fd >= 0) ::close(m_fd);
  }
  DirWatch(const DirWatch&) = delete;
  DirWatch& operator=(const DirWatch&) = delete;

  /// Starts watching `dir` (which must exist); its index in Change::dir, or -1.
  int add(const std::string& dir) {
    const int wd = m_fd < 0 ? -1 : inotify_add_watch(m_fd, dir.c_str(), IN_MODIFY | IN_CREATE | IN_CLOSE_WRITE);
    if (wd < 0) return -1;
    m_wds.push_back(wd);
    return static_cast<int>(m_wds.size()) - 1;
  }
  /// Waits up to `ms` for changes; returns them in order (the kernel folds repeated writes
  /// to one file that nobody has read yet into one), empty when nothing changed in time.
  std::vector<Change> next(int ms) {
    std::vector<Change> changes;
    pollfd p{m_fd, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return changes;
    alignas(inotify_event) char buf[8192];
    const ssize_t n = read(m_fd, buf, sizeof buf);
    for (ssize_t at = 0; n > 0 && at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      Change c;
      for (std::size_t i = 0; i < m_wds.size(); ++i)
        if (m_wds[i] == e->wd) c.dir = static_cast<int>(i);
      c.name = e->len ? e->name : "";
      c.closedAfterWrite = (e->mask & IN_CLOSE_WRITE) != 0;
      changes.push_back(std::move(c));
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
    return changes;
  }

 private:
  int m_fd = -1;
  std::vector<int> m_wds;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool fileExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

/// Polls `path` (every 2 ms, at most `seconds`) until it holds `text`, or `alive` turns false.
template <class Alive>
bool waitForText(const std::string& path, const std::string& text, Alive alive, int seconds = 60) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (readFile(path).find(text) != std::string::npos) return true;
    if (!alive()) return readFile(path).find(text) != std::string::npos;
    usleep(2000);
  }
  return false;
}

/// The store file of a data directory as another program sees it: its integrity and every
/// key with its stored value as text.
struct StoreFile {
  bool present = false;
  std::string integrity;
  std::vector<std::pair<std::string, std::string>> rows;  // by key

  const std::string* value(const std::string& key) const {
    for (const auto& r : rows)
      if (r.first == key) return &r.second;
    return nullptr;
  }
  int intValue(const std::string& key, int def = 0) const {
    const std::string* v = value(key);
    return v ? std::stoi(*v) : def;
  }
};

inline StoreFile readStoreFile(const std::string& dir) {
  StoreFile f;
  const std::string path = dir + "/" + engine::Store::kFileName;
  if (!fileExists(path)) return f;
  f.present = true;
  sqlite3* db = nullptr;
  // Read-write: a journal left by a killed writer is rolled into the file as the game
  // would on its next launch.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    f.integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return f;
  }
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) {
      if (!f.integrity.empty()) f.integrity += "; ";
      f.integrity += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
  else
    f.integrity = std::string("no check: ") + sqlite3_errmsg(db);
  sqlite3_finalize(st);
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv ORDER BY key", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* v = sqlite3_column_text(st, 1);
      f.rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                          v ? reinterpret_cast<const char*>(v) : "");
    }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return f;
}

}  // namespace testsupport
