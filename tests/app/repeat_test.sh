#!/usr/bin/env bash
# A headless run repeats: the same command line, each time in a fresh data folder, gives the same
# output, log and records. The stand-ins answer on worker threads after scripted delays, which
# the clock times: a run's answers reach the same frames however fast the machine is.
set -euo pipefail
tennis=$1
source_dir=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The daily reward asks a time server at start; one running on this machine answers with its own
# clock, whenever the network delivers. That is the outside world, not the run: the game's
# assets here send it to a file that is not there, read in the frame after the request.
cp -rs "$source_dir/assets" "$dir/assets"
rm "$dir/assets/resources/MetaSettings.json"
echo "{\"timeUrl\": \"file://$dir/no-time-server\"}" >"$dir/assets/resources/MetaSettings.json"
export TENNIS_ASSETS=$dir/assets

run() {
  local data=$dir/$1/data
  mkdir -p "$data/sdk"
  # A machine without a machine id makes a device id per data folder; this one keeps its own.
  echo 0123456789abcdef0123456789abcdef >"$data/device-id"
  cat >"$data/sdk/settings.json" <<'JSON'
{"dependencies": {"delayMs": 120}, "attribution": {"delayMs": 60}, "remoteConfig": {"delayMs": 200},
 "push": {"delayMs": 40, "messages": [{"from": "tests", "title": "t", "body": "b", "data": {"k": "v"}}]}}
JSON
  "$tennis" --data-dir "$data" console adsreward --run-seconds 3 --log >"$dir/$1/console.out" 2>"$dir/$1/console.err" ||
    fail "console exited $?: $(cat "$dir/$1/console.err")"
  "$tennis" --data-dir "$data" analytics --json >"$dir/$1/analytics.out" 2>"$dir/$1/analytics.err" ||
    fail "analytics exited $?"
  cp "$data/tennis.log" "$dir/$1/"
  cp -r "$data/sdk" "$dir/$1/records"
}

run first
run second
grep -q "GameInitialManager->SetDefaultValueForRemoteConfig" "$dir/first/console.out" || fail "the defaults were never registered"
grep -q '"call":"messageReceived"' "$dir/first/records/push.jsonl" || fail "the push message never arrived"
for f in console.out console.err analytics.out analytics.err tennis.log records; do
  diff -r "$dir/first/$f" "$dir/second/$f" >"$dir/diff" || fail "$f differs between two runs: $(head -20 "$dir/diff")"
done
echo "two runs, one result"
