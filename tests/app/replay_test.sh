#!/usr/bin/env bash
# Recorded sessions played again: a recording replays to what it did, headless and as a picture;
# a damaged or foreign file is refused in one line with a non-zero exit; tennis play keeps the
# last ten sessions; and every committed session still plays as it was recorded.
set -uo pipefail
tennis=$(realpath "$1")
replays=$(realpath "$2")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$tennis" --data-dir "$data/sim" sim --matches 1 --seed 2 --record "$data/match.replay" >/dev/null ||
  fail "tennis sim --record failed"
out=$("$tennis" replay "$data/match.replay" --headless) || fail "the recording did not replay: $out"
grep -q "the same as the recording's" <<<"$out" || fail "the replay did not say it matched: $out"
grep -q "^final score: " <<<"$out" || fail "no final score: $out"
json=$("$tennis" replay "$data/match.replay" --headless --json)
python3 -c 'import json,sys; d=json.loads(sys.argv[1]); assert d["matches"] and d["digest"] == d["recordedDigest"] and d["points"]' "$json" ||
  fail "the JSON document does not say it matched: ${json:0:300}"

# A balance worker records the career it plays.
"$tennis" --data-dir "$data/worker" balance-worker --career 0 --seed 5 --matches 1 --record "$data/career.replay" >/dev/null ||
  fail "tennis balance-worker --record failed"
"$tennis" replay "$data/career.replay" --headless | grep -q "the same as the recording's" ||
  fail "a balance worker's recording did not replay to its digest"

# Damaged and foreign files: cut short, a byte flipped, another build (sealed again, as a tool
# would), not a replay at all, empty, missing.
python3 - "$data" <<'PY'
import json, struct, sys
d = sys.argv[1]
b = open(d + "/match.replay", "rb").read()
open(d + "/cut.replay", "wb").write(b[: len(b) // 2])
f = bytearray(b); f[len(b) // 3] ^= 0x10; open(d + "/flipped.replay", "wb").write(bytes(f))
n = struct.unpack("<I", b[10:14])[0]
h = json.loads(b[14 : 14 + n]); h["build"] = "0123456789ab Release GNU-12.2.0"
body = b[:10] + struct.pack("<I", len(json.dumps(h))) + json.dumps(h).encode() + b[14 + n : -8]
seal = 0xCBF29CE484222325
for c in body: seal = ((seal ^ c) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
open(d + "/other-build.replay", "wb").write(body + struct.pack("<Q", seal))
open(d + "/notes.replay", "wb").write(b"my notes about the bug\n")
open(d + "/empty.replay", "wb").write(b"")
PY
for name in cut flipped other-build notes empty missing; do
  "$tennis" replay "$data/$name.replay" --headless >"$data/stdout" 2>"$data/stderr"; rc=$?
  lines=$(wc -l <"$data/stderr")
  if [ "$rc" != 1 ]; then fail "a $name replay exited $rc, not 1"
  elif [ "$lines" != 1 ]; then fail "a $name replay wrote $lines lines on standard error: $(head -c 300 "$data/stderr")"
  fi
done
said=$("$tennis" replay "$data/other-build.replay" --headless 2>&1)
grep -q "recorded by build 0123456789ab Release" <<<"$said" || fail "another build's replay does not name the build: $said"
"$tennis" replay "$data/other-build.replay" --headless --anyway >/dev/null || fail "--anyway did not play another build's replay"

# tennis play records every session into the data folder and keeps the last ten.
for i in $(seq 12); do
  "$tennis" --data-dir "$data/home" play --headless --seconds 0.05 >/dev/null 2>&1 || fail "tennis play $i failed"
  sleep 0.01
done
kept=$(ls "$data/home/replays" | wc -l)
[ "$kept" = 10 ] || fail "the data folder kept $kept sessions, not 10"
newest=$(ls "$data/home/replays" | sort | tail -1)
"$tennis" --data-dir "$data/home" play --headless --seconds 0.05 --no-record >/dev/null 2>&1
[ "$(ls "$data/home/replays" | sort | tail -1)" = "$newest" ] || fail "--no-record recorded the session"
"$tennis" replay "$data/home/replays/$newest" --headless | grep -q "the same as the recording's" ||
  fail "a recorded tennis play session did not replay to its digest"

# A moment of a replay as a picture.
if SDL_VIDEODRIVER=offscreen "$tennis" screenshot --replay "$data/match.replay" --frame 600 --out "$data/frame.png" >/dev/null 2>"$data/stderr"; then
  [ -s "$data/frame.png" ] || fail "screenshot --replay wrote no picture"
elif ! grep -qi "window\|display\|EGL\|GL" "$data/stderr"; then
  fail "screenshot --replay failed: $(cat "$data/stderr")"
fi
SDL_VIDEODRIVER=offscreen "$tennis" screenshot --replay "$data/match.replay" --frame 9999999 --out "$data/frame.png" 2>"$data/stderr"
[ $? = 1 ] && grep -q "the replay has" "$data/stderr" || fail "a frame past the end was not refused: $(cat "$data/stderr")"

# The committed sessions: each plays as it was recorded, or says which point first differs.
for r in "$replays"/*.replay; do
  out=$("$tennis" replay "$r" --headless --anyway 2>&1) || fail "$(basename "$r") no longer plays as recorded:
$out"
done

[ "$failures" = 0 ] && echo "replay: all checks passed"
exit $((failures > 0))
