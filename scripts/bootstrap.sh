#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Idempotent: a machine that has everything installs nothing. Works as root or through sudo.
set -euo pipefail

PACKAGES=(
  # compiler and build
  build-essential g++ cmake ninja-build pkg-config git
  # the engine: SDL window, pictures, TrueType text, sound; the store; sprite sheets
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev sqlite3 libpugixml-dev
  # the runner's JSON files (report, configuration, records)
  nlohmann-json3-dev
  # the asset generator: cairo drawing, its FreeType fonts, PNG and JPEG output, MP3 encoding;
  # DejaVu is the face it draws text with and the engine's fallback font
  libcairo2-dev libfreetype-dev libpng-dev libjpeg-dev lame fonts-dejavu-core
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the fuzz targets: clang and its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  # a virtual display for the window checks (xvfb-run) and its input tool
  xvfb xauth xdotool
  # the JNI library and the test inside a real JVM (javac, libjvm)
  default-jdk-headless
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "bootstrap: all ${#PACKAGES[@]} packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "bootstrap: missing packages (${missing[*]}) and neither root nor sudo" >&2
  exit 1
fi

echo "bootstrap: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "bootstrap: done"
