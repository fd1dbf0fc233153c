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

installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" == "install ok installed" ]]
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
# Node itself may come from elsewhere than Debian; npm is only wanted when
# there is no npm at all.
if command -v npm >/dev/null 2>&1; then
  missing=("${missing[@]/npm/}")
fi
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sed '/^$/d')
((${#missing[@]} == 0)) && exit 0

if [[ "$(id -u)" -ne 0 ]]; then
  echo "The browser page needs these packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
