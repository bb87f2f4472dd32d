#!/usr/bin/env bash
# Build settings that do not parse, holding known keys, given on the command line and as the
# game's own asset, with stand-in settings and a remote configuration that do not parse either.
# The start-up must say where each document breaks, go on where the game can, and never write a
# key: not to the output, not to the log, not to any file of the data folder.
set -uo pipefail
tennis=$(realpath "$1")
source_dir=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

dev_key=Zq8SecretDevKey4Tennis22
ad_head=ad7SecretHead ad_tail=Tail9SecretKey
sdk_key=SdkSecret31Settings remote_key=RemoteSecret47Body
secrets=("$dev_key" "$ad_head" "$ad_tail" "$sdk_key" "$remote_key")

# The two faults seen: a stray backslash after the developer key, a raw line break in an ad key.
printf '{\n  "appsflyer_dev_key": "%s\\' "$dev_key" >"$data/backslash.json"
printf '{"ironsrc_android_key": "%s\n%s"}\n' "$ad_head" "$ad_tail" >"$data/linebreak.json"

for doc in backslash linebreak; do
  where=$(case $doc in backslash) echo "line 2, column 50" ;; linebreak) echo "line 1, column 39" ;; esac)
  # Named on the command line: refused before anything starts.
  "$tennis" --data-dir "$data/cli-$doc" --build-settings "$data/$doc.json" play --seconds 5 \
    >"$data/cli-$doc.out" 2>"$data/cli-$doc.err"; rc=$?
  [ "$rc" = 1 ] || fail "play with --build-settings $doc.json exited $rc"
  [ "$(wc -l <"$data/cli-$doc.err")" = 1 ] || fail "more than one line for --build-settings $doc.json"
  grep -qF "$data/$doc.json: not valid JSON at $where" "$data/cli-$doc.err" ||
    fail "--build-settings $doc.json: $(cat "$data/cli-$doc.err")"

  # As the game's own asset, beside broken stand-in settings and remote configuration: the
  # services do not start, the scene and the game go on.
  assets="$data/assets-$doc"
  cp -r "$source_dir/assets" "$assets"
  cp "$data/$doc.json" "$assets/BuildSetting.json"
  run="$data/run-$doc"
  mkdir -p "$run/sdk"
  printf '{"attribution": {"devKey": "%s\\' "$sdk_key" >"$run/sdk/settings.json"
  printf '{"appsflyer_dev_key": "%s\001"}' "$remote_key" >"$run/sdk/remote_config.json"
  TENNIS_ASSETS="$assets" timeout -s KILL 60 "$tennis" --data-dir "$run" play --seconds 5 \
    >"$data/run-$doc.out" 2>"$data/run-$doc.err"; rc=$?
  [ "$rc" = 0 ] || fail "play with a broken BuildSetting.json asset ($doc) exited $rc"
  log="$run/tennis.log"
  grep -qF "Kvo Cannot Initial any Service dueto Error setting Json" "$log" || fail "$doc: no 'Cannot Initial' line"
  grep -qF "Kvo GameInitialManager Exception:BuildSetting.json: not valid JSON at $where" "$log" ||
    fail "$doc: the asset's parse error does not name file, line and column"
  grep -qF "$run/sdk/settings.json: not valid JSON at line 1, column" "$log" ||
    fail "$doc: the stand-in settings' parse error does not name file, line and column"
  grep -qF "$run/sdk/remote_config.json: not valid JSON at line 1, column" "$log" ||
    fail "$doc: the remote configuration's parse error does not name file, line and column"
  grep -q "UserPropertiesTracker \[total_time\]" "$log" || fail "$doc: the scene did not run"
done

for secret in "${secrets[@]}"; do
  hits=$(grep -rlF "$secret" "$data"/cli-* "$data"/run-* 2>/dev/null | grep -v '/sdk/settings.json$\|/sdk/remote_config.json$')
  [ -z "$hits" ] || fail "a key was written to: $hits"
done

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "all start-up secret checks passed"
