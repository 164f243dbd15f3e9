#!/usr/bin/env bash
# readme_commands.sh README OUTDIR: runs every command line inside the README's ``` blocks
# from the project folder and fails when one does not work.
#
# Short forms (each still goes through run.sh's argument handling, set-up and build):
#   ./run.sh test ...       ctest lists the tests (-N) instead of running them (no recursion)
#   ./run.sh test-asan ...  a dry run: the sanitizer build takes too long inside a test
#   ./run.sh bench ...      the benchmarks are listed, not timed
#   ./run.sh web ...        a dry run: it installs the browser's tool chain and serves until stopped
#   ... ctest ...           -N as above
#   the game                a few frames (--frames), or two balls of a bot match (--balls),
#                           with its data directory and files under OUTDIR
#   ./run.sh alone          the headless demo without a display, one over long
# A command line that fits none of these fails the test: give it a short form here.
set -uo pipefail
readme="$1"
out="$2"
root="$(cd "$(dirname "$readme")" && pwd)"
rm -rf "$out"
mkdir -p "$out"
cd "$root"

mapfile -t lines < <(awk '/^```/ { inside = !inside; next } inside' "$readme")

failures=0
n=0
for raw in "${lines[@]}"; do
  line="${raw%%#*}"                     # the comment
  line="$(echo "$line" | sed -e 's/[[:space:]]*$//' -e 's/^[[:space:]]*//')"
  [ -z "$line" ] && continue
  n=$((n + 1))
  data="$out/data$n"
  cmd="$line"
  envs=(env -u DISPLAY)
  expect=""
  case "$line" in
    *"./run.sh test-asan"*)
      envs+=(RUN_SH_DRY_RUN=1); expect="ctest --preset asan" ;;
    *"./run.sh test"*)
      cmd="$line -N"; expect="Total Tests:" ;;
    *"./run.sh bench"*)
      cmd="$line --benchmark_list_tests=true" ;;
    *"./run.sh web"*)
      envs+=(RUN_SH_DRY_RUN=1); expect="http.server" ;;
    *ctest*)
      cmd="$line -N"; expect="Total Tests:" ;;
    *"--help"*)
      expect="usage:" ;;
    *"--autoplay"*)
      cmd="${line//\/tmp\//$out/} --balls 2 --data-dir $data"; expect="autoplay" ;;
    *"./run.sh --"* | *"tavrin-cricket --"*)
      cmd="$line --frames 30 --data-dir $data"; expect="frames" ;;
    "./run.sh")
      envs+=(TAVRIN_DEMO_DIR="$out/demo" TAVRIN_DEMO_OPTIONS="--overs 1"); expect="screenshots in" ;;
    *)
      echo "readme_commands: no short form for the README command: $line" >&2
      failures=$((failures + 1))
      continue ;;
  esac
  # xvfb-run keeps DISPLAY for the game it starts.
  [[ "$line" == xvfb-run* ]] && envs=(env)
  log="$out/command$n.log"
  echo "readme_commands: $cmd"
  "${envs[@]}" bash -c "$cmd" >"$log" 2>&1
  status=$?
  if [ $status -ne 0 ]; then
    echo "readme_commands: FAILED with status $status: $line" >&2
    tail -n 20 "$log" >&2
    failures=$((failures + 1))
  elif [ -n "$expect" ] && ! grep -qF -- "$expect" "$log"; then
    echo "readme_commands: FAILED: \"$expect\" not in the output of: $line" >&2
    tail -n 20 "$log" >&2
    failures=$((failures + 1))
  fi
done

if [ $n -eq 0 ]; then
  echo "readme_commands: no command lines found in $readme" >&2
  exit 1
fi
echo "readme_commands: $n command lines, $failures failed"
[ $failures -eq 0 ]
