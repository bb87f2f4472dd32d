#!/usr/bin/env bash
# Frames per CPU-second of the game and of freetennis, side by side under Xvfb with llvmpipe at
# 540 x 960, each pinned to the same two cores, one after the other, and the ratio.
#   bench/render/compare_freetennis.sh [BUILD_DIR] [SECONDS]
# BUILD_DIR (default build/release) holds app/tennis and bench/bench_RenderBench. CORES picks
# the two cores (default 0,1).
# Frames are counted at the buffer swap. freetennis has no start screen: it opens on a match,
# which is the peer of both of ours. Our rally is the frame-rate benchmark's (a bot plays the
# match); our start screen is `tennis play --bench-frames` on a fresh install, the instructions
# open over the start panel. CPU is utime + stime of every thread, from /proc.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
seconds=${2:-8}
cores=${CORES:-0,1}
here=$(pwd)

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
[ -x /usr/games/freetennis ] || need+=(freetennis)
command -v cc >/dev/null || need+=(gcc)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
for f in "$build/app/tennis" "$build/bench/bench_RenderBench"; do
  [ -x "$f" ] || { echo "compare_freetennis: no $f (build the release preset first)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "${peer:-}" ] && kill "$peer" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/bench/render/swap_display.sh"

# freetennis: a warm-up, then the swaps and the CPU over the window.
# It now and then quits at start-up under Xvfb; it is started again, up to three times.
for attempt in 1 2 3; do
  SWAP_COUNTER_FILE=$work/swaps LD_PRELOAD=$work/swap_counter.so SDL_AUDIODRIVER=dummy \
    taskset -c "$cores" /usr/games/freetennis -newbie -nosound -xres 540 -yres 960 >"$work/peer.log" 2>&1 &
  peer=$!
  sleep 3
  kill -0 $peer 2>/dev/null && break
  peer=
done
[ -n "$peer" ] || { echo "compare_freetennis: freetennis did not start:" >&2; tail -3 "$work/peer.log" >&2; exit 1; }
f0=$(swaps); c0=$(cpu_ticks $peer)
sleep "$seconds"
f1=$(swaps); c1=$(cpu_ticks $peer)
kill $peer; wait $peer 2>/dev/null || true; peer=
peer_fps=$(awk -v f=$((f1 - f0)) -v c=$((c1 - c0)) -v t="$ticks" 'BEGIN {printf "%.1f", (c > 0) ? f * t / c : 0}')

# Ours in a rally: the benchmark's own count of frames per CPU-second of every thread, over its
# fixed stretch of play.
rally=$(SDL_VIDEODRIVER=x11 taskset -c "$cores" "$build/bench/bench_RenderBench" --benchmark_filter='^MatchFrame' \
  2>/dev/null | sed -n 's/.*frames_per_cpu_second=\([0-9.]*\).*/\1/p' | head -1)
# Ours on the start screen, on a fresh install.
frames=$(awk -v s="$seconds" 'BEGIN {printf "%d", s * 150}')
start=$(SDL_VIDEODRIVER=x11 taskset -c "$cores" "$build/app/tennis" --data-dir "$work/fresh" play --bench-frames "$frames" \
  2>/dev/null | sed -n 's/.* \([0-9.]*\) frames per CPU-second.*/\1/p')

echo "machine: $(uptime | sed 's/.*load average/load average/'), cores $cores, llvmpipe under Xvfb 540x960"
echo "freetennis (a match):        $peer_fps frames per CPU-second ($((f1 - f0)) frames)"
echo "tennis, a rally:             $rally frames per CPU-second"
echo "tennis, start screen (fresh): $start frames per CPU-second"
awk -v r="$rally" -v s="$start" -v p="$peer_fps" 'BEGIN {
  printf "ratio, rally:        %.2f x freetennis (goal 0.8 x)\n", r / p
  printf "ratio, start screen: %.2f x freetennis (goal 0.4 x)\n", s / p }'
