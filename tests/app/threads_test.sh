#!/usr/bin/env bash
# The game and the simulator with slow stand-ins: their answers run on worker threads at the
# frames the clock gives them, and those still waiting when the run ends are dropped. Under
# ThreadSanitizer any race fails the run.
set -euo pipefail
tennis=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in play sim; do
  mkdir -p "$dir/$run/sdk"
  cat > "$dir/$run/sdk/settings.json" <<JSON
{"dependencies": {"delayMs": 120}, "attribution": {"delayMs": 60}, "remoteConfig": {"delayMs": 200,
 "source": "$dir/remote.json"}, "push": {"delayMs": 40, "messages": [{"from": "tests", "title": "t",
 "body": "b", "data": {"k": "v"}}]}}
JSON
done
echo '{"kvo_test_value": "from the source", "default_max_games_between_interstitial_ads": 3}' > "$dir/remote.json"
# Headless and with no sound backend: the window's GL and the sound server's client run threads
# of their own, in libraries ThreadSanitizer cannot see into.
ALSOFT_DRIVERS=none "$tennis" --data-dir "$dir/play" play --headless --seconds 1.5 2>"$dir/play.err" || { cat "$dir/play.err"; exit 1; }
grep -q '"call":"fetchFinished"' "$dir/play/sdk/remote_config.jsonl" || { echo "the fetch never finished"; exit 1; }
"$tennis" --data-dir "$dir/sim" sim --matches 2 --seed 5 >"$dir/sim.out" 2>"$dir/sim.err" || { cat "$dir/sim.err"; exit 1; }
grep -q '^match 2 ' "$dir/sim.out" || { cat "$dir/sim.out"; exit 1; }
