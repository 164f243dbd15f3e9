#!/usr/bin/env bash
# ./run.sh                set up, build and start the game (a window; without a display a
#                         headless demo match whose screenshots and report are kept)
# ./run.sh --OPTION ...   the same, with those options for the game (./run.sh --help lists them)
# ./run.sh run ARGS...    the same, spelled out
# ./run.sh test           set up, build and run every test; then (without arguments, with clang)
#                         the fuzz targets of fuzz/ for a few seconds each (fuzz/run.sh)
# ./run.sh test-asan      the same tests in the AddressSanitizer + UndefinedBehaviorSanitizer build
# ./run.sh bench          build and run the benchmarks
# ./run.sh web [PORT]     set up the browser build (scripts/bootstrap-web.sh), build build-web/ and
#                         serve the game's page on 127.0.0.1 (port 8080 unless given)
# Extra arguments after a command go to the game (or to ctest, or to the benchmarks).
#
# RUN_SH_DRY_RUN=1 prints the command that would run instead of setting up, building and
# running it (the README check uses it for the commands too long to run inside a test).
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  echo "usage: ./run.sh [run|test|test-asan|bench|web] [args...]   or   ./run.sh --game-option ..." >&2
  exit 2
}

cmd=run
if [ $# -gt 0 ]; then
  case "$1" in
    run|test|test-asan|bench|web) cmd="$1"; shift ;;
    -*) ;;  # options for the game: ./run.sh --window, ./run.sh --headless ...
    *) usage ;;
  esac
fi

dry="${RUN_SH_DRY_RUN:-}"
JOBS="$(nproc 2>/dev/null || echo 2)"

# Runs (or, dry, prints) one command line.
go() {
  if [ -n "$dry" ]; then
    printf 'run.sh would run:'
    printf ' %q' "$@"
    printf '\n'
    return 0
  fi
  "$@"
}

build() {
  local preset="$1"
  [ -n "$dry" ] && return 0
  bash scripts/bootstrap.sh
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
}

# Without a display and without arguments: one headless quick-play match whose screenshots,
# report and store stay in the demo directory (kept between runs, so progress carries over).
# $TAVRIN_DEMO_OPTIONS adds game options (the README check shortens the match with it).
demo() {
  local exe="$1"
  local dir="${TAVRIN_DEMO_DIR:-${TMPDIR:-/tmp}/tavrin-cricket-demo}"
  echo "run.sh: no display; the bot plays a headless quick-play match (for a window: xvfb-run -a ./run.sh --window)"
  if [ -z "$dry" ]; then
    rm -rf "$dir/screenshots"
    mkdir -p "$dir"
  fi
  local status=0
  go "$exe" --headless --autoplay quick --seed "$(date +%s)" --start-time "$(date +%s)" \
    --data-dir "$dir/data" --screenshots "$dir/screenshots" --screenshot-every 300 \
    --report "$dir/report.json" ${TAVRIN_DEMO_OPTIONS:-} || status=$?
  [ -n "$dry" ] && return 0
  echo "run.sh: screenshots in $dir/screenshots, report $dir/report.json, store in $dir/data"
  return "$status"
}

case "$cmd" in
  run)
    build default
    exe=build/desktop/tavrin-cricket
    if [ -z "$dry" ] && [ ! -x "$exe" ]; then echo "run.sh: $exe was not built" >&2; exit 1; fi
    if [ -z "${DISPLAY:-}" ] && [ $# -eq 0 ]; then
      demo "$exe"
      exit $?
    fi
    go exec "$exe" "$@"
    ;;
  test)
    build default
    go ctest --preset default -j "$JOBS" "$@"
    # Arguments pick tests: then the fuzz targets are not what was asked for.
    if [ $# -eq 0 ]; then
      if command -v clang++ >/dev/null 2>&1; then
        build fuzz
        go bash fuzz/run.sh
      else
        echo "run.sh: no clang++ (scripts/bootstrap.sh installs it): the fuzz targets are skipped"
      fi
    fi
    ;;
  test-asan)
    build asan
    go ctest --preset asan -j "$JOBS" "$@"
    ;;
  bench)
    build default
    go exec build/bench/tc_bench "$@"
    ;;
  web)
    port="${1:-8080}"
    case "$port" in *[!0-9]*|'') echo "run.sh: web takes a port number, not '$port'" >&2; exit 2 ;; esac
    # The asset pack comes from the native build's generator.
    if [ -z "$dry" ]; then
      bash scripts/bootstrap.sh
      cmake --preset default >/dev/null
      cmake --build --preset default -j "$JOBS" --target assets
    fi
    go bash scripts/bootstrap-web.sh
    web_env="${TAVRIN_WEB_CACHE:-$HOME/.cache/tavrin-web}/env.sh"
    if [ -z "$dry" ]; then
      # shellcheck disable=SC1090
      . "$web_env"
      cmake --preset web >/dev/null
      cmake --build --preset web -j "$JOBS"
    fi
    echo "run.sh: the game is at http://127.0.0.1:$port/ (Ctrl-C stops the server)"
    go exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/page
    ;;
esac
