#!/usr/bin/env bash
# What `tennis play` costs held to the display's rate: the share of a core it uses, and the frames
# it shows, under Xvfb with llvmpipe at 540 x 960 on two cores, for the start screen of a fresh
# install (the instructions open), of a returning player, the level menu over it, and a rally
# played by the bot (`play --bot`).
#   bench/render/capped_cpu.sh [BUILD_DIR] [SECONDS]
# BUILD_DIR (default build/release) holds app/tennis. CORES picks the two cores (default 0,1),
# CASES some of the cases (default all: fresh returning levelmenu rally).
# Each case runs alone; the first WARMUP seconds (default 3: start-up, the first serve) are left
# out. CPU is utime + stime of every thread, from /proc; frames are counted at the buffer swap.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
seconds=${2:-10}
cores=${CORES:-0,1}
warmup=${WARMUP:-3}
here=$(pwd)
tennis=$(realpath -m "$build/app/tennis")
[ -x "$tennis" ] || { echo "capped_cpu: no $tennis (build the release preset first)" >&2; exit 1; }
for tool in Xvfb xdotool cc; do
  command -v $tool >/dev/null || { echo "capped_cpu: needs $tool (scripts/setup installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/bench/render/swap_display.sh"

# measure NAME SETUP PLAY_ARGS...: SETUP runs once the window is up (a click, or nothing).
measure() {
  local name=$1 setup=$2
  shift 2
  local data=$work/data-$name
  mkdir -p "$data"
  if [ "$name" != fresh ]; then "$tennis" --data-dir "$data" prefs set --type int "SHOW INSTRUCTIONS" 999 >/dev/null; fi
  rm -f "$work/swaps"
  SWAP_COUNTER_FILE=$work/swaps LD_PRELOAD=$work/swap_counter.so SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    taskset -c "$cores" "$tennis" --data-dir "$data" play --no-record "$@" >"$work/$name.log" 2>&1 &
  game=$!
  sleep 1
  $setup
  sleep $((warmup - 1))
  kill -0 $game 2>/dev/null || { echo "capped_cpu: $name: the game stopped:" >&2; tail -3 "$work/$name.log" >&2; exit 1; }
  local f0 c0 f1 c1
  f0=$(swaps); c0=$(cpu_ticks $game)
  sleep "$seconds"
  f1=$(swaps); c1=$(cpu_ticks $game)
  kill $game; wait $game 2>/dev/null || true; game=
  awk -v n="$name" -v f=$((f1 - f0)) -v c=$((c1 - c0)) -v t="$ticks" -v s="$seconds" \
    'BEGIN {printf "%-10s %.3f of a core, %.1f frames a second, %.1f frames per CPU-second\n", n, c / t / s, f / s, (c > 0) ? f * t / c : 0}'
}
# The level menu opens from the start panel's Tournaments button (bottom right).
open_level_menu() { xdotool mousemove 445 897 click 1; }

echo "machine: $(uptime | sed 's/.*load average/load average/'), cores $cores, llvmpipe under Xvfb 540x960, ${seconds} s a case"
for case in ${CASES:-fresh returning levelmenu rally}; do
  case $case in
    fresh | returning) measure $case true ;;
    levelmenu) measure levelmenu open_level_menu ;;
    rally) measure rally true --bot ;;
    *) echo "capped_cpu: no case $case" >&2; exit 1 ;;
  esac
done
