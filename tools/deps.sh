#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian/Ubuntu packages that building and testing Mimecraft
# need, when any of them is missing. Quiet when everything is there; safe to
# run again. As root it installs them; otherwise it prints the one command to
# run and fails.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev libgl-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libfluidsynth-dev timgm6mb-soundfont
  libgif-dev libpng-dev libpulse-dev
  libsndfile1-dev libsoxr-dev libimagequant-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev libwebp-dev
  pulseaudio pulseaudio-utils
  xvfb xauth fonts-dejavu-core fonts-liberation
  openbox x11-utils xdotool
  imagemagick sox ffmpeg webp
  clang clang-format libbenchmark-dev
  desktop-file-utils appstream libxml2-utils man-db dpkg-dev file
  lintian devscripts
  xdg-utils libfile-mimeinfo-perl
  zsh fish
)

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "deps.sh: no dpkg here; install the equivalents of: ${packages[*]}" >&2
  exit 0
fi

# clang's sanitizer and fuzzer runtimes come in their own package on recent
# releases (libclang-rt-N-dev, N the default clang's version).
clang_runtime_package() {
  local version
  version=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n1)
  if [[ -n "$version" ]] && apt-cache show "libclang-rt-$version-dev" >/dev/null 2>&1; then
    echo "libclang-rt-$version-dev"
  fi
}

missing_packages() {
  local p runtime
  runtime=$(clang_runtime_package)
  for p in "${packages[@]}" ${runtime:+"$runtime"}; do
    installed "$p" || echo "$p"
  done
}

# shellcheck source=tools/apt-packages.sh
source "$(dirname "$0")/apt-packages.sh"
install_missing_packages "Mimecraft"
