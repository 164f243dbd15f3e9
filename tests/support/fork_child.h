// One way for a test to run code in a child process (a crash, a kill, a second launch).
// Only the calling thread crosses a fork, so before it the sound device is shut down (its
// thread may hold a lock the child would wait on for ever) and the shared store is closed (a
// database connection never crosses a fork). The child runs under an alarm: a child that hangs
// dies by SIGALRM instead of holding the test run. Used by every test that forks.
#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/store.h"

namespace testsupport {

/// How a child process ended and what it wrote to its report pipe.
struct ChildResult {
  bool started = false;  // false when the pipe or the fork failed
  int status = 0;        // as waitpid gives it
  std::string report;    // everything the child wrote to its report descriptor

  bool exited() const { return started && WIFEXITED(status); }
  int exitCode() const { return exited() ? WEXITSTATUS(status) : -1; }
  bool killedBy(int signal) const { return started && WIFSIGNALED(status) && WTERMSIG(status) == signal; }
};

/// Reads everything from `fd` until the child closes it (or dies).
inline std::string readAll(int fd) {
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  return out;
}

/// Runs `child(reportFd)` in a forked process; its return value is the child's exit code
/// (it may also end itself by _exit or a signal). The parent runs `parent(pid, readFd)` while
/// the child lives (by default it collects the report until the child closes the pipe), then
/// waits for it. The child never returns into the test framework.
inline ChildResult runInChild(const std::function<int(int reportFd)>& child,
                              const std::function<void(pid_t, int readFd, std::string& report)>& parent = {},
                              unsigned alarmSeconds = 60) {
  ChildResult result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  engine::Audio::shared().shutdown();
  engine::Store::shared().close();
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return result;
  }
  if (pid == 0) {
    close(fds[0]);
    alarm(alarmSeconds);
    engine::setLogSink(nullptr);
    const int code = child(fds[1]);
    close(fds[1]);
    _exit(code);
  }
  close(fds[1]);
  result.started = true;
  if (parent) {
    parent(pid, fds[0], result.report);
  } else {
    result.report = readAll(fds[0]);
  }
  close(fds[0]);
  if (waitpid(pid, &result.status, 0) != pid) result.started = false;
  return result;
}

}  // namespace testsupport
