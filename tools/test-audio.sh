#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A private PulseAudio with a null sink ("ci") for the tests that play sound.
#   test-audio.sh start DIR   starts it with its socket in DIR and prints
#                             "export PULSE_SERVER=unix:DIR/pulse.sock";
#                             prints nothing when PulseAudio isn't installed
#                             or doesn't come up (the tests then skip).
#   test-audio.sh stop DIR    stops the server started in DIR.
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
(($# == 2)) || usage
action=$1
mkdir -p "$2"
dir=$(cd "$2" && pwd)

# The server keeps its pid file, cookie and settings inside DIR.
server_env=(env HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config"
            XDG_STATE_HOME="$dir/state" PULSE_RUNTIME_PATH="$dir/runtime/pulse")

case "$action" in
start)
  command -v pulseaudio >/dev/null 2>&1 || exit 0
  mkdir -p "$dir/runtime" && chmod 700 "$dir/runtime"
  "${server_env[@]}" pulseaudio --daemonize=yes -n --exit-idle-time=-1 \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/pulse.sock" \
    --load="module-null-sink sink_name=ci" >"$dir/pulseaudio.log" 2>&1 || exit 0
  for _ in $(seq 50); do
    if [[ -S "$dir/pulse.sock" ]] && { ! command -v pactl >/dev/null 2>&1 ||
         PULSE_SERVER="unix:$dir/pulse.sock" pactl info >/dev/null 2>&1; }; then
      echo "export PULSE_SERVER=unix:$dir/pulse.sock"
      exit 0
    fi
    sleep 0.1
  done
  exit 0
  ;;
stop)
  pidfile="$dir/runtime/pulse/pid"
  [[ -f "$pidfile" ]] || exit 0
  pid=$(cat "$pidfile")
  if [[ "$pid" =~ ^[0-9]+$ ]] && kill "$pid" 2>/dev/null; then
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$pidfile" "$dir/pulse.sock"
  ;;
*)
  usage
  ;;
esac
