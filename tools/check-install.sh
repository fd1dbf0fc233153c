#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a temporary prefix and checks what was installed: the
# files in place, the desktop entry, the AppStream metainfo, the type package
# and the man pages by their validators, both programs built hardened
# (hardening-check), and the installed programs run from the prefix
# (every command of mimecraft-cli, mimecraft offscreen opening that
# gesture, its temporary files in the per-user data folder). Then makes the
# Debian package from the same build and has lintian check it: no error and
# no warning.
#   tools/check-install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check-install.sh BUILD_DIR}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/mimecraft-install.XXXXXX")
program=
xserver=
cleanup() {
  [[ -n "$program" ]] && kill "$program" 2>/dev/null || true
  [[ -n "$xserver" ]] && kill "$xserver" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
prefix="$scratch/prefix"
id=org.mimecraft.Mimecraft
fail() {
  echo "check-install: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/mimecraft bin/mimecraft-cli share/mimecraft/Mimecraft.hlp \
  share/mimecraft/translations/mimecraft_de.qm \
  share/applications/$id.desktop share/mime/packages/$id.xml share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/$id.png \
  share/thumbnailers/mimecraft.thumbnailer share/bash-completion/completions/mimecraft-cli \
  share/zsh/vendor-completions/_mimecraft-cli share/fish/vendor_completions.d/mimecraft-cli.fish \
  share/man/man1/mimecraft.1.gz share/man/man1/mimecraft-cli.1.gz \
  share/doc/mimecraft/changelog.gz share/doc/mimecraft/copyright; do
  [[ -f "$prefix/$file" ]] || fail "$file was not installed"
done
echo "installed: $(find "$prefix" -type f | wc -l) files"

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
xmllint --noout "$prefix/share/mime/packages/$id.xml"
for page in mimecraft mimecraft-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || fail "man $page: $warnings"
done
zcat "$prefix/share/doc/mimecraft/changelog.gz" >"$scratch/changelog"
dpkg-parsechangelog -l "$scratch/changelog" -S Version >/dev/null || fail "the changelog doesn't parse"
echo "desktop entry, metainfo, type package, man pages and changelog are valid"

# Stack protector, fortified calls, read-only relocations bound at start,
# stack-clash and control-flow protection, position-independent.
# Control-flow protection is marked in a program only when every object
# linked into it carries the mark, the C library's start files included; where
# those lack it (Debian 12), the programs' own code is checked for the branch
# targets the compiler adds instead.
cet=()
start_files=$(gcc -print-file-name=Scrt1.o)
if ! readelf -n "$start_files" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK'; then
  cet=(--nocfprotection)
  for program in mimecraft mimecraft-cli; do
    objdump -d "$prefix/bin/$program" | grep -c endbr64 >/dev/null ||
      fail "$program has no control-flow protection"
  done
fi
hardening-check "${cet[@]}" "$prefix/bin/mimecraft" "$prefix/bin/mimecraft-cli" ||
  fail "the installed programs are not built hardened"
# mimecraft-cli's internal libraries, in its private library folder: each
# only hands over a table of another library's calls, so it has no stack
# buffer to protect.
mapfile -t libraries < <(find "$prefix" -path '*/mimecraft/*.so' -type f | sort)
[[ ${#libraries[@]} -eq 6 ]] || fail "mimecraft-cli's internal libraries were not installed: ${libraries[*]}"
hardening-check "${cet[@]}" --nostackprotector "${libraries[@]}" ||
  fail "mimecraft-cli's internal libraries are not built hardened"

# The command-line companion from the prefix, each of its commands once: a
# gesture built from two GIFs (made by ImageMagick), read back, checked, taken
# apart, played and drawn as a thumbnail; a sound (made by sox), a button, a
# strip and a gesture made from them. The commands that need a library load
# it from the program's private library folder.
cli="$prefix/bin/mimecraft-cli"
work="$scratch/work"
mkdir -p "$work"
"$cli" --version
convert -size 64x16 xc:navy -fill gold -draw 'rectangle 0,0 15,15' "$work/strip.gif"
convert -size 20x20 xc:red "$work/button.gif"
convert -size 40x20 -delay 20 xc:navy xc:gold xc:teal "$work/source.gif"
sox -n -r 22050 -c 1 -b 16 "$work/tone.wav" synth 0.5 sine 440
"$cli" build "$work/wave.vpa" --tag "Installed" --width 16 --animation "$work/strip.gif" \
  --button "$work/button.gif" >/dev/null
"$cli" info "$work/wave.vpa" | grep -q "Installed" || fail "info doesn't show the tag line"
"$cli" check "$work/wave.vpa" >/dev/null || fail "check finds fault with the gesture it built"
"$cli" extract "$work/wave.vpa" -C "$work/pieces" >/dev/null
cmp -s "$work/pieces/animation.gif" "$work/strip.gif" || fail "extract doesn't give the strip back"
"$cli" animate "$work/wave.vpa" "$work/played.gif" >/dev/null
[[ "$(identify -format '%wx%h\n' "$work/played.gif" | head -n1)" == 16x16 ]] ||
  fail "the animation's size is wrong"
"$cli" thumbnail "$work/wave.vpa" "$work/wave.png" -s 64
[[ "$(identify -format '%wx%h' "$work/wave.png")" == 64x64 ]] || fail "the thumbnail's size is wrong"
"$cli" sound "$work/tone.wav" "$work/sound.wav" >/dev/null
[[ "$(soxi -r "$work/sound.wav")" -gt 0 ]] || fail "sound didn't make a WAV"
"$cli" button "$work/source.gif" "$work/made-button.gif" >/dev/null
[[ "$(identify -format '%wx%h' "$work/made-button.gif")" == 20x20 ]] || fail "the button's size is wrong"
"$cli" strip "$work/source.gif" "$work/made-strip.gif" >/dev/null
identify "$work/made-strip.gif" >/dev/null || fail "strip didn't make a GIF"
"$cli" make "$work/made.vpa" --tag "Made" --from "$work/source.gif" --sound "$work/tone.wav" \
  >/dev/null
"$cli" info "$work/made.vpa" | grep -q "Made" || fail "make's gesture doesn't read back"
echo "every command of the installed mimecraft-cli runs"

# The program from the prefix, offscreen, opening the gesture: an installed
# program writes its temporary files in the per-user cache folder, never
# beside itself.
home="$scratch/home"
mkdir -p "$home/config/mimecraft" "$home/data" "$home/cache" "$home/runtime"
chmod 700 "$home/runtime"
printf '[file]\nsetting=1\n' >"$home/config/mimecraft/mimecraft.conf" # asked already
HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
  XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen PULSE_SERVER=none \
  "$prefix/bin/mimecraft" "$work/wave.vpa" >"$scratch/program.log" 2>&1 &
program=$!
for _ in $(seq 100); do
  [[ -f "$home/cache/mimecraft/ANGifTemp.gif" ]] && break
  kill -0 "$program" 2>/dev/null || { cat "$scratch/program.log" >&2; fail "mimecraft ended early"; }
  sleep 0.2
done
cmp -s "$home/cache/mimecraft/ANGifTemp.gif" "$work/strip.gif" ||
  { cat "$scratch/program.log" >&2; fail "mimecraft didn't open the gesture into the per-user cache folder"; }
kill "$program"
wait "$program" 2>/dev/null || true
program=
[[ -z "$(find "$prefix/bin" -mindepth 1 ! -name mimecraft ! -name mimecraft-cli)" ]] ||
  fail "the program wrote beside itself"

# The installed program's first start under a fresh home, on a real X server,
# answered OK: its desktop files are in place, so only the settings file and
# the default-application line of mimeapps.list are new.
fresh="$scratch/fresh"
mkdir -p "$fresh/runtime"
chmod 700 "$fresh/runtime"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xserver=$!
display=
for _ in $(seq 50); do
  display=$(head -n1 "$scratch/display")
  [[ -n "$display" ]] && break
  sleep 0.2
done
[[ -n "$display" ]] || fail "Xvfb didn't start"
HOME="$fresh" XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_CACHE_HOME= XDG_RUNTIME_DIR="$fresh/runtime" \
  DISPLAY=":$display" QT_QPA_PLATFORM=xcb PULSE_SERVER=none \
  "$prefix/bin/mimecraft" >"$scratch/first.log" 2>&1 &
program=$!
question=
for _ in $(seq 150); do
  question=$(DISPLAY=":$display" xdotool search --name '^Gesture Association$' 2>/dev/null | head -n1) || true
  [[ -n "$question" ]] && break
  sleep 0.2
done
[[ -n "$question" ]] || { cat "$scratch/first.log" >&2; fail "the first-start question didn't show"; }
DISPLAY=":$display" xdotool windowfocus --sync "$question" key --window "$question" Return 2>/dev/null || true
for _ in $(seq 100); do
  grep -qs 'application/x-vpa-gesture=org.mimecraft.Mimecraft.desktop' "$fresh/.config/mimeapps.list" && break
  sleep 0.2
done
kill "$program"
wait "$program" 2>/dev/null || true
program=
kill "$xserver"
wait "$xserver" 2>/dev/null || true
xserver=
# The cache folder holds the music file the window writes when it starts and
# the window's font choice (cache: made again whenever it is missing);
# nothing else is new.
new_files=$(cd "$fresh" && find . -type f ! -path './runtime/*' ! -path './.cache/fontconfig/*' | sort | tr '\n' ' ')
[[ "$new_files" == "./.cache/mimecraft/Ruvazoz.mid ./.cache/mimecraft/window-font.txt ./.config/mimeapps.list ./.config/mimecraft/mimecraft.conf " ]] ||
  fail "the installed program's first start wrote more than its settings, the default and its cache: $new_files"
grep -qx 'application/x-vpa-gesture=org.mimecraft.Mimecraft.desktop' "$fresh/.config/mimeapps.list" ||
  fail "OK didn't make the installed program the default for gestures"
echo "an installed program's first start writes only its settings and the default application"
echo "mimecraft-cli and mimecraft run from the prefix"

# The Debian package of the same build, as a packager would check it.
rm -f "$build"/mimecraft_*.deb
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack couldn't make the Debian package"
deb=$(ls "$build"/mimecraft_*.deb)
lintian --fail-on error,warning "$deb" ||
  fail "lintian finds errors or warnings in $(basename "$deb")"
echo "$(basename "$deb") passes lintian"
