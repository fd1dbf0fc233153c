#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes small clips into DIR as seeds for the clip reader's fuzzer: a few
# frames of 16 x 16 pixels in each type the reader takes (MP4 with AAC, WebM
# with Opus, MKV, MOV, AVI, APNG, animated WebP, GIF), made by ffmpeg and
# img2webp here rather than kept in git. .ci/run makes them.
#   fuzz/make-clip-seeds.sh DIR
set -euo pipefail
dir=${1:?usage: make-clip-seeds.sh DIR}
mkdir -p "$dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

video=(-f lavfi -i "testsrc=size=16x16:rate=10:duration=0.4")
sound=(-f lavfi -i "sine=f=440:duration=0.4:sample_rate=8000")
make() { ffmpeg -v error -y "$@"; }

make "${video[@]}" "${sound[@]}" -c:v libx264 -pix_fmt yuv420p -c:a aac "$dir/seed-h264-aac.mp4"
make "${video[@]}" "${sound[@]}" -c:v libvpx-vp9 -c:a libopus "$dir/seed-vp9-opus.webm"
make "${video[@]}" -c:v mpeg4 "$dir/seed-mpeg4.mkv"
make "${video[@]}" -c:v mjpeg "$dir/seed-mjpeg.mov"
make "${video[@]}" "${sound[@]}" -c:v mpeg4 -c:a pcm_s16le "$dir/seed-mpeg4-pcm.avi"
make "${video[@]}" -plays 0 -f apng "$dir/seed.apng"
make "${video[@]}" "$dir/seed.gif"
make "${video[@]}" -vf format=rgba "$work/frame-%02d.png"
img2webp -loop 0 -lossy -q 50 -d 100 "$work"/frame-*.png -o "$dir/seed.webp" >/dev/null 2>&1
