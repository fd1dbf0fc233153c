#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command beside a private PulseAudio sound server that has a null
# sink "ci" (its monitor "ci.monitor" records what was played), with
# PULSE_SERVER pointing at it. Without pulseaudio, or when the server doesn't
# come up, the command runs without PULSE_SERVER and its playback tests skip.
set -u

unset PULSE_SERVER
if ! command -v pulseaudio >/dev/null 2>&1; then
    echo "with_private_pulseaudio: pulseaudio is not installed" >&2
    exec "$@"
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/mimecraft-pulse.XXXXXX") || exec "$@"
pid=
silence=
cleanup() {
    if [ -n "$silence" ]; then
        kill "$silence" 2>/dev/null
        wait "$silence" 2>/dev/null
    fi
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir/config" \
    pulseaudio --daemonize=no -n --exit-idle-time=-1 \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/pulse.sock" \
    --load="module-null-sink sink_name=ci" >"$dir/pulseaudio.log" 2>&1 &
pid=$!

tries=0
while [ ! -S "$dir/pulse.sock" ] && [ "$tries" -lt 100 ] && kill -0 "$pid" 2>/dev/null; do
    sleep 0.05
    tries=$((tries + 1))
done

if [ -S "$dir/pulse.sock" ]; then
    PULSE_SERVER="unix:$dir/pulse.sock"
    export PULSE_SERVER
    # An idle null sink renders two seconds ahead and is slow to take a new
    # stream's latency; a sound card isn't. A silent low-latency stream keeps
    # the sink running in real time, as a sound card would.
    if command -v pacat >/dev/null 2>&1; then
        pacat --playback --raw --format=s16le --rate=48000 --channels=2 --latency-msec=20 \
            /dev/zero >/dev/null 2>&1 &
        silence=$!
        sleep 0.3
    fi
else
    echo "with_private_pulseaudio: the sound server did not start:" >&2
    cat "$dir/pulseaudio.log" >&2
fi

"$@"
status=$?
exit "$status"
