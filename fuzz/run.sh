#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz/fuzz/ for a bounded time, starting from its corpus in
# fuzz/corpus/<target>/ (read only: what the run finds goes to a scratch directory). A crash
# or a broken check fails the run; the input that did it is kept in build-fuzz/crashes/ (add
# it to the target's corpus once it is mended).
#   FUZZ_SECONDS   seconds per target (default 10)
#   FUZZ_TARGETS   the targets to run (default all)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-10}"
targets="${FUZZ_TARGETS:-fuzz_plist fuzz_store_numbers fuzz_host_callbacks fuzz_remote_config fuzz_replay}"
crashes=build-fuzz/crashes
mkdir -p "$crashes"
# The store target writes a database file per input: memory-backed scratch keeps it quick.
scratch_root="${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_root=/dev/shm; fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

status=0
for target in $targets; do
  exe="build-fuzz/fuzz/$target"
  if [ ! -x "$exe" ]; then
    echo "fuzz: $exe was not built (cmake --preset fuzz && cmake --build --preset fuzz)" >&2
    status=1
    continue
  fi
  work="$(mktemp -d "$scratch_root/tc-fuzz-$target-XXXXXX")"
  mkdir "$work/found" "$work/tmp"
  echo "fuzz: $target for ${seconds}s"
  if TMPDIR="$work/tmp" "$exe" -max_total_time="$seconds" -timeout=30 -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$crashes/$target-" "$work/found" "fuzz/corpus/$target" > "$work.log" 2>&1; then
    grep -E "^stat::number_of_executed_units|DONE" "$work.log" | tail -1 | sed "s/^/fuzz: $target: /"
  else
    echo "fuzz: $target FAILED; its log:" >&2
    tail -60 "$work.log" >&2
    status=1
  fi
  rm -rf "$work" "$work.log"
done
exit "$status"
