#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the C libraries the core uses in the browser (zlib, libpng, giflib,
# libimagequant, libsoxr) with emscripten from Debian 12's own source
# packages, into build-web/deps/ (lib/*.a and include/). Each library is kept
# between runs: it is built again only when its pinned version changes.
#   tools/build-web-libs.sh [BUILD_WEB_DIR]
# MIMECRAFT_WEB_CACHE names a folder outside the clone where the libraries
# built are kept too, under a name made from the pinned versions, so that a
# fresh clone on the same machine copies them instead of building them.
# The sources come through apt-get source; the deb-src entry it needs is made
# from the machine's own apt sources (the same addresses, with deb-src), so
# no other place is named here. JOBS sets the build parallelism.
set -euo pipefail
shopt -s inherit_errexit
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-web}
deps=$out/deps
src=$deps/src
stamps=$deps/stamps
mkdir -p "$deps/lib" "$deps/include" "$src" "$stamps"
deps=$(cd "$deps" && pwd)
src=$deps/src
stamps=$deps/stamps

# Source package and version, as Debian 12 ships them (with its updates).
libraries=(
  "zlib 1:1.2.13.dfsg-1"
  "libpng1.6 1.6.39-2+deb12u5"
  "giflib 5.2.1-2.5+deb12u1"
  "libimagequant 2.17.0-1"
  "libsoxr 0.1.3-4"
)

# Debian's emscripten runs its JavaScript tools with the machine's Node,
# which finds Debian's node-acorn only through NODE_PATH.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
jobs=${JOBS:-2}
cflags=(-O2 -fPIC)

current() { [[ -f "$stamps/$1" && "$(cat "$stamps/$1")" == "$2" ]]; }

needed=()
for entry in "${libraries[@]}"; do
  read -r name version <<<"$entry"
  current "$name" "$version" || needed+=("$entry")
done
((${#needed[@]} == 0)) && exit 0

# The libraries of these very versions, built before by another clone.
kept=
if [[ -n "${MIMECRAFT_WEB_CACHE:-}" ]]; then
  kept=$MIMECRAFT_WEB_CACHE/libs-$(printf '%s\n' "${libraries[@]}" | sha256sum | cut -c1-16)
  if [[ -f "$kept/complete" ]]; then
    echo "build-web-libs.sh: the libraries from $kept" >&2
    cp -R "$kept/lib" "$kept/include" "$kept/stamps" "$deps/"
    exit 0
  fi
fi

command -v emcc >/dev/null || { echo "build-web-libs.sh: no emcc (run tools/deps-web.sh)" >&2; exit 1; }

# A deb-src twin of every deb entry of the machine's apt sources, in one file
# of our own, added once.
ensure_source_entries() {
  local list=/etc/apt/sources.list.d/mimecraft-web-src
  # shellcheck disable=SC2016 # apt's own placeholder, not a shell expansion
  if apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx Sources; then
    return 0
  fi
  if [[ "$(id -u)" -ne 0 ]]; then
    echo "build-web-libs.sh: apt has no source entries; run this once as root to add them" >&2
    exit 1
  fi
  local f
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f "$f" && "$f" != "$list.sources" ]] || continue
      # deb822 stanzas: the ones that carry deb get deb-src alone.
      awk 'BEGIN { RS = ""; ORS = "\n\n" }
           /(^|\n)Types:([^\n]*[ \t])?deb([ \t\n]|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
    done
  } >"$list.sources.new"
  {
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [[ -f "$f" ]] || continue
      sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
    done
  } >"$list.list.new"
  local made=0
  for f in "$list.sources" "$list.list"; do
    if [[ -s "$f.new" ]]; then mv "$f.new" "$f"; made=1; else rm -f "$f.new"; fi
  done
  ((made)) || { echo "build-web-libs.sh: no deb entries to derive source entries from" >&2; exit 1; }
  apt-get update -qq
}

fetch() { # name version -> prints the unpacked folder
  local name=$1 version=$2 upstream dir
  upstream=${version#*:}
  upstream=${upstream%-*}
  dir=$src/$name-$upstream
  if [[ ! -f "$src/$name.version" || "$(cat "$src/$name.version")" != "$version" || ! -d "$dir" ]]; then
    rm -rf "$dir"
    (cd "$src" && apt-get source -qq "$name=$version" >&2)
    echo "$version" >"$src/$name.version"
  fi
  echo "$dir"
}

compile_into() { # library-name folder sources... (compiled with emcc, archived with emar)
  local lib=$1 dir=$2 objs=() s o
  shift 2
  local obj=$dir/web-objs
  mkdir -p "$obj"
  for s in "$@"; do
    o=$obj/$(basename "${s%.c}").o
    emcc "${cflags[@]}" "${extra[@]}" -c "$dir/$s" -o "$o"
    objs+=("$o")
  done
  rm -f "$deps/lib/$lib"
  emar rcs "$deps/lib/$lib" "${objs[@]}"
}

build_zlib() {
  local dir=$1 extra=(-DHAVE_UNISTD_H -DHAVE_STDARG_H)
  compile_into libz.a "$dir" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c \
    gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  cp "$dir/zlib.h" "$dir/zconf.h" "$deps/include/"
}

build_libpng1.6() {
  local dir=$1 extra=(-I"$deps/include" -DPNG_ARM_NEON_OPT=0)
  cp "$dir/scripts/pnglibconf.h.prebuilt" "$dir/pnglibconf.h"
  compile_into libpng.a "$dir" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c \
    pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
  cp "$dir/png.h" "$dir/pngconf.h" "$dir/pnglibconf.h" "$deps/include/"
}

build_giflib() {
  local dir=$1 extra=()
  compile_into libgif.a "$dir" dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_hash.c \
    openbsd-reallocarray.c
  cp "$dir/gif_lib.h" "$deps/include/"
}

build_libimagequant() {
  local dir=$1 extra=(-DNDEBUG -std=c99) base=$1
  [[ -f "$dir/lib/libimagequant.c" ]] && base=$dir/lib
  extra+=(-I"$base")
  compile_into libimagequant.a "$base" libimagequant.c blur.c mediancut.c mempool.c nearest.c \
    pam.c kmeans.c
  cp "$base/libimagequant.h" "$deps/include/"
}

build_libsoxr() {
  local dir=$1 b=$1/web-build
  rm -rf "$b"
  emcmake cmake -S "$dir" -B "$b" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DWITH_OPENMP=OFF -DWITH_LSR_BINDINGS=OFF \
    -DWITH_CR32S=OFF -DWITH_CR64S=OFF -DWITH_VR32=OFF -DCMAKE_INSTALL_PREFIX="$deps" >&2
  emmake make -C "$b" -j "$jobs" >&2
  cp "$b/src/libsoxr.a" "$deps/lib/"
  cp "$dir/src/soxr.h" "$deps/include/"
}

ensure_source_entries
for entry in "${needed[@]}"; do
  read -r name version <<<"$entry"
  echo "build-web-libs.sh: $name $version" >&2
  dir=$(fetch "$name" "$version")
  "build_$name" "$dir"
  echo "$version" >"$stamps/$name"
done
if [[ -n "$kept" ]]; then
  rm -rf "$kept.new"
  mkdir -p "$kept.new"
  cp -R "$deps/lib" "$deps/include" "$deps/stamps" "$kept.new/"
  touch "$kept.new/complete"
  rm -rf "$kept"
  mv "$kept.new" "$kept"
fi
