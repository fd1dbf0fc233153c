#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory (maximum resident set) of every mimecraft-cli command: on the
# largest gesture a build can make, on a 2 GB sparse file given where a
# gesture or a media file is expected, and on picture bombs (GIFs of a few
# kilobytes that declare millions of pixels) and the largest pictures each
# command takes. A figure far above the "--version" floor means a file was
# read whole or a picture held more than once; the bound is 64 MiB for every
# command and 32 MiB for the thumbnailer.
#   bench/peak_memory.sh [PATH-TO-mimecraft-cli [PATH-TO-mimecraft_write_bombs]]
#   (defaults: build-test/cli/mimecraft-cli, build-test/tests/support/mimecraft_write_bombs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build-test/cli/mimecraft-cli}")
[[ -x "$cli" ]] || { echo "no mimecraft-cli at $cli (build it first)" >&2; exit 1; }
bombs=$(realpath "${2:-$root/build-test/tests/support/mimecraft_write_bombs}")
[[ -x "$bombs" ]] || { echo "no mimecraft_write_bombs at $bombs (build the tests first)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/mimecraft-peak.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The largest gesture and its three pieces as inputs for build.
"$root/fuzz/make-large-seed.sh" . >/dev/null
mkdir pieces
"$cli" extract largest.vpa -C pieces >/dev/null
# A 2 GB sparse file with the gesture magic, and one with a GIF header.
printf 'VPAG0100' > huge.vpa && truncate -s 2G huge.vpa
printf 'GIF89a\x14\x00\x14\x00' > huge.gif && truncate -s 2G huge.gif

# The bombs and the largest pictures (tests/support/gif_bombs.h), and a
# minute of CD sound when sox is there.
"$bombs" .
if command -v sox >/dev/null; then
  sox -n -r 44100 -c 2 -b 16 minute.wav synth 60 sine 440
fi

build=(build out.vpa --force --tag "$(printf 'x%.0s' $(seq 140))" --width 32
       --button pieces/button.gif --animation pieces/animation.gif --sound pieces/sound.wav)

measure() {
  local label=$1; shift
  local status=0
  /usr/bin/time -o peak.txt -f '%M' "$cli" "$@" >/dev/null 2>&1 || status=$?
  printf '%-44s %8s KB  (exit %s)\n' "$label" "$(tail -n 1 peak.txt)" "$status"
}

echo "mimecraft-cli peak memory (maximum resident set, KB)"
measure "--version (the floor)" --version
measure "info, largest gesture (195738 bytes)" info largest.vpa
measure "extract, largest gesture" extract largest.vpa -C out
measure "build, largest gesture" "${build[@]}"
measure "info, 2 GB file with the magic" info huge.vpa
measure "extract, 2 GB file with the magic" extract huge.vpa -C out2
measure "info, 2 GB file without the magic" info huge.gif
measure "build, 2 GB button" "${build[@]/pieces\/button.gif/huge.gif}"
measure "build, 2 GB animation" "${build[@]/pieces\/animation.gif/huge.gif}"
measure "build, 2 GB sound" "${build[@]/pieces\/sound.wav/huge.gif}"

for gesture in largest.vpa tiny-bomb.vpa frames-bomb.vpa largest-strip.vpa; do
  measure "info, $gesture" info "$gesture"
  measure "extract, $gesture" extract "$gesture" -C "out-$gesture"
  measure "check, $gesture" check "$gesture"
  measure "thumbnail, $gesture" thumbnail "$gesture" t.png
  measure "thumbnail -s 1024, $gesture" thumbnail "$gesture" t.png -s 1024
  measure "animate, $gesture" animate --force "$gesture" a.gif
done
for picture in frames-bomb.gif largest-source.gif; do
  measure "strip, $picture" strip --force --height 127 "$picture" s.gif
  measure "button, $picture" button --force "$picture" b.gif
  measure "make, $picture" make m.vpa --force --tag t --from "$picture" --height 127
done
if [[ -f minute.wav ]]; then
  measure "sound, a minute of CD sound" sound --force minute.wav s.wav
  measure "sound, 5 s of it" sound --force --length 5 minute.wav s.wav
  measure "make, largest source with that sound" make m.vpa --force --tag t \
    --from largest-source.gif --height 127 --sound minute.wav --length 5
fi
