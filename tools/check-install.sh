#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what was installed: the
# files in place, the desktop entry, the AppStream metainfo, the type package
# and the man pages by their validators, and the installed programs run from
# the prefix (mimecraft-cli on a gesture it builds, mimecraft offscreen
# opening that gesture, its temporary files in the per-user data folder).
#   tools/check-install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check-install.sh BUILD_DIR}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/mimecraft-install.XXXXXX")
program=
cleanup() {
  [[ -n "$program" ]] && kill "$program" 2>/dev/null || true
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
  share/applications/$id.desktop share/mime/packages/$id.xml share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/$id.png \
  share/thumbnailers/mimecraft.thumbnailer share/bash-completion/completions/mimecraft-cli \
  share/man/man1/mimecraft.1.gz share/man/man1/mimecraft-cli.1.gz \
  share/doc/mimecraft/changelog.gz; do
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

# The command-line companion from the prefix: a gesture built from two GIFs
# (made by ImageMagick), read back and drawn as a thumbnail.
cli="$prefix/bin/mimecraft-cli"
work="$scratch/work"
mkdir -p "$work"
"$cli" --version
convert -size 64x16 xc:navy -fill gold -draw 'rectangle 0,0 15,15' "$work/strip.gif"
convert -size 20x20 xc:red "$work/button.gif"
"$cli" build "$work/wave.vpa" --tag "Installed" --width 16 --animation "$work/strip.gif" \
  --button "$work/button.gif" >/dev/null
"$cli" info "$work/wave.vpa" | grep -q "Installed" || fail "info doesn't show the tag line"
"$cli" thumbnail "$work/wave.vpa" "$work/wave.png" -s 64
[[ "$(identify -format '%wx%h' "$work/wave.png")" == 64x64 ]] || fail "the thumbnail's size is wrong"

# The program from the prefix, offscreen, opening the gesture: an installed
# program writes its temporary files in the per-user data folder, never
# beside itself.
home="$scratch/home"
mkdir -p "$home/config/mimecraft" "$home/data" "$home/runtime"
chmod 700 "$home/runtime"
printf '[file]\nsetting=1\n' >"$home/config/mimecraft/mimecraft.conf" # asked already
HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen PULSE_SERVER=none \
  "$prefix/bin/mimecraft" "$work/wave.vpa" >"$scratch/program.log" 2>&1 &
program=$!
for _ in $(seq 100); do
  [[ -f "$home/data/mimecraft/ANGifTemp.gif" ]] && break
  kill -0 "$program" 2>/dev/null || { cat "$scratch/program.log" >&2; fail "mimecraft ended early"; }
  sleep 0.2
done
cmp -s "$home/data/mimecraft/ANGifTemp.gif" "$work/strip.gif" ||
  { cat "$scratch/program.log" >&2; fail "mimecraft didn't open the gesture into the per-user data folder"; }
kill "$program"
wait "$program" 2>/dev/null || true
program=
[[ -z "$(find "$prefix/bin" -mindepth 1 ! -name mimecraft ! -name mimecraft-cli)" ]] ||
  fail "the program wrote beside itself"
echo "mimecraft-cli and mimecraft run from the prefix"
