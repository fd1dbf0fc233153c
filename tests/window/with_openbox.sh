#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private X server (Xvfb, 1280 x 1024) managed by the
# openbox window manager, with DISPLAY pointing at it and Qt on X11. Exits 77
# (the test is skipped) when Xvfb or openbox isn't installed or doesn't come
# up; otherwise with the command's own status.
set -u

for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with_openbox: $tool is not installed" >&2
        exit 77
    fi
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/mimecraft-openbox.XXXXXX") || exit 77
xvfb=
wm=
cleanup() {
    for pid in $wm $xvfb; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display and writes its number once it is ready.
mkfifo "$dir/display" || exit 77
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" \
    >"$dir/xvfb.log" 2>&1 &
xvfb=$!
read -r display <"$dir/display" || display=
if [ -z "$display" ]; then
    echo "with_openbox: Xvfb did not start" >&2
    cat "$dir/xvfb.log" >&2
    exit 77
fi
export DISPLAY=":$display"

HOME="$dir" XDG_CONFIG_HOME="$dir/config" openbox --sm-disable >"$dir/openbox.log" 2>&1 &
wm=$!
# openbox has taken the screen once it names itself on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    if [ "$tries" -ge 100 ] || ! kill -0 "$wm" 2>/dev/null; then
        echo "with_openbox: openbox did not start" >&2
        cat "$dir/openbox.log" >&2
        exit 77
    fi
    sleep 0.05
    tries=$((tries + 1))
done

# Under the sanitizers, leaks are left to the offscreen runs of the same
# windows: the X11 connection keeps allocations for the life of the process.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
QT_QPA_PLATFORM=xcb HOME="$dir" XDG_RUNTIME_DIR="$dir" "$@"
