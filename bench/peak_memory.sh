#!/usr/bin/env bash
# Peak memory (maximum resident set) of mimecraft-cli's info, extract and
# build on the largest gesture a build can make, and on a 2 GB sparse file
# given where a gesture or a media file is expected. A figure far above the
# "--version" floor means a file was read whole.
#   bench/peak_memory.sh [PATH-TO-mimecraft-cli]   (default: build-test/cli/mimecraft-cli)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build-test/cli/mimecraft-cli}")
[[ -x "$cli" ]] || { echo "no mimecraft-cli at $cli (build it first)" >&2; exit 1; }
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
