#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Mimecraft with its tests (build-test/, RelWithDebInfo) and runs every
# test with ctest, beside a private PulseAudio for the sound tests.
#   tools/test.sh [CMAKE_OPTIONS...]
# MIMECRAFT_BUILD_DIR picks another build folder; JOBS the build parallelism;
# extra arguments go to cmake's configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

tools/deps.sh
build=${MIMECRAFT_BUILD_DIR:-build-test}
# The browser page is built too (tools/build-web.sh) and tested in Chromium
# beside the command-line tool; MIMECRAFT_WEB=0 leaves it and its test out.
web_page=()
if [[ "${MIMECRAFT_WEB:-1}" == 1 ]]; then
  JOBS=${JOBS:-$(nproc)} tools/build-web.sh
  web_page=(-DMIMECRAFT_WEB_PAGE="$root/build-web/core/web")
else
  web_page=(-DMIMECRAFT_WEB_PAGE=)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${web_page[@]}" "$@" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/mimecraft-test.XXXXXX")
audio="$scratch/audio"
runtime="$scratch/runtime"
mkdir -p "$audio" "$runtime"
chmod 700 "$runtime"
cleanup() {
  tools/test-audio.sh stop "$audio" || true
  rm -rf "$scratch"
}
trap cleanup EXIT

unset PULSE_SERVER
eval "$(tools/test-audio.sh start "$audio")"
if [[ -n "${PULSE_SERVER:-}" ]]; then
  echo "test.sh: private PulseAudio at $PULSE_SERVER" >&2
else
  echo "test.sh: no PulseAudio; the sound tests will skip" >&2
fi

status=0
XDG_RUNTIME_DIR="$runtime" ctest --test-dir "$build" --output-on-failure || status=$?
exit "$status"
