/*
 * Puts a layer between SQLite and its default file system that can make chosen calls fail.
 * setFaultPlan registers a copy of the real VFS whose xOpen wraps each file it opens, and the
 * wrapper's methods consult the current plan before forwarding to the real file. The plan is one
 * shared global read at every call, so a new plan also affects files already open through the
 * shim. A database opened before the first setFaultPlan call is not wrapped and sees no faults.
 * Nothing here locks the globals.
 */
#include "fault_vfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

namespace {

FaultPlan g_plan;
sqlite3_vfs* g_real = nullptr;
// SQLite keeps the pointer it is given at registration, so this must have static lifetime.
sqlite3_vfs g_vfs;
int g_lastErrno = 0;

// SQLite allocates szOsFile bytes and sees only the base, which must therefore stay the first
// member. The real file's own structure lies directly behind this one, which is where real()
// points.
struct FaultFile {
  sqlite3_file base;
  const char* name;  // valid until close (SQLite's promise)
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FaultFile* ff(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f); }

// A plain prefix match on the text: /tmp/a also covers /tmp/ab and /tmp/a-wal. An empty prefix
// matches nothing, and neither does the null name SQLite gives temporary files.
bool watched(const char* path) {
  return !g_plan.under.empty() && path && std::strncmp(path, g_plan.under.c_str(), g_plan.under.size()) == 0;
}


int xClose(sqlite3_file* f) { return ff(f)->real()->pMethods->xClose(ff(f)->real()); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  return ff(f)->real()->pMethods->xRead(ff(f)->real(), b, n, o);
}
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  if (watched(ff(f)->name) && g_plan.writeCode) {
    g_lastErrno = g_plan.writeErrno;
    return g_plan.writeCode;
  }
  return ff(f)->real()->pMethods->xWrite(ff(f)->real(), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 s) {
  return ff(f)->real()->pMethods->xTruncate(ff(f)->real(), s);
}
int xSync(sqlite3_file* f, int fl) { return ff(f)->real()->pMethods->xSync(ff(f)->real(), fl); }
int xFileSize(sqlite3_file* f, sqlite3_int64* s) {
  return ff(f)->real()->pMethods->xFileSize(ff(f)->real(), s);
}
int xLock(sqlite3_file* f, int level) {
  // A shared lock is what a reader takes and the higher levels are a writer's, so without
  // lockReads reading still works and only writing is busy.
  if (watched(ff(f)->name) && g_plan.locked && (g_plan.lockReads || level > SQLITE_LOCK_SHARED))
    return SQLITE_BUSY;
  return ff(f)->real()->pMethods->xLock(ff(f)->real(), level);
}
int xUnlock(sqlite3_file* f, int level) { return ff(f)->real()->pMethods->xUnlock(ff(f)->real(), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
  return ff(f)->real()->pMethods->xCheckReservedLock(ff(f)->real(), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
  return ff(f)->real()->pMethods->xFileControl(ff(f)->real(), op, arg);
}
int xSectorSize(sqlite3_file* f) { return ff(f)->real()->pMethods->xSectorSize(ff(f)->real()); }
int xDeviceCharacteristics(sqlite3_file* f) {
  return ff(f)->real()->pMethods->xDeviceCharacteristics(ff(f)->real());
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  if (watched(ff(f)->name) && g_plan.noSharedIndex) {
    g_lastErrno = ENOSPC;
    return SQLITE_IOERR_SHMSIZE;
  }
  return ff(f)->real()->pMethods->xShmMap(ff(f)->real(), region, size, extend, out);
}
// Only requests to take a lock are refused; releases go through, so a lock held when the plan
// changes can still be given up.
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  // In the journal's shared index, the writer's lock (and the readers' with lockReads).
  if (watched(ff(f)->name) && g_plan.locked && (flags & SQLITE_SHM_LOCK) &&
      (g_plan.lockReads || ((flags & SQLITE_SHM_EXCLUSIVE) && offset == 0)))
    return SQLITE_BUSY;
  return ff(f)->real()->pMethods->xShmLock(ff(f)->real(), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { ff(f)->real()->pMethods->xShmBarrier(ff(f)->real()); }
int xShmUnmap(sqlite3_file* f, int del) { return ff(f)->real()->pMethods->xShmUnmap(ff(f)->real(), del); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
  return ff(f)->real()->pMethods->xFetch(ff(f)->real(), o, n, p);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
  return ff(f)->real()->pMethods->xUnfetch(ff(f)->real(), o, p);
}

// The entries are positional and must follow the order of sqlite3_io_methods. Version 3 tells
// SQLite that the shared-memory and fetch methods are present.
const sqlite3_io_methods kMethods = {
    3,         xClose,      xRead,   xWrite,     xTruncate,   xSync,      xFileSize,
    xLock,     xUnlock,     xCheckReservedLock,  xFileControl, xSectorSize, xDeviceCharacteristics,
    xShmMap,   xShmLock,    xShmBarrier,         xShmUnmap,   xFetch,     xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  FaultFile* f = ff(file);
  // SQLite calls xClose after a failed open if pMethods is set, so it stays null on the early
  // returns below.
  f->base.pMethods = nullptr;
  f->name = name;
  const bool isWatched = watched(name);
  if (isWatched && g_plan.openErrno) {
    g_lastErrno = g_plan.openErrno;
    return SQLITE_CANTOPEN;
  }
  if (isWatched && g_plan.readOnlyFile && (flags & SQLITE_OPEN_READWRITE)) {
    if (!(flags & SQLITE_OPEN_MAIN_DB)) {
      g_lastErrno = EROFS;
      return SQLITE_CANTOPEN;
    }
    // An open of the main file with READWRITE, CREATE and MAIN_DB (0x106) goes on as READONLY and
    // MAIN_DB (0x101).
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  int rc = g_real->xOpen(g_real, name, f->real(), flags, outFlags);
  if (rc == SQLITE_OK && f->real()->pMethods) f->base.pMethods = &kMethods;
  if (rc == SQLITE_OK && outFlags && (flags & SQLITE_OPEN_READONLY)) {
    *outFlags = (*outFlags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
  }
  return rc;
}

int xGetLastError(sqlite3_vfs* vfs, int n, char* out) {
  // An injected errno takes precedence over the real one until the next setFaultPlan call resets
  // it.
  if (g_lastErrno) return g_lastErrno;
  return g_real->xGetLastError(g_real, n, out);
}

}  // namespace

void setFaultPlan(const FaultPlan& plan) {
  // Install only once: a second lookup of the default would find this shim, and it would then
  // forward to itself without end.
  if (!g_real) {
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.zName = "tc-fault";
    // Room for the wrapper and the real file behind it; with less, the real VFS would write past
    // the allocation.
    g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_real->szOsFile;
    g_vfs.xOpen = xOpen;
    g_vfs.xGetLastError = xGetLastError;
    g_vfs.pNext = nullptr;
    sqlite3_vfs_register(&g_vfs, 1);
  }
  g_plan = plan;
  g_lastErrno = 0;
}

}  // namespace testsupport
