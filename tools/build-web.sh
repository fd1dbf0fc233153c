#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the browser page into build-web/page: the C libraries first (kept
# between runs, tools/build-web-libs.sh), then the core and its binding layer
# with emscripten, and the page's files beside them.
#   tools/build-web.sh          build
#   tools/build-web.sh serve    build, then serve the page on 127.0.0.1:8000
#                               (PORT picks another port)
# JOBS sets the build parallelism.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=$root/build-web

tools/deps-web.sh
# Debian's emscripten runs its JavaScript tools with the machine's Node,
# which finds Debian's node-acorn only through NODE_PATH.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
tools/build-web-libs.sh "$out"
# The page's test drives Chromium with playwright-core, pinned in
# web/package-lock.json (installed again when the lock file changes).
if [[ ! -f web/node_modules/.package-lock.json || web/package-lock.json -nt web/node_modules/.package-lock.json ]]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error >&2)
fi

deps=$out/deps
emcmake cmake -S . -B "$out/core" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIMECRAFT_WEB=ON \
  -DMIMECRAFT_HARDEN=OFF -DMIMECRAFT_WERROR=ON "-DGIF_INCLUDE_DIR=$deps/include" "-DGIF_LIBRARY=$deps/lib/libgif.a" \
  "-DMIMECRAFT_WEB_DEPS=$deps" \
  >/dev/null
cmake --build "$out/core" -j "${JOBS:-2}"
page=$out/core/web

if [[ "${1:-}" == serve ]]; then
  echo "The page: http://127.0.0.1:${PORT:-8000}/" >&2
  exec python3 -m http.server --bind 127.0.0.1 --directory "$page" "${PORT:-8000}"
fi
echo "The page is in $page (tools/build-web.sh serve serves it)." >&2
