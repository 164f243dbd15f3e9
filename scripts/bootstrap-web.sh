#!/usr/bin/env bash
# Sets up what the browser build needs, all from Debian: emscripten and chromium from its
# packages, and the engine's libraries (SDL2 and its image, font and mixer parts, SQLite,
# pugixml, FreeType) built for WebAssembly from Debian's source packages.
#
# Idempotent: a second run finds everything in place and only checks it. Nothing here is
# needed by scripts/bootstrap.sh or the native build and tests.
#
# Everything it builds lands in the cache folder ($TAVRIN_WEB_CACHE, default
# ~/.cache/tavrin-web):
#   src/        the unpacked source packages
#   build/      one build folder per library
#   prefix/     the installed static libraries (.a) and their headers
#   emscripten/ a writable copy of emscripten's cache and a config pointing at it
#   env.sh      the environment the web build runs emcc with (sourced by ./run.sh web)
set -euo pipefail

CACHE="${TAVRIN_WEB_CACHE:-$HOME/.cache/tavrin-web}"
SRC="$CACHE/src"
BUILD="$CACHE/build"
PREFIX="$CACHE/prefix"
EMDIR="$CACHE/emscripten"
JOBS="${JOBS:-4}"

say() { echo "bootstrap-web: $*"; }

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  SUDO=(false)
fi

# --- Debian packages ---------------------------------------------------------------------------
PACKAGES=(
  # the compiler and the browser the page is tested in
  emscripten chromium
  # apt-get source unpacks with dpkg-source; SQLite's amalgamation is generated with tcl
  dpkg-dev tcl
  # the build itself
  cmake ninja-build python3
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
apt_update() {
  [ "$updated" -eq 1 ] && return 0
  "${SUDO[@]}" apt-get update -qq
  updated=1
}
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt_update
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- source packages ---------------------------------------------------------------------------
# Each entry: source package, folder glob it unpacks to.
SOURCES=(
  "libsdl2:libsdl2-2*"
  "libsdl2-image:libsdl2-image-*"
  "libsdl2-ttf:libsdl2-ttf-*"
  "libsdl2-mixer:libsdl2-mixer-*"
  "sqlite3:sqlite3-*"
  "pugixml:pugixml-*"
  "freetype:freetype-*"
)
mkdir -p "$SRC" "$BUILD" "$PREFIX/lib" "$PREFIX/include"

# Unpacked folder of a source package ("" when not there yet).
src_dir() {
  local glob="$1" d
  for d in "$SRC"/$glob; do
    [ -d "$d" ] && { echo "$d"; return 0; }
  done
  echo ""
}

need_sources=()
for entry in "${SOURCES[@]}"; do
  [ -n "$(src_dir "${entry#*:}")" ] || need_sources+=("${entry%%:*}")
done
if [ ${#need_sources[@]} -gt 0 ]; then
  # A deb-src entry for the archive already configured, written once beside it.
  if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    list=/etc/apt/sources.list.d/tavrin-web-src.sources
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      say "adding source entries for the configured archive ($list)"
      sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${SUDO[@]}" tee "$list" >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
      list=/etc/apt/sources.list.d/tavrin-web-src.list
      say "adding source entries for the configured archive ($list)"
      sed -nE 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list | "${SUDO[@]}" tee "$list" >/dev/null
    else
      say "no apt sources found to add a deb-src entry for" >&2
      exit 1
    fi
    updated=0
  fi
  apt_update
  say "fetching source packages ${need_sources[*]}"
  (cd "$SRC" && apt-get source -qq "${need_sources[@]}")
fi

# --- emscripten with a writable cache --------------------------------------------------------------
# Debian's cache is frozen read-only; the libraries emcc builds on first use need a copy.
SYS_EM_CONFIG=/usr/share/emscripten/.emscripten
SYS_EM_CACHE=/usr/share/emscripten/cache
if [ ! -f "$EMDIR/cache/sysroot_install.stamp" ]; then
  say "copying emscripten's cache to $EMDIR/cache"
  rm -rf "$EMDIR/cache.partial"
  mkdir -p "$EMDIR"
  cp -a "$SYS_EM_CACHE" "$EMDIR/cache.partial"
  chmod -R u+w "$EMDIR/cache.partial"
  mv "$EMDIR/cache.partial" "$EMDIR/cache"
fi
sed -E -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' "$SYS_EM_CONFIG" >"$EMDIR/config.new"
printf "\nCACHE = '%s'\n" "$EMDIR/cache" >>"$EMDIR/config.new"
mv "$EMDIR/config.new" "$EMDIR/config"

NODE_MODULES=/usr/share/nodejs
cat >"$CACHE/env.sh.new" <<EOF
# Written by scripts/bootstrap-web.sh: the environment emcc runs with.
export EM_CONFIG='$EMDIR/config'
export EM_CACHE='$EMDIR/cache'
export NODE_PATH='$NODE_MODULES'
export TAVRIN_WEB_PREFIX='$PREFIX'
EOF
mv "$CACHE/env.sh.new" "$CACHE/env.sh"
# shellcheck disable=SC1091
. "$CACHE/env.sh"

# --- the libraries ----------------------------------------------------------------------------------
# cmake_lib NAME SOURCE_DIR ARGS...: configures, builds and installs one library into the prefix,
# unless its stamp says this exact configuration is installed already.
cmake_lib() {
  local name="$1" dir="$2"
  shift 2
  local stamp="$PREFIX/.$name.stamp" want
  want="$(basename "$dir") $*"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then return 0; fi
  say "building $name for WebAssembly"
  rm -rf "$BUILD/$name"
  emcmake cmake -S "$dir" -B "$BUILD/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$BUILD/$name.log" 2>&1 ||
    { tail -30 "$BUILD/$name.log" >&2; exit 1; }
  cmake --build "$BUILD/$name" -j "$JOBS" >>"$BUILD/$name.log" 2>&1 ||
    { tail -30 "$BUILD/$name.log" >&2; exit 1; }
  cmake --install "$BUILD/$name" >>"$BUILD/$name.log" 2>&1 ||
    { tail -30 "$BUILD/$name.log" >&2; exit 1; }
  echo "$want" >"$stamp"
}

cmake_lib sdl2 "$(src_dir 'libsdl2-2*')" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF

cmake_lib freetype "$(src_dir 'freetype-*')" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON

cmake_lib sdl2-image "$(src_dir 'libsdl2-image-*')" \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_QOI=OFF

cmake_lib sdl2-ttf "$(src_dir 'libsdl2-ttf-*')" \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"

cmake_lib sdl2-mixer "$(src_dir 'libsdl2-mixer-*')" \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_OGG=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_CMD=OFF

cmake_lib pugixml "$(src_dir 'pugixml-*')" -DPUGIXML_BUILD_TESTS=OFF

# SQLite: the amalgamation is generated on the host from the full source tree, then compiled
# once with emcc. Single-threaded, and without the write-ahead log, whose shared-memory index
# the browser's file system cannot map: the store falls back to the rollback journal.
SQLITE_DIR="$(src_dir 'sqlite3-*')"
SQLITE_FLAGS="-O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL"
sqlite_stamp="$PREFIX/.sqlite3.stamp"
if [ ! -f "$sqlite_stamp" ] || [ "$(cat "$sqlite_stamp")" != "$(basename "$SQLITE_DIR") $SQLITE_FLAGS" ]; then
  say "generating sqlite3.c and building it for WebAssembly"
  mkdir -p "$BUILD/sqlite3"
  (
    cd "$BUILD/sqlite3"
    [ -f Makefile ] || "$SQLITE_DIR/configure" --disable-tcl-ext >configure.log 2>&1 ||
      { tail -30 configure.log >&2; exit 1; }
    make sqlite3.c >make.log 2>&1 || { tail -30 make.log >&2; exit 1; }
    # shellcheck disable=SC2086
    emcc $SQLITE_FLAGS -c sqlite3.c -o sqlite3.o
    rm -f libsqlite3.a
    emar rcs libsqlite3.a sqlite3.o
  )
  cp "$BUILD/sqlite3/libsqlite3.a" "$PREFIX/lib/"
  cp "$BUILD/sqlite3/sqlite3.h" "$PREFIX/include/"
  echo "$(basename "$SQLITE_DIR") $SQLITE_FLAGS" >"$sqlite_stamp"
fi

# nlohmann-json is headers only: the native package's copy serves the web build too.
if [ ! -d "$PREFIX/include/nlohmann" ] && [ -d /usr/include/nlohmann ]; then
  cp -r /usr/include/nlohmann "$PREFIX/include/"
fi

for lib in libSDL2.a libSDL2_image.a libSDL2_ttf.a libSDL2_mixer.a libsqlite3.a libpugixml.a libfreetype.a; do
  [ -f "$PREFIX/lib/$lib" ] || { say "$lib is missing from $PREFIX/lib" >&2; exit 1; }
done
say "ready ($CACHE)"
