# Sourced by the frame-rate scripts, with $work (a scratch folder) and $here (the project's root)
# set: builds the swap counter, starts a 540 x 960 Xvfb display of our own (its process in $xvfb,
# for the caller's cleanup to stop) and defines what reading a run takes.
cc -O2 -shared -fPIC -o "$work/swap_counter.so" "$here/bench/render/swap_counter.c" -ldl
# -displayfd picks a display no one else uses.
Xvfb -displayfd 3 -screen 0 540x960x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
ticks=$(getconf CLK_TCK)

# utime + stime of the whole process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Buffer swaps counted so far by the process run with the counter preloaded.
swaps() { od -An -t u8 "$work/swaps" | tr -d ' '; }
