#!/usr/bin/env bash
# Runs the `tennis` executable the way people and scripts do, and checks what they would see.
set -uo pipefail
tennis=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# expect WANT_RC WANT_STDOUT -- ARGS...: exit code and standard output of one call.
expect() {
  local want_rc=$1 want_out=$2; shift 3
  local out rc
  out=$("$tennis" --data-dir "$data" "$@" 2>"$data/stderr"); rc=$?
  [ "$rc" = "$want_rc" ] || fail "tennis $* exited $rc, not $want_rc ($(cat "$data/stderr"))"
  [ -z "$want_out" ] || [ "$out" = "$want_out" ] || fail "tennis $* printed '$out', not '$want_out'"
}

# The preference store: typed writes, reads, a listing, clear refusals.
expect 0 "" -- prefs set Diamonds 25
expect 0 "" -- prefs set _timer Standby --type string
expect 0 "25" -- prefs get Diamonds
expect 0 "Standby" -- prefs get _timer
expect 0 '{"key":"Diamonds","type":"int","value":25}' -- prefs get Diamonds --json
expect 1 "" -- prefs get Nothing
expect 1 "" -- prefs set Diamonds lots
expect 0 '{"Diamonds":{"type":"int","value":25},"_timer":{"type":"string","value":"Standby"}}' -- prefs list --json
# Floats the store could not give back, and bytes that are no UTF-8: refused, or shown replaced.
expect 1 "" -- prefs set Ratio nan --type float
expect 1 "" -- prefs set Ratio inf --type float
expect 0 "" -- prefs set Odd $'a\xffb' --type string
expect 0 $'{"key":"Odd","type":"string","value":"a\xef\xbf\xbdb"}' -- prefs get Odd --json

# The encoding helpers, against the openssl command line.
key=0123456789abcdefXYZ  # longer than 16 bytes: the first 16 are the key and the IV
hexkey=$(printf '%s' "${key:0:16}" | od -An -tx1 | tr -d ' \n')
want=$(printf 'hello tennis' | openssl enc -aes-128-cbc -K "$hexkey" -iv "$hexkey" -a -A)
expect 0 "$want" -- crypt encrypt --key "$key" "hello tennis"
expect 0 "hello tennis" -- crypt decrypt --key "$key" "$want"
expect 1 "" -- crypt decrypt --key wrong "$want"
expect 1 "" -- crypt decrypt --key "$key" "not base64!"
expect 0 "5D41402ABC4B2A76B9719D911017C592" -- crypt md5 hello
encoded=$("$tennis" --data-dir "$data" crypt encode "saved text")
expect 0 "saved text" -- crypt decode "$encoded"
sum=$("$tennis" --data-dir "$data" crypt encrypt-checksum --key "$key" "score 8 - 5")
expect 0 "score 8 - 5" -- crypt decrypt-checksum --key "$key" "$sum"
tampered=$("$tennis" --data-dir "$data" crypt encrypt --key "$key" "0123456789ABCDEF0123456789ABCDEF,score 8 - 6")
expect 1 "" -- crypt decrypt-checksum --key "$key" "$tampered"

# The time server answers with the UTC date and time of day; a port already taken is one line
# and exit 1.
"$tennis" --data-dir "$data" timeserver --port 0 >"$data/ts.out" 2>&1 &
ts=$!
for _ in $(seq 100); do grep -q serving "$data/ts.out" && break; sleep 0.05; done
port=$(sed -n 's|.*127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$data/ts.out")
reply=$(python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1], timeout=5).read().decode())' "http://127.0.0.1:$port/" || true)
[[ "$reply" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}/[0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || fail "the time server replied '$reply'"
expect 1 "" -- timeserver --port "$port"
[ "$(wc -l <"$data/stderr")" = 1 ] || fail "a taken port is not one line"
kill "$ts"; wait "$ts" || true

# A screenshot offscreen: a PNG of the asked size; a wrong size or scene is one line and no file.
SDL_VIDEODRIVER=offscreen expect 0 "" -- screenshot --scene Match --frames 2 --size 90x160 --out "$data/shot.png"
[ "$(head -c 8 "$data/shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the screenshot is no PNG"
[ "$(od -An -tu1 -j16 -N8 "$data/shot.png" | tr -s ' ')" = " 0 0 0 90 0 0 0 160" ] || fail "the screenshot is not 90x160"
SDL_VIDEODRIVER=offscreen expect 2 "" -- screenshot --scene Match --size 90x --out "$data/bad.png"
grep -q "WIDTHxHEIGHT" "$data/stderr" || fail "a bad --size is not explained"
SDL_VIDEODRIVER=offscreen expect 1 "" -- screenshot --scene Nowhere --out "$data/bad.png"
[ "$(wc -l < "$data/stderr")" = 1 ] || fail "an unknown scene says more than one line: $(cat "$data/stderr")"
[ ! -e "$data/bad.png" ] || fail "a failed screenshot left a file"
# Without --seed a picture is the same on every run (the winner's dance is drawn at random); the
# seed is checked like any number.
for run in a b; do
  SDL_VIDEODRIVER=offscreen "$tennis" --data-dir "$data/shot-$run" screenshot --scene "Dance scene" --frames 30 \
    --size 90x160 --out "$data/dance-$run.png" >/dev/null 2>&1 || fail "the dance screenshot failed"
done
cmp -s "$data/dance-a.png" "$data/dance-b.png" || fail "two screenshots without --seed differ"
SDL_VIDEODRIVER=offscreen expect 0 "" -- screenshot --scene Match --frames 2 --size 90x160 --seed 18446744073709551615 --out "$data/seeded.png"
for seed in -1 "" 1.5 18446744073709551616; do
  SDL_VIDEODRIVER=offscreen expect 2 "" -- screenshot --scene Match --seed "$seed" --out "$data/bad.png"
  [ "$(wc -l < "$data/stderr")" = 1 ] && grep -q -- "--seed" "$data/stderr" || fail "--seed '$seed' is not one line: $(cat "$data/stderr")"
done
expect 2 "" -- sim --matches 1 --seed -1
[ ! -e "$data/bad.png" ] || fail "a screenshot with a bad seed left a file"

# The developer console: each reply as it is, in order; an error reply fails the run; the log after.
expect 0 "Quality now set to: Good (3)
Good (3)" -- console "quality 3" checkquality
expect 1 'ERROR: Unknown command "Frobnicate"
Fantastic (5)' -- console Frobnicate checkquality
out=$("$tennis" --data-dir "$data" console help 2>/dev/null) || fail "console help failed"
[ "$(echo "$out" | head -1)" = "-----------------------" ] && echo "$out" | grep -qx "> Quality (Int32 value)" ||
  fail "console help printed '$out'"
out=$("$tennis" --data-dir "$data" console --log --run-seconds 0.5 checkquality 2>/dev/null) || fail "console --log failed"
echo "$out" | grep -qx "\[Log\] Execute:checkquality" || fail "console --log does not print the run's log: '$out'"
out=$("$tennis" --data-dir "$data" console --log --run-seconds 5.5 adsreward 2>/dev/null) || fail "console adsreward failed"
[ "$(echo "$out" | head -1)" = "Call Open Ads reward" ] && echo "$out" | grep -qx "\[Log\] GMTool: on watched ad reward" ||
  fail "the rewarded video's callback did not arrive: '$out'"
expect 2 "" -- console --run-seconds -1 help
expect 2 "" -- console

# The simulator: every match ends at 8 points for one side, and one seed gives one report.
a=$("$tennis" --data-dir "$data/sim-a" sim --matches 2 --seed 4 --skill 0.7 --json) || fail "sim failed"
b=$("$tennis" --data-dir "$data/sim-b" sim --matches 2 --seed 4 --skill 0.7 --json) || fail "sim failed"
strip() { sed -E 's/,"wallSeconds":[^}]*}$/}/'; }
[ "$(echo "$a" | strip)" = "$(echo "$b" | strip)" ] || fail "the same seed gave two reports"
echo "$a" | python3 -c '
import json, sys
d = json.load(sys.stdin)
assert d["seed"] == 4 and len(d["matches"]) == 2, d
for m in d["matches"]:
    p, o = m["playerPoints"], m["opponentPoints"]
    assert (p == 8) != (o == 8), m
    assert m["scoreText"] == f"{p} - {o}" and len(m["points"]) == p + o, m
    assert "Diamonds" in m["prefs"] and m["prefs"]["_timer"] == "", m["prefs"]
' || fail "the sim report is not as documented"

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "all CLI checks passed"
