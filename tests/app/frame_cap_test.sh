#!/usr/bin/env bash
# `tennis play` in a window whose driver honours no swap interval (Xvfb where it is installed,
# else SDL's offscreen driver) shows no more frames than a 60 Hz display would, on the start
# screen and with the bot in a rally; `--bench-frames` is not held back. Frames are counted at the
# buffer swap, so the counts do not depend on how busy the machine is, only on the clock.
set -uo pipefail
tennis=$(realpath "$1")
source_dir=$2
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cc -O2 -shared -fPIC -o "$work/swap_counter.so" "$source_dir/bench/render/swap_counter.c" -ldl || exit 1
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 540x960x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ -s "$work/display" ]; then
    export DISPLAY=:$(cat "$work/display") SDL_VIDEODRIVER=x11
  else
    export SDL_VIDEODRIVER=offscreen
  fi
else
  export SDL_VIDEODRIVER=offscreen
fi
# The sanitizer runtime would refuse a library loaded ahead of it.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 SDL_AUDIODRIVER=dummy

# frames NAME ARGS...: the frames `tennis play ARGS` showed, in a data folder of its own.
frames() {
  local name=$1
  shift
  rm -f "$work/swaps"
  SWAP_COUNTER_FILE=$work/swaps LD_PRELOAD=$work/swap_counter.so timeout -s KILL 60 \
    "$tennis" --data-dir "$work/$name" play --no-record "$@" >"$work/$name.out" 2>"$work/$name.err"
  local rc=$?
  # In a subshell: a failure is told by a count of -1, which every check below refuses.
  if [ "$rc" != 0 ]; then
    echo "play $* exited $rc: $(tail -2 "$work/$name.err")" >&2
    echo -1
  elif [ -s "$work/swaps" ]; then od -An -t u8 "$work/swaps" | tr -d ' '
  else echo 0
  fi
}

seconds=3
# --seconds counts from the start, so the frames shown are at most one a refresh over that time,
# and one for the swap that starts the count.
most=$((seconds * 60 + 1))
start=$(frames start --seconds $seconds)
[ "$start" -le "$most" ] || fail "the start screen showed $start frames in $seconds s, more than $most"
# That it drew at all; how many a slow or busy machine draws is no concern of the cap's.
[ "$start" -ge 5 ] || fail "the start screen showed only $start frames in $seconds s"

rally=$(frames rally --bot --seconds $seconds)
[ "$rally" -le "$most" ] || fail "a rally with the bot showed $rally frames in $seconds s, more than $most"
[ "$rally" -ge 5 ] || fail "a rally with the bot showed only $rally frames in $seconds s"
# The bot played: it closed the first start's instructions, which the store then remembers.
shown=$("$tennis" --data-dir "$work/rally" prefs get "SHOW INSTRUCTIONS" 2>/dev/null)
[ -n "$shown" ] || fail "the bot did not close the instructions"

# A benchmark run is not held to the display: its window says so in the log, where the game's
# windows say what they are held to. (That an unheld window then draws faster than the display is
# the window's own test; a count here would depend on how fast this machine draws.)
bench=$(frames bench --bench-frames 30)
for run in start rally; do
  grep -q "Window: frames held to [0-9]* a second" "$work/$run/tennis.log" ||
    fail "$run: the log does not say what the frames are held to"
done
grep -q "Window: frames drawn as fast as they come" "$work/bench/tennis.log" ||
  fail "--bench-frames: the log does not say the frames are drawn as fast as they come"
! grep -q "Window: frames held" "$work/bench/tennis.log" || fail "--bench-frames is held to the display"
[ "$bench" -ge 30 ] || fail "--bench-frames 30 showed $bench frames"

echo "frames in $seconds s: start screen $start, rally $rally, --bench-frames $bench (cap $most)"
[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "frame cap: all passed"
