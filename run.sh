#!/usr/bin/env bash
# ./run.sh            set up, build and start the game (a window; headless when there is no display)
# ./run.sh test       set up, build and run every test
# ./run.sh test-asan  the same tests in the AddressSanitizer + UndefinedBehaviorSanitizer build
# ./run.sh bench      build and run the benchmarks
# Extra arguments after the command go to the game (or to ctest).
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/bootstrap.sh

JOBS="$(nproc 2>/dev/null || echo 2)"
cmd="${1:-run}"
[ $# -gt 0 ] && shift

build() {
  local preset="$1"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
}

case "$cmd" in
  run)
    build default
    exe=build/desktop/tavrin-cricket
    if [ ! -x "$exe" ]; then echo "run.sh: $exe was not built" >&2; exit 1; fi
    if [ -z "${DISPLAY:-}" ] && [ $# -eq 0 ]; then
      echo "run.sh: no display; playing a headless quick-play match (pass --window under xvfb-run for a window)"
      exec "$exe" --headless --autoplay quick --seed 1 --data-dir "${TMPDIR:-/tmp}/tavrin-cricket-demo"
    fi
    exec "$exe" "$@"
    ;;
  test)
    build default
    ctest --preset default -j "$JOBS" "$@"
    ;;
  test-asan)
    build asan
    ctest --preset asan -j "$JOBS" "$@"
    ;;
  bench)
    build default
    exec build/bench/tc_bench "$@"
    ;;
  *)
    echo "usage: ./run.sh [run|test|test-asan|bench] [args...]" >&2
    exit 2
    ;;
esac
