#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A gesture from a clip: `mimecraft-cli make --from clip.mp4` for a 3 s 480p
# clip with an AAC sound, beside the pipeline a user would script for the
# same gesture (ffmpeg to PNGs at 5 frames a second, ImageMagick's +append
# with a palette for the strip and -resize for the button, ffmpeg and sox for
# the sound, then mimecraft-cli build): the time of each (the best of three
# runs), their ratio and the sizes of what they make. Then the peak memory
# (maximum resident set) of make on a 60 s 1080p clip with --duration 3.
#   bench/bench_clip.sh [PATH-TO-mimecraft-cli]   (default: build-test/cli/mimecraft-cli)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build-test/cli/mimecraft-cli}")
[[ -x "$cli" ]] || { echo "no mimecraft-cli at $cli (build it first)" >&2; exit 1; }
for program in ffmpeg convert sox /usr/bin/time; do
  command -v "$program" >/dev/null || { echo "needs $program" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/mimecraft-clip.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "Making the clips..."
ffmpeg -v error -f lavfi -i "testsrc2=size=854x480:rate=30:duration=3" \
  -f lavfi -i "sine=f=440:duration=3" -c:v libx264 -preset veryfast -pix_fmt yuv420p \
  -c:a aac clip.mp4
ffmpeg -v error -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=60" \
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p big.mp4

now() { date +%s.%N; }
# The best time of three runs of the function named $1, in seconds.
best_of_three() {
  local best="" start end took
  for _ in 1 2 3; do
    start=$(now)
    "$1"
    end=$(now)
    took=$(echo "$end - $start" | bc -l)
    if [[ -z $best ]] || (($(echo "$took < $best" | bc -l))); then best=$took; fi
  done
  echo "$best"
}

ours() {
  "$cli" make ours.vpa --force --tag "A clip" --from clip.mp4 --start 0 --duration 3 >/dev/null
}

scripted() {
  rm -rf frames && mkdir frames
  ffmpeg -v error -ss 0 -t 3 -i clip.mp4 -vf "fps=5,scale=255:-2" frames/f%03d.png
  convert frames/f*.png +append -colors 256 strip.gif
  convert frames/f001.png -resize 20x20 -background none -gravity center -extent 20x20 \
    -colors 255 button.gif
  ffmpeg -v error -y -ss 0 -t 3 -i clip.mp4 -vn sound-source.wav
  sox sound-source.wav -r 8000 -b 16 -c 1 sound.wav
  "$cli" build scripted.vpa --force --tag "A clip" --width 255 --animation strip.gif \
    --button button.gif --sound sound.wav >/dev/null 2>&1 || true
}

size() { [[ -f $1 ]] && stat -c %s "$1" || echo "-"; }

ours_time=$(best_of_three ours)
scripted_time=$(best_of_three scripted)
"$cli" extract ours.vpa -C ours-pieces >/dev/null

printf '\nA gesture from a 3 s 854 x 480 clip with sound (best of three runs)\n'
printf '%-36s %8.3f s  gesture %7s bytes  (strip %s, sound %s)\n' "mimecraft-cli make --from" \
  "$ours_time" "$(size ours.vpa)" "$(size ours-pieces/animation.gif)" \
  "$(size ours-pieces/sound.wav)"
printf '%-36s %8.3f s  gesture %7s bytes  (strip %s, sound %s)\n' "ffmpeg + convert + sox + build" \
  "$scripted_time" "$(size scripted.vpa)" "$(size strip.gif)" "$(size sound.wav)"
printf 'time ratio (make / pipeline): %.2f\n' "$(echo "$ours_time / $scripted_time" | bc -l)"
if [[ ! -f scripted.vpa ]]; then
  echo "The pipeline's gesture was refused by build (its strip is over 65001 bytes or too long" \
    "for the preview's scroll bar): make fits the strip itself."
fi

/usr/bin/time -o peak.txt -f '%M' "$cli" make big.vpa --force --tag "A big clip" --from big.mp4 \
  --start 20 --duration 3 >/dev/null
printf '\nPeak memory of make --from a 60 s 1920 x 1080 clip, --start 20 --duration 3: %s KB\n' \
  "$(tail -n 1 peak.txt)"
/usr/bin/time -o peak.txt -f '%M' "$cli" --version >/dev/null
printf 'Peak memory of --version (the floor): %s KB\n' "$(tail -n 1 peak.txt)"
