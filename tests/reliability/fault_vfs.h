// A file-system shim under SQLite for the store's fault tests: it forwards to the real
// file system and, for files under a chosen directory, fails the way a full disk, a
// read-only file, a lost permission, too many open files or another program's lock do.
// Installed once as SQLite's default, it changes nothing until a plan is set.
#pragma once

#include <string>

namespace testsupport {

/// What fails, for files whose path begins with `under`.
struct FaultPlan {
  std::string under;
  /// Every open fails (SQLITE_CANTOPEN) with this errno (EACCES, EMFILE); 0: opens work.
  int openErrno = 0;
  /// The store file opens read-only, and no journal can be created beside it.
  bool readOnlyFile = false;
  /// Every write fails with this SQLite code (SQLITE_FULL, SQLITE_IOERR_WRITE) and errno.
  int writeCode = 0;
  int writeErrno = 0;
  /// The journal's shared index cannot be made or grown (a full disk at launch).
  bool noSharedIndex = false;
  /// Another program holds the file: write locks fail busy, and reads too when `lockReads`.
  bool locked = false;
  bool lockReads = false;
};

/// Installs the shim (once per process) and applies `plan`; an empty plan ends every fault.
void setFaultPlan(const FaultPlan& plan);
/// Ends every fault.
inline void clearFaults() { setFaultPlan(FaultPlan{}); }

}  // namespace testsupport
