#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Mimecraft (Release, in build/) and starts it. Arguments go to the
# program (a gesture file to open, for instance).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only the program and what it is made of; the tests and benchmarks are built
# by tools/test.sh.
cmake --build build -j "${JOBS:-$(nproc)}" --target mimecraft

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "run.sh: no display found (DISPLAY/WAYLAND_DISPLAY); run it under a desktop or xvfb-run." >&2
fi
exec build/app/mimecraft "$@"
