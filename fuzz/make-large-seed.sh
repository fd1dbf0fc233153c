#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the largest gesture the build can make (a 140-character tag line, a
# 65535-byte button, a 65001-byte animation and a 65001-byte sound: 195738
# bytes) as DIR/largest.vpa, the same bytes every time, so that the fuzzers
# start from a real-sized file. Too large to keep in git; .ci/run makes it.
#   fuzz/make-large-seed.sh DIR
set -euo pipefail
dir=${1:?usage: make-large-seed.sh DIR}
mkdir -p "$dir"

zeros() { head -c "$1" /dev/zero; }
byte() { printf "\\x$(printf %02x "$1")"; }
be16() { byte $(( ($1 >> 8) & 255 )); byte $(( $1 & 255 )); }
le32() { byte $(( $1 & 255 )); byte $(( ($1 >> 8) & 255 )); byte $(( ($1 >> 16) & 255 )); byte $(( ($1 >> 24) & 255 )); }
# N bytes of a repeating pattern (every byte value in turn).
pattern() { for _ in $(seq 0 $(( $1 / 256 ))); do printf '%b' "$(printf '\\x%02x' $(seq 0 255))"; done | head -c "$1"; }

tag=$(printf 'x%.0s' $(seq 140))
{
  printf 'VPAG0100'; byte 140; printf '%s' "$tag"; zeros 3
  byte 13; zeros 1                                  # loop, transparent, sound
  byte 32; byte 255; byte 0; byte 128; byte 1; byte 2
  zeros 31
  be16 65535; printf 'GIF89a'; byte 20; byte 0; byte 20; byte 0; pattern $(( 65535 - 10 )); zeros 2
  be16 65001; printf 'GIF89a'; byte 64; byte 1; byte 20; byte 0; pattern $(( 65001 - 10 )); zeros 2
  be16 $(( 65001 & 65535 )); printf 'RIFF'; le32 $(( 65001 - 8 )); printf 'WAVE'; pattern $(( 65001 - 12 ))
} > "$dir/largest.vpa"
