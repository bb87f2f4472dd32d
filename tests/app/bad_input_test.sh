#!/usr/bin/env bash
# Bad input for every command, given as a new user gives it. Each refusal is the expected exit
# status (1: the input cannot be used, 2: the command line is wrong), exactly one line on
# standard error, and never a signal. Then what must not be refused, and what must not leak.
set -uo pipefail
tennis=$(realpath "$1")
source_dir=$2
data=$(mktemp -d)
trap 'chmod -R u+rwX "$data" 2>/dev/null; rm -rf "$data"' EXIT
chmod 755 "$data"  # another user may look in, for the checks that run as one
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

sample="$source_dir/assets/streaming/Content_Sample.bin"
mkdir -p "$data/dir" "$data/records/sdk/analytics.jsonl" "$data/corrupt"
: > "$data/empty"
printf 'MThd' > "$data/short.mid"
printf '{"appsflyer_dev_key": [' > "$data/bad.json"
echo '[1, 2]' > "$data/array.json"
echo 'not a folder' > "$data/afile"
head -c 4096 /dev/urandom > "$data/corrupt/prefs.sqlite"
mkfifo "$data/fifo"  # a reader that opened it would wait for a writer forever
long_path="$data/$(printf '%0250d/' $(seq 17))"  # over 4,096 characters

# refused WANT_RC ARGS...: the call exits WANT_RC with one line on standard error. Without a
# --data-dir of its own it gets a scratch one, never the user's.
refused() {
  local want_rc=$1; shift
  local args=("$@")
  [ "${args[0]}" = "--data-dir" ] || args=(--data-dir "$data/home" "${args[@]}")
  local rc
  timeout -s KILL 60 "$tennis" "${args[@]}" >"$data/stdout" 2>"$data/stderr"; rc=$?
  local lines
  lines=$(wc -l <"$data/stderr")
  if [ "$rc" -ge 128 ]; then fail "tennis ${args[*]} ended by signal $((rc - 128))"
  elif [ "$rc" != "$want_rc" ]; then fail "tennis ${args[*]} exited $rc, not $want_rc ($(head -c 300 "$data/stderr"))"
  elif [ "$lines" != 1 ]; then fail "tennis ${args[*]} wrote $lines lines on standard error: $(head -c 300 "$data/stderr")"
  fi
}

while IFS='|' read -r want line; do
  [ -z "$want" ] || [ "${want:0:1}" = "#" ] && continue
  eval "args=($line)"
  refused "$want" "${args[@]}"
done <<'TABLE'
# play and sim: numbers must be finite and in range; a build-settings file must be usable
2|play --seconds nan
2|play --seconds -1
2|play --seconds 1e308
2|play --seconds ' 5'
2|play --headless --bot --seconds 1
1|--build-settings "$data/missing.json" play --seconds 1
1|--build-settings "$data/dir" play --seconds 1
1|--build-settings "$data/empty" play --seconds 1
1|--build-settings "$data/bad.json" play --seconds 1
1|--build-settings "$data/array.json" play --seconds 1
1|--build-settings /dev/zero play --seconds 1
1|--build-settings "$data/bad.json" sim --matches 1
1|--build-settings "$data/bad.json" console help
2|sim --skill nan
2|sim --skill 2
2|sim --matches 0
2|sim --matches ' 5'
2|console --run-seconds nan help
# the preference store: values are checked before writing; a store that cannot be used fails
1|prefs set Diamonds ' 5'
1|prefs set Diamonds '5 '
1|prefs set Diamonds 99999999999
1|prefs set ratio nan --type float
1|prefs set ratio inf --type float
1|prefs set ratio 1e39 --type float
1|--data-dir "$data/afile" prefs set Diamonds 1
1|--data-dir "$data/afile" prefs get Diamonds
1|--data-dir "$data/afile" prefs list
1|--data-dir "$data/corrupt" prefs set Diamonds 1
1|--data-dir "$data/corrupt" prefs list --json
# content: a directory, a missing, empty, truncated or endless file, an unusable destination
1|midi dump "$data/dir"
1|midi dump "$data/missing.mid"
1|midi dump "$data/empty"
1|midi dump "$data/short.mid"
1|midi dump /dev/zero
1|midi bench "$data/dir"
1|midi bench /dev/zero
2|midi bench --repeat 0 "$data/short.mid"
2|midi bench --repeat nan "$data/short.mid"
1|notes "$data/dir" --difficulty Easy
1|notes "$data/empty" --difficulty Easy
1|notes /dev/zero --difficulty Easy
1|notes "$data/dir" --encrypted --difficulty Easy
1|notes "$data/short.mid" --difficulty Hardest
1|content encrypt "$data/dir" "$data/out.bin"
1|content encrypt "$data/missing.mid" "$data/out.bin"
1|content decrypt "$data/empty" "$data/out.mid"
1|content decrypt /dev/zero "$data/out.mid"
1|content decrypt "$sample" "$data/dir"
1|content decrypt "$sample" "$data/no/such/folder/out.mid"
# the stand-ins' records and the encoding helpers
1|--data-dir "$data/records" analytics
1|--data-dir "$data/records" analytics --json
1|crypt decrypt --key k 'not base64!'
1|crypt decrypt-checksum --key k 'not base64!'
2|crypt encrypt 'no key'
2|prefs frobnicate
# what is not a regular file: a FIFO holds its reader, so it is refused before it is opened
1|midi dump "$data/fifo"
1|midi bench "$data/fifo"
1|notes "$data/fifo" --difficulty Easy
1|content decrypt "$data/fifo" "$data/out.mid"
1|--build-settings "$data/fifo" sim --matches 1
# a data folder that cannot be used: a file, a path under a file, one where nothing can be
# written, a path too long
1|--data-dir /etc/passwd sim --matches 1
1|--data-dir "$data/afile/under" sim --matches 1
1|--data-dir /proc sim --matches 1
1|--data-dir "$long_path" sim --matches 1
1|--data-dir /etc/passwd console help
1|--data-dir "$data/afile/under" console help
1|--data-dir /proc console help
1|--data-dir "$long_path" console help
1|--data-dir /etc/passwd analytics
1|--data-dir "$data/afile/under" analytics
1|--data-dir /proc analytics
1|--data-dir "$long_path" analytics --json
# the global options: a value is required, and a document must go to a command that reads it
2|--data-dir
2|--data-dir ''
2|--build-settings
2|--build-settings '' sim --matches 1
2|--build-settings "$data/array.json" prefs list
2|--build-settings "$data/array.json" analytics
2|--build-settings "$data/array.json" midi dump "$sample"
# a destination that cannot be written is said before the work
1|balance --out "$data/dir" --careers 1 --matches 1 --skills 1 --levels 0
1|balance --out "$data/no/such/folder/report.html" --careers 1 --matches 1 --skills 1 --levels 0
# floats the store cannot keep, said as they are
1|prefs set ratio 1e-50 --type float
1|prefs set ratio -inf --type float
TABLE

# An output path that cannot be written fails at once, not after the frames (100,000 frames
# would outlast the watchdog).
SDL_VIDEODRIVER=offscreen refused 1 screenshot --scene Match --out /nonexistent/x.png --frames 100000
grep -q "/nonexistent" "$data/stderr" || fail "screenshot to /nonexistent does not name it: $(cat "$data/stderr")"

# The messages say what is true of a value: an underflow is no infinity, and a value that
# begins with "-" is a value.
"$tennis" --data-dir "$data/home" prefs set ratio 1e-50 --type float 2>"$data/stderr"
grep -q "too close to 0" "$data/stderr" || fail "1e-50 is not said to be too close to 0: $(cat "$data/stderr")"
"$tennis" --data-dir "$data/home" prefs set ratio -inf --type float 2>"$data/stderr"
grep -q "'-inf' is not a finite number" "$data/stderr" || fail "-inf is not read as the value: $(cat "$data/stderr")"
for value in -inf -x --x '[a,b]' '[[x]]' '{}' '%%'; do
  "$tennis" --data-dir "$data/dashes" prefs set key "$value" --type string 2>"$data/stderr" ||
    fail "prefs set key '$value' --type string: $(cat "$data/stderr")"
  out=$("$tennis" --data-dir "$data/dashes" prefs get key 2>&1)
  [ "$out" = "$value" ] || fail "prefs set key '$value' stored '$out'"
done

# Operands reach the command as typed: a console line wholly in brackets is the same line as
# with a blank after it, and a nesting that once overflowed the parser's stack (1 MiB, as in a
# release build's thread) is one more line.
for line in '[checkquality]' '[checkquality] '; do
  out=$(timeout -s KILL 60 "$tennis" --data-dir "$data/home" console "$line" 2>"$data/stderr"); rc=$?
  [ "$rc" = 1 ] && [ "$out" = 'ERROR: Unknown command "Fantastic (5)"' ] ||
    fail "console '$line' exited $rc with '$out' ($(cat "$data/stderr"))"
done
deep_list="$(printf '%30000s' '' | tr ' ' '[')$(printf '%30000s' '' | tr ' ' ']')"
(
  ulimit -s 1024
  refused 1 midi bench "$deep_list"
  out=$(timeout -s KILL 60 "$tennis" --data-dir "$data/home" console "$deep_list" checkquality 2>/dev/null); rc=$?
  [ "$rc" = 1 ] && [ "$(echo "$out" | tail -1)" = "Fantastic (5)" ] || fail "console with a nested list exited $rc"
  [ "$failures" = 0 ]
) || failures=$((failures + 1))

# What runs as another user: a file that cannot be read, a folder and a store that cannot be
# written. As root, permissions do not hold, so these run as nobody where that is possible.
as_user() { "$@"; }
if [ "$(id -u)" = 0 ]; then
  if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  else
    as_user() { return 99; }
  fi
fi
if as_user true; then
  mkdir -p "$data/locked" && cp "$sample" "$data/locked/sample.bin" && chmod 000 "$data/locked/sample.bin"
  mkdir -p "$data/readonly-folder" && chmod 555 "$data/readonly-folder"
  "$tennis" --data-dir "$data/ro" prefs set Diamonds 25 || fail "prefs set failed"
  chmod -R a+rX,a-w "$data/ro"
  for line in \
    "midi dump $data/locked/sample.bin" \
    "content decrypt $data/locked/sample.bin $data/out.mid" \
    "content decrypt $sample $data/readonly-folder/out.mid" \
    "prefs set Diamonds 30"; do
    as_user "$tennis" --data-dir "$data/ro" $line >/dev/null 2>"$data/stderr"; rc=$?
    [ "$rc" = 1 ] && [ "$(wc -l <"$data/stderr")" = 1 ] ||
      fail "as another user, tennis $line exited $rc with: $(cat "$data/stderr")"
  done
  out=$(as_user "$tennis" --data-dir "$data/ro" prefs get Diamonds 2>"$data/stderr") ||
    fail "a read-only store cannot be read: $(cat "$data/stderr")"
  [ "$out" = 25 ] || fail "a read-only store gives '$out' for Diamonds, not 25"
fi

# A store of an old layout (a key may repeat) keeps its values and takes writes; one that
# cannot be written (a read-only mount) is read, and a command that could not keep progress
# says so once and fails.
mkdir -p "$data/old" "$data/ro-mount"
python3 -c '
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE prefs (key TEXT, kind INTEGER, value)")
db.executemany("INSERT INTO prefs VALUES (?, ?, ?)", [("Diamonds", 0, 5), ("Diamonds", 0, 40), ("Match", 0, 2)])
db.commit()' "$data/old/prefs.sqlite"
timeout -s KILL 60 "$tennis" --data-dir "$data/old" sim --matches 1 >/dev/null 2>"$data/stderr" ||
  fail "sim on an old store failed: $(head -c 300 "$data/stderr")"
[ "$("$tennis" --data-dir "$data/old" prefs get Diamonds)" -ge 40 ] &&
  "$tennis" --data-dir "$data/old" prefs get "Tournament Match Number" >/dev/null 2>&1 ||
  fail "an old store lost its values or the match's: $("$tennis" --data-dir "$data/old" prefs list 2>&1 | head -c 300)"
"$tennis" --data-dir "$data/ro-mount" prefs set Diamonds 25 || fail "prefs set failed"
ns=(unshare -m)
[ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null || ns=(unshare -rm)
if "${ns[@]}" true 2>/dev/null; then
  on_ro() { "${ns[@]}" sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' _ "$data/ro-mount" "$tennis" --data-dir "$data/ro-mount" "$@"; }
  out=$(on_ro prefs list 2>"$data/stderr") || fail "prefs list on a read-only mount failed: $(cat "$data/stderr")"
  [ "$out" = "Diamonds (int) = 25" ] || fail "prefs list on a read-only mount shows '$out'"
  on_ro prefs set Diamonds 30 >/dev/null 2>"$data/stderr"; rc=$?
  [ "$rc" = 1 ] && [ "$(wc -l <"$data/stderr")" = 1 ] || fail "prefs set on a read-only mount exited $rc with: $(cat "$data/stderr")"
  on_ro sim --matches 1 >/dev/null 2>"$data/stderr"; rc=$?
  # sim refuses a folder it cannot write in before it plays, or says after that nothing was kept.
  [ "$rc" = 1 ] && [ "$(wc -l <"$data/stderr")" = 1 ] &&
    grep -Eq "progress was not kept|cannot be used as the data folder" "$data/stderr" ||
    fail "sim on a read-only mount exited $rc with: $(cat "$data/stderr")"
  on_ro play --headless --seconds 0.3 >/dev/null 2>"$data/stderr"; rc=$?
  [ "$rc" = 0 ] && [ "$(grep -c "progress will not be kept" "$data/stderr")" = 1 ] ||
    fail "play on a read-only mount exited $rc and does not say once that progress is not kept"
else
  echo "no mount namespace here: the read-only mount rows are left out"
fi

# What must not be refused.
out=$("$tennis" --data-dir "$data/home" crypt decode "never encoded" 2>/dev/null); rc=$?
[ "$rc" = 0 ] && [ "$out" = "never encoded" ] || fail "crypt decode of a plain text exited $rc with '$out'"
# A command stands only where a command stands: here "sim" is the data folder's name.
(cd "$data" && timeout -s KILL 60 "$tennis" --data-dir sim --seconds 0.2 >"$data/stdout" 2>/dev/null) ||
  fail "tennis --data-dir sim --seconds 0.2 failed"
[ -f "$data/sim/tennis.log" ] || fail "tennis --data-dir sim did not use the folder sim"
grep -q "game time" "$data/stdout" && fail "tennis --data-dir sim ran the simulator"
# Stored texts with bytes that are not UTF-8 or are control characters.
"$tennis" --data-dir "$data/texts" prefs set name "$(printf 'a\xffb')" --type string --json >"$data/stdout" ||
  fail "set --json of a text that is not UTF-8 failed"
"$tennis" --data-dir "$data/texts" prefs set "$(printf 'two\nlines')" "$(printf 'tab\there\033[2J')" --type string ||
  fail "set of a text with control characters failed"
"$tennis" --data-dir "$data/texts" prefs set ratio 0.5 --type float || fail "set of a float failed"
"$tennis" --data-dir "$data/texts" prefs list --json | python3 -c '
import json, sys
d = json.load(sys.stdin)
assert d["name"]["value"] == "a\ufffdb", d
assert d["two\nlines"]["value"] == "tab\there\x1b[2J", d
assert d["ratio"]["value"] == 0.5, d
' || fail "prefs list --json does not replace invalid bytes or keep the rest"
listing=$("$tennis" --data-dir "$data/texts" prefs list)
[ "$(echo "$listing" | wc -l)" = 3 ] || fail "a key with a line break breaks the listing: $listing"
echo "$listing" | grep -qF 'two\nlines (string) = tab\there\x1b[2J' || fail "control characters are not escaped: $listing"

# The game goes on when its data folder cannot be used, and says once that progress is not kept.
timeout -s KILL 60 "$tennis" --data-dir "$data/afile" play --seconds 0.3 >/dev/null 2>"$data/stderr"; rc=$?
[ "$rc" = 0 ] || fail "play on a data folder that is a file exited $rc"
[ "$(grep -c "progress will not be kept" "$data/stderr")" = 1 ] ||
  fail "play on a data folder that is a file does not say once that progress is not kept"

# JSON nested 100,000 deep in the stand-ins' settings and in a record line: a warning, and the
# command goes on.
mkdir -p "$data/deep/sdk" "$data/deep-records/sdk"
deep=$(printf '%100000s' '' | tr ' ' '[')
echo "$deep" >"$data/deep/sdk/settings.json"
printf '{"call": "logEvent", "name": "first"}\n{"call": %s\n{"call": "logEvent", "name": "last"}\n' "$deep" \
  >"$data/deep-records/sdk/analytics.jsonl"
timeout -s KILL 60 "$tennis" --data-dir "$data/deep" play --seconds 0.2 >/dev/null 2>"$data/stderr"; rc=$?
[ "$rc" = 0 ] || fail "play with deeply nested stand-in settings exited $rc"
grep -q "settings.json: JSON nested deeper than" "$data/stderr" || fail "no warning for deeply nested settings"
out=$(timeout -s KILL 60 "$tennis" --data-dir "$data/deep-records" analytics --json); rc=$?
[ "$rc" = 0 ] || fail "analytics with a deeply nested record line exited $rc"
echo "$out" | python3 -c '
import json, sys
names = [e["name"] for e in json.load(sys.stdin)["backends"]["firebase"]]
assert names[0] == "first" and names[-1] == "last", names
' || fail "analytics does not skip the deeply nested line alone: $out"

# A stand-in told to wait for weeks does not hold the game: --seconds ends it, and so do
# SIGINT and SIGTERM. (Generous watchdogs: these check that it ends, not how fast.)
mkdir -p "$data/slow/sdk"
echo '{"dependencies":{"delayMs":2000000000},"remoteConfig":{"delayMs":2000000000}}' >"$data/slow/sdk/settings.json"
timeout -s KILL 60 "$tennis" --data-dir "$data/slow" play --seconds 0.5 >/dev/null 2>&1; rc=$?
[ "$rc" = 0 ] || fail "play --seconds 0.5 with a waiting stand-in exited $rc"
for sig in INT TERM; do
  # timeout hands the signal on to the game, and kills it if it has not ended in time.
  timeout -s KILL 30 "$tennis" --data-dir "$data/slow" play >/dev/null 2>&1 &
  pid=$!
  sleep 1
  kill -"$sig" "$pid"
  wait "$pid"; rc=$?
  [ "$rc" = 0 ] || fail "play did not stop on SIG$sig (exit $rc)"
done

# Hostile neighbours of the time server: twenty clients that connect and say nothing hold up
# no one (an answer within half a second), and SIGTERM ends it at once with them still there.
python3 - "$tennis" "$data/time" <<'PY' || fail "the time server is held up by idle connections"
import re, signal, socket, subprocess, sys, time
server = subprocess.Popen([sys.argv[1], "--data-dir", sys.argv[2], "timeserver", "--port", "0"],
                          stdout=subprocess.PIPE, text=True)
try:
    port = int(re.search(r":(\d+)/", server.stdout.readline()).group(1))
    idle = [socket.create_connection(("127.0.0.1", port)) for _ in range(20)]
    client = socket.create_connection(("127.0.0.1", port), timeout=0.5)
    client.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
    reply = b""
    while chunk := client.recv(4096):
        reply += chunk
    assert reply.startswith(b"HTTP/1.1 200 "), reply
    server.send_signal(signal.SIGTERM)
    assert server.wait(timeout=1) == 0
finally:
    server.kill()
PY

# Control characters from outside (a track name, a record, a typed console line) are shown
# escaped in every text output and log line: none reaches the terminal, none forges a line.
mkdir -p "$data/esc-records/sdk"
{ printf 'MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\22\0\377\3\12\033[2J\007Track\0\377\57\0'; } >"$data/esc.mid"
cp "$data/esc.mid" "$data/$(printf 'name\033[2J').mid"
printf '%s\n' '{"call": "logEvent", "name": "shot\u001b[2J", "values": {"side\u0007": "left\u001b]0;x\u0007"}}' \
  '{"call": "setUserProperty", "name": "tier\u001b[2J", "value": "gold\u0007"}' >"$data/esc-records/sdk/analytics.jsonl"
while IFS='|' read -r place folder line read_from; do
  [ -z "$place" ] || [ "${place:0:1}" = "#" ] && continue
  eval "args=($line)"
  timeout -s KILL 60 "$tennis" --data-dir "$data/$folder" "${args[@]}" >"$data/stdout" 2>"$data/stderr"
  out="$data/stdout"
  [ "$read_from" = log ] && out="$data/$folder/tennis.log"
  if LC_ALL=C tr -d '\n' <"$out" | LC_ALL=C grep -q '[[:cntrl:]]'; then
    fail "$place: a control character reaches the output: $(LC_ALL=C cat -v "$out" | head -c 300)"
  elif ! grep -qF '\x1b[2J' "$out"; then
    fail "$place: the escaped text is not shown: $(head -c 300 "$out")"
  elif grep -q '^\[Error\] forged' "$out"; then
    fail "$place: a line break in the input forged a line: $(head -c 300 "$out")"
  fi
done <<'TABLE'
# place|data folder|command line|what is read (stdout or log)
midi dump|esc-home|midi dump "$data/esc.mid"|stdout
notes, the file's name|esc-home|notes "$data/$(printf 'name\033[2J').mid" --difficulty Easy|stdout
analytics|esc-records|analytics|stdout
console reply|esc-home|console "$(printf 'nosuch\033[2J')"|stdout
log file|esc-console|console "$(printf 'nosuch\n[Error] forged\033[2J')"|log
TABLE
out=$("$tennis" --data-dir "$data/esc-home" midi dump --json "$data/esc.mid" | python3 -c '
import json, sys
print(json.load(sys.stdin)["tracks"][0]["trackName"] == "\x1b[2J\x07Track")') && [ "$out" = True ] ||
  fail "midi dump --json does not keep the track name as it is: $out"

# A balance saved below zero by hand counts as none: a match earns from nothing, and the
# simulator's count of what was earned neither overflows nor goes below zero.
"$tennis" --data-dir "$data/negative" prefs set Diamonds -2147483648 >/dev/null 2>&1 || fail "prefs set of the lowest balance failed"
earned=$(timeout -s KILL 120 "$tennis" --data-dir "$data/negative" sim --matches 1 --json 2>/dev/null | python3 -c '
import json, sys
print(" ".join(str(m["diamondsEarned"]) for m in json.load(sys.stdin)["matches"]))') ||
  fail "sim on a balance saved below zero failed"
for e in $earned; do
  [ "$e" -ge 0 ] && [ "$e" -le 100 ] || fail "sim on a balance saved below zero counts $e diamonds earned"
done

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "all bad-input checks passed"
