#!/usr/bin/env bash
# Records the committed play sessions again: bash tests/replays/record.sh [BUILD_DIR] [NAME...]
# (default build/debug, every session). The bot's matches come from tennis sim and are the same
# on every recording; the window sessions are played under Xvfb with xdotool's mouse, so each
# recording is a new session (a replay of it is still exact). Needs xvfb and xdotool.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/debug}
shift || true
tennis=$(realpath "$build/app/tennis")
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(won-match lost-match shop-purchase daily-reward)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A window session: a fresh data folder prepared with `prefs set KEY VALUE` pairs, the game for
# SECONDS, and the clicks (window pixels, with pauses) of a script.
window_session() {
  local name=$1 seconds=$2 clicks=$3
  shift 3
  local data="$work/$name"
  "$tennis" --data-dir "$data" prefs set console.enabled 0 >/dev/null  # its window would take the clicks
  while [ $# -gt 1 ]; do "$tennis" --data-dir "$data" prefs set "$1" "$2" >/dev/null; shift 2; done
  if [ -z "${DISPLAY:-}" ]; then
    Xvfb :97 -screen 0 1024x1280x24 >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=:97
    sleep 1
  fi
  "$tennis" --data-dir "$data" play --seconds "$seconds" --record "$here/$name.replay" >"$work/$name.log" 2>&1 &
  local game=$!
  local window=""
  for _ in $(seq 50); do
    window=$(xdotool search --name "^Tennis$" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "record: no game window for $name" >&2; return 1; }
  sleep 2  # the first scene is up and its start-up checks are done
  for step in $clicks; do
    case $step in
      wait:*) sleep "${step#wait:}" ;;
      *) xdotool mousemove --window "$window" "${step%,*}" "${step#*,}" click 1; sleep 0.4 ;;
    esac
  done
  wait "$game"
}

for name in "${names[@]}"; do
  case $name in
    won-match) "$tennis" sim --matches 1 --seed 1 --skill 0.8 --record "$here/$name.replay" ;;
    lost-match) "$tennis" sim --matches 1 --seed 6 --skill 0.3 --record "$here/$name.replay" ;;
    # The instructions' OK, the shop, four characters to the right, and the unlock of one that
    # is for sale with the diamonds the store begins with.
    shop-purchase) window_session "$name" 9 "270,750 95,898 wait:1 490,480 490,480 490,480 490,480 270,885 wait:1" Diamonds 200 ;;
    # The time server answers the claim; the replay keeps its answer and needs no server.
    daily-reward)
      "$tennis" timeserver --port 8642 >/dev/null &
      pids+=($!)
      sleep 0.5
      window_session "$name" 7 "270,750 wait:0.5 100,55 wait:1"
      ;;
    *) echo "record: no session named $name" >&2; exit 2 ;;
  esac
  "$tennis" replay "$here/$name.replay" --headless | tail -1 | sed "s/^/$name: /"
done
