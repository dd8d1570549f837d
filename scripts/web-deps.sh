#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SDL2_image with PNG and SVG, SDL2_ttf with
# FreeType, SDL2_mixer with WAV, Box2D, SQLite) for WebAssembly with Debian's emscripten, from
# Debian's own source packages (`apt-get source`), into a cache outside the checkout:
#
#   ${TARNWICK_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnwick-web-deps}/<key>/
#
# The key is made of the source packages' versions, the compiler's version and this script, so a
# fresh clone reuses a cache another clone built, and a new source version or recipe builds anew.
# Quick when the cache is there. The last line on standard output is the folder the libraries
# are in (include/, lib/, lib/cmake/); everything else goes to standard error. Each library's
# build time is kept in <key>/build-times.txt.
#
#   scripts/web-deps.sh            build what is missing, print the folder
#   scripts/web-deps.sh --key      print the key only (nothing is built)
#
# JOBS sets the parallel compile jobs (default: the processor count, at most 6).
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
CACHE_ROOT="${TARNWICK_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/tarnwick-web-deps}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
[ "$JOBS" -gt 6 ] && JOBS=6

# emscripten's own JavaScript tools need Debian's node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# Source package -> the folder name it unpacks to is read from its .dsc.
SOURCES=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d sqlite3)

# Every object of the build shares memory with the worker threads, so every library is compiled
# with -pthread too (the linker refuses to mix).
CFLAGS_WEB="-O2 -pthread"

say() { echo "web-deps: $*" >&2; }
die() { say "$*"; exit 1; }

command -v emcc >/dev/null || die "emcc is missing: run scripts/setup.sh (Debian's emscripten package)"
command -v emcmake >/dev/null || die "emcmake is missing: run scripts/setup.sh"

# What `apt-get source` would fetch, without fetching: one "<package> <version>" line each.
source_versions() {
    local pkg line dsc
    for pkg in "${SOURCES[@]}"; do
        line="$(apt-get source --print-uris -qq "$pkg" 2>/dev/null | grep -m1 "\.dsc'" || true)"
        [ -n "$line" ] || die "no Debian source for '$pkg': run scripts/setup.sh (it enables the source lists) and apt-get update"
        dsc="$(echo "$line" | awk '{print $2}')"
        echo "$pkg ${dsc%.dsc}"
    done
}

VERSIONS="$(source_versions)"
EMCC_VERSION="$(emcc --version 2>/dev/null | head -n1)"
PATCHES="$HERE/web-deps-patches"
# (The script's comments are not part of the recipe.)
KEY="$( { echo "$VERSIONS"; echo "$EMCC_VERSION"; echo "$CFLAGS_WEB"; grep -v '^ *#' "${BASH_SOURCE[0]}";
          cat "$PATCHES"/*.patch; } |
        sha256sum | cut -c1-16)"
if [ "${1:-}" = "--key" ]; then
    echo "$KEY"
    exit 0
fi

DEST="$CACHE_ROOT/$KEY"
if [ -f "$DEST/complete" ]; then
    echo "$DEST"
    exit 0
fi

mkdir -p "$CACHE_ROOT"
# One build at a time per key: a second caller waits, then finds the cache complete.
exec 9>"$CACHE_ROOT/$KEY.lock"
flock 9
if [ -f "$DEST/complete" ]; then
    echo "$DEST"
    exit 0
fi

WORK="$CACHE_ROOT/$KEY.work"
rm -rf "$WORK" "$DEST"
# Installed straight into its final folder (CMake's and pkg-config's files name it); only the
# file "complete", written last, makes it count.
PREFIX="$DEST"
mkdir -p "$WORK/src" "$WORK/build" "$PREFIX"
TIMES="$WORK/build-times.txt"
{
    echo "# seconds per library, $JOBS jobs, $(nproc) processors, $(date -u +%Y-%m-%dT%H:%M:%SZ)"
    echo "$VERSIONS" | sed 's/^/# /'
    echo "# $EMCC_VERSION"
} >"$TIMES"
say "building the WebAssembly libraries into $DEST ($JOBS jobs)"

started=$SECONDS
fetch_started=$SECONDS
( cd "$WORK/src" && apt-get source -qq "${SOURCES[@]}" >"$WORK/apt-source.log" 2>&1 ) ||
    { cat "$WORK/apt-source.log" >&2; die "apt-get source failed"; }
echo "fetch-and-unpack $((SECONDS - fetch_started))" >>"$TIMES"

# The unpacked folder of a source package (its name and upstream version, as dpkg-source makes it).
src_dir() {
    local pkg="$1" full upstream
    full="$(echo "$VERSIONS" | awk -v p="$pkg" '$1 == p {print $2}')"  # e.g. libsdl2_2.26.5+dfsg-1
    upstream="${full#*_}"
    upstream="${upstream#*:}"
    upstream="${upstream%-*}"
    echo "$WORK/src/$pkg-$upstream"
}

# Our own changes, each named after the source package it applies to: <package>--<what>.patch.
for patch in "$PATCHES"/*.patch; do
    name="$(basename "$patch")"
    patch -d "$(src_dir "${name%%--*}")" -p1 -s <"$patch" || die "$name does not apply"
done

# A CMake project configured for emscripten, built and installed into the prefix.
cmake_build() {
    local name="$1" dir="$2"
    shift 2
    local t0=$SECONDS
    say "$name"
    emcmake cmake -S "$dir" -B "$WORK/build/$name" -G "Unix Makefiles" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_C_FLAGS="$CFLAGS_WEB" -DCMAKE_CXX_FLAGS="$CFLAGS_WEB" \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$WORK/build/$name.configure.log" 2>&1 ||
        { tail -n 40 "$WORK/build/$name.configure.log" >&2; die "$name: configure failed"; }
    cmake --build "$WORK/build/$name" -j"$JOBS" >"$WORK/build/$name.build.log" 2>&1 ||
        { tail -n 40 "$WORK/build/$name.build.log" >&2; die "$name: build failed"; }
    cmake --install "$WORK/build/$name" >"$WORK/build/$name.install.log" 2>&1 ||
        { tail -n 40 "$WORK/build/$name.install.log" >&2; die "$name: install failed"; }
    echo "$name $((SECONDS - t0))" >>"$TIMES"
}

cmake_build sdl2 "$(src_dir libsdl2)" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_PTHREADS=ON -DSDL_THREADS=ON \
    -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF

cmake_build freetype "$(src_dir freetype)" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

cmake_build box2d "$(src_dir box2d)" \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# SDL2_image decodes PNG with its own stb_image and writes PNG with its own miniz, and draws SVG
# with nanosvg: no outside image library.
cmake_build sdl2_image "$(src_dir libsdl2-image)" \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_BMP=ON \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"

cmake_build sdl2_ttf "$(src_dir libsdl2-ttf)" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"

# The game's sounds and music are WAV files: every other format is left out.
cmake_build sdl2_mixer "$(src_dir libsdl2-mixer)" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS="" -DSDL2MIXER_WAVE=ON \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"

# SQLite: Debian's source is the full tree; its one-file form is generated with the host's
# compiler and tclsh, then compiled for WebAssembly. The save keeps the desktop's write-ahead log
# (a desktop save opens in the browser and back); exclusive locking keeps the log's index in the
# heap, without the shared memory map a browser's file system lacks (one tab, one writer). No
# extension loading (no dlopen).
sqlite_started=$SECONDS
say "sqlite"
SQLITE_SRC="$(src_dir sqlite3)"
mkdir -p "$WORK/build/sqlite"
(
    cd "$WORK/build/sqlite"
    "$SQLITE_SRC/configure" --disable-tcl >configure.log 2>&1
    make -j"$JOBS" sqlite3.c >amalgamation.log 2>&1
    emcc $CFLAGS_WEB -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_THREADSAFE=1 \
        -c sqlite3.c -o sqlite3.o
    emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o
    cp sqlite3.h sqlite3ext.h "$PREFIX/include/"
) || die "sqlite: build failed (logs in $WORK/build/sqlite)"
echo "sqlite $((SECONDS - sqlite_started))" >>"$TIMES"

echo "total $((SECONDS - started))" >>"$TIMES"
cp "$TIMES" "$DEST/build-times.txt"
touch "$DEST/complete"
rm -rf "$WORK"
say "done in $((SECONDS - started)) s: $DEST"
sed 's/^/web-deps:   /' "$DEST/build-times.txt" >&2
echo "$DEST"
