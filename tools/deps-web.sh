#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and testing the browser page needs beside the
# desktop program's packages: emscripten (with node-acorn, which Debian's
# emscripten loads through Node), Chromium for the page's tests, and
# dpkg-dev for fetching the libraries' Debian sources. Quiet when everything
# is there; safe to run again. As root it installs them; otherwise it prints
# the one command to run and fails. tools/deps.sh stays the desktop's list, so
# the desktop test run pays nothing for the page.
set -euo pipefail

packages=(emscripten node-acorn chromium dpkg-dev cmake make npm)

# Node itself may come from elsewhere than Debian; npm is only wanted when
# there is no npm at all.
missing_packages() {
  local p
  for p in "${packages[@]}"; do
    [[ $p == npm ]] && command -v npm >/dev/null 2>&1 && continue
    installed "$p" || echo "$p"
  done
}

# shellcheck source=tools/apt-packages.sh
source "$(dirname "$0")/apt-packages.sh"
install_missing_packages "The browser page"
