# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the page's service worker with a cache name made from a digest of
# the files it keeps, so that each build that changes one has its own cache.
#   cmake -DPAGE=FOLDER -DTEMPLATE=service-worker.js.in -P cache-name.cmake
set(digests "")
foreach(name index.html style.css main.js worker.js mimecraft-core.js mimecraft-core.wasm
    manifest.webmanifest icon.svg)
  file(SHA256 ${PAGE}/${name} digest)
  string(APPEND digests "${digest}")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING "${all}" 0 16 MIMECRAFT_WEB_CACHE)
configure_file(${TEMPLATE} ${PAGE}/service-worker.js @ONLY)
