#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the seed corpus of the fuzzers: a few tiny gesture files, valid and
# broken. Run from anywhere; the files land in fuzz/corpus/.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/corpus"
mkdir -p "$out"

zeros() { head -c "$1" /dev/zero; }
byte() { printf "\\x$(printf %02x "$1")"; }
be16() { byte $(( ($1 >> 8) & 255 )); byte $(( $1 & 255 )); }

# gesture TAG FLAGS BUTTON ANIMATION [WAV]: a file laid out field by field
# (values AnWidth 8, Red 255, Blue 0, Green 128, LoopTo 1, SoundFrame 2).
gesture() {
  local tag=$1 flags=$2 button=$3 animation=$4 wav=${5-}
  printf 'VPAG0100'; byte "${#tag}"; printf '%s' "$tag"; zeros 3
  byte "$flags"; zeros 1
  byte 8; byte 255; byte 0; byte 128; byte 1; byte 2
  zeros 31
  be16 "${#button}"; printf '%s' "$button"; zeros 2
  be16 "${#animation}"; printf '%s' "$animation"; zeros 2
  if (( flags & 8 )); then be16 $(( ${#wav} )); printf '%s' "$wav"; fi
}

button='GIF89a??????'      # header bytes only; the reader never looks inside
animation='GIF89a0123456789'
wav='RIFF????WAVEfmt '

gesture ''   0 '' ''                          > "$out/empty-pieces.vpa"
gesture 'Hi' 5 "$button" "$animation"         > "$out/no-sound.vpa"
gesture 'Hi' 13 "$button" "$animation" "$wav" > "$out/with-sound.vpa"
gesture 'Hi' 255 "$button" "$animation" "$wav" > "$out/all-flags.vpa"
gesture 'Hi' 8 "$button" "$animation" 'RIF'   > "$out/sound-too-short.vpa"
gesture "$(printf 'x%.0s' $(seq 140))" 1 "$button" "$animation" > "$out/tag-140.vpa"
gesture 'Hi' 5 "$button" "$animation" > "$out/cut-in-fields.vpa"
truncate -s 40 "$out/cut-in-fields.vpa"
gesture 'Hi' 13 "$button" "$animation" "$wav" > "$out/cut-in-animation.vpa"
truncate -s 80 "$out/cut-in-animation.vpa"
{ printf 'VPAG0100'; byte 2; printf 'Hi'; zeros 42; be16 65535; printf 'GIF'; } > "$out/length-past-end.vpa"
{ printf 'VPAG0100'; byte 3; byte 233; byte 27; byte 129; zeros 42; be16 0; zeros 2; be16 0; zeros 2; } \
  > "$out/tag-cp1252.vpa"
{ printf 'VPAG0101'; gesture 'Hi' 5 "$button" "$animation" | tail -c +9; } > "$out/other-version.vpa"
printf 'VPAG' > "$out/shorter-than-magic.vpa"

# Gestures whose pieces decode, for the check and animate fuzzer: GIFs of one
# pixel on a logical screen of W x H pixels, and a PCM WAV of 8 samples.
le16() { byte $(( $1 & 255 )); byte $(( ($1 >> 8) & 255 )); }
le32() { le16 $(( $1 & 65535 )); le16 $(( ($1 >> 16) & 65535 )); }
gif_one_pixel() {
  printf 'GIF89a'; le16 "$1"; le16 "$2"; byte 128; zeros 2
  byte 255; byte 0; byte 0; zeros 3
  byte 33; byte 249; byte 4; byte 1; zeros 2; byte 1; zeros 1
  printf ','; zeros 4; le16 1; le16 1; zeros 1
  byte 2; byte 2; byte 68; byte 1; zeros 1; printf ';'
}
pcm_wav() {
  printf 'RIFF'; le32 44; printf 'WAVEfmt '; le32 16; le16 1; le16 1; le32 8000; le32 8000
  le16 1; le16 8; printf 'data'; le32 8; head -c 8 /dev/zero | tr '\0' '\200'
}
# gesture_files TAG FLAGS WIDTH BUTTON.gif ANIMATION.gif [SOUND.wav]
gesture_files() {
  printf 'VPAG0100'; byte "${#1}"; printf '%s' "$1"; zeros 3; byte "$2"; zeros 1
  byte "$3"; byte 255; byte 0; byte 0; byte 1; byte 2; zeros 31
  be16 "$(stat -c %s "$4")"; cat "$4"; zeros 2
  be16 "$(stat -c %s "$5")"; cat "$5"; zeros 2
  if [[ -n ${6-} ]]; then be16 "$(stat -c %s "$6")"; cat "$6"; fi
}
pieces=$(mktemp -d)
trap 'rm -rf "$pieces"' EXIT
gif_one_pixel 20 20 > "$pieces/button.gif"
gif_one_pixel 64 8 > "$pieces/strip.gif"
pcm_wav > "$pieces/sound.wav"
gesture_files 'Wave' 3 16 "$pieces/button.gif" "$pieces/strip.gif" > "$out/decoding-loop-reverse.vpa"
gesture_files 'Hi' 13 16 "$pieces/button.gif" "$pieces/strip.gif" "$pieces/sound.wav" \
  > "$out/decoding-with-sound.vpa"

# GIFs for the GIF reader: the one-pixel GIF; an interlaced image with a local
# palette and a graphic control, after an image of zero size; and an image
# whose LZW code table fills and goes on without a clear code.
# pack_codes CODESIZE CODE...: LZW codes packed least significant bit first,
# each as wide as the decoder reads it, cut into data sub-blocks.
pack_codes() {
  local size=$1 clear=$(( 1 << $1 )) bits=$(( $1 + 1 )) next window=0 have=0 code data=()
  shift
  next=$(( clear + 2 ))
  for code in "$@"; do
    window=$(( window | (code << have) )); have=$(( have + bits ))
    while (( have >= 8 )); do data+=($(( window & 255 ))); window=$(( window >> 8 )); have=$(( have - 8 )); done
    if (( code == clear )); then next=$(( clear + 2 )); bits=$(( size + 1 ))
    elif (( next < 4097 )); then
      next=$(( next + 1 )); if (( next > (1 << bits) && bits < 12 )); then bits=$(( bits + 1 )); fi
    fi
  done
  (( have > 0 )) && data+=($(( window & 255 )))
  local at=0 n=${#data[@]} i
  while (( at < n )); do
    local len=$(( n - at > 255 ? 255 : n - at ))
    byte "$len"
    for (( i = at; i < at + len; i++ )); do byte "${data[i]}"; done
    at=$(( at + len ))
  done
  byte 0
}
gif_one_pixel 3 2 > "$out/one-pixel.gif"
{
  printf 'GIF89a'; le16 4; le16 10; byte 129; zeros 2; byte 0; byte 0; byte 0; byte 255; byte 255; byte 255
  byte 0; byte 0; byte 255; byte 255; byte 0; byte 0
  printf ','; zeros 4; le16 0; le16 3; zeros 1; byte 2; pack_codes 2 4 1 5
  byte 33; byte 249; byte 4; byte 9; byte 10; zeros 1; byte 3; zeros 1
  printf ","; le16 1; le16 0; le16 3; le16 10; byte 193; zeros 3; byte 9; byte 9; byte 9; byte 90; zeros 2; zeros 3
  byte 2; pack_codes 2 4 0 1 6 7 8 9 10 11 12 13 5
  printf ';'
} > "$out/interlaced-local-palette.gif"
{
  codes=(4); for (( i = 0; i <= 4090; i++ )); do codes+=($(( i * 7 / 3 % 4 ))); done
  codes+=(4095 6 4095 2 4094 5)
  printf 'GIF89a'; le16 4100; le16 1; byte 129; zeros 2; byte 0; byte 0; byte 0; byte 255; byte 255; byte 255
  byte 255; byte 0; byte 0; byte 0; byte 0; byte 255
  printf ','; zeros 4; le16 4100; le16 1; zeros 1; byte 2; pack_codes 2 "${codes[@]}"
  printf ';'
} > "$out/full-code-table.gif"

# Sounds for the sound reader: a twentieth of a second of a tone as WAV,
# FLAC, Ogg Vorbis and MP3 (sox makes the first three, ffmpeg the MP3; a
# machine without them keeps the files already here).
if command -v sox >/dev/null; then
  sox -n -r 8000 -c 1 -b 16 "$out/tone.wav" synth 0.05 sine 440
  sox "$out/tone.wav" "$out/tone.flac"
  sox "$out/tone.wav" "$out/tone.ogg"
  if command -v ffmpeg >/dev/null; then
    ffmpeg -hide_banner -loglevel error -y -i "$out/tone.wav" -codec:a libmp3lame -b:a 8k \
      "$out/tone.mp3"
  fi
fi
