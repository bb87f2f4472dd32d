#!/bin/bash
# A headless run with known keys in the build settings: the services start, the report lists
# what reached each back end, and no key shows up in the data folder.
set -eu
tennis="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/settings.json" <<'JSON'
{"ironsrc_android_key": "ReportAndroidKey31", "ironsrc_ios_key": "ReportIosKey52",
 "appsflyer_dev_key": "ReportDevKey77Qx", "enable_log_analytics": true}
JSON
"$tennis" --data-dir "$dir/data" --build-settings "$dir/settings.json" play --headless --seconds 0.5 2>"$dir/stderr"
"$tennis" --data-dir "$dir/data" analytics --json > "$dir/report.json"
python3 - "$dir/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
names = [e["name"] for e in r["backends"]["appsflyer"]]
assert names == ["af_open_session"], names
assert "total_time" in r["userProperties"], r["userProperties"]
PY
"$tennis" --data-dir "$dir/data" analytics | grep -q '^appsflyer: 1 event$'
if grep -rq -e ReportAndroidKey31 -e ReportIosKey52 -e ReportDevKey77Qx "$dir/data" "$dir/stderr"; then
  echo "a key was written:"; grep -rl -e ReportAndroidKey31 -e ReportIosKey52 -e ReportDevKey77Qx "$dir/data" "$dir/stderr"
  exit 1
fi

# Record files are outside input: lines of the wrong shape are reported as text, never a crash.
mkdir -p "$dir/odd/sdk"
cat > "$dir/odd/sdk/analytics.jsonl" <<'JSONL'
{"call": "logEvent", "name": 5, "parameters": [7, {"name": 1, "value": 2}]}
{"call": 7}
{"call": "setUserProperty", "name": "lvl", "value": 3}
{"call": "setUserProperty", "name": null}
JSONL
"$tennis" --data-dir "$dir/odd" analytics > "$dir/odd.txt"
grep -q '^firebase: 1 event$' "$dir/odd.txt"
grep -q '^  lvl = 3$' "$dir/odd.txt"
"$tennis" --data-dir "$dir/odd" analytics --json > /dev/null
