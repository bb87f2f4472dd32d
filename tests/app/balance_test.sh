#!/usr/bin/env bash
# `tennis balance` as a designer runs it: figures that depend on the seed and never on the
# number of workers, a crashed worker that costs only its own career, and refused options.
set -uo pipefail
tennis=$(realpath "$1")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
field() { python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))" "$@"; }

run=(--data-dir "$data/home" balance --careers 2 --matches 1 --skills 0.3,0.8 --levels 0,3 --seed 7 --json)
"$tennis" "${run[@]}" --jobs 1 >"$data/one.json" 2>"$data/stderr" || fail "balance --jobs 1: $(cat "$data/stderr")"
"$tennis" "${run[@]}" --jobs 4 >"$data/four.json" 2>"$data/stderr" || fail "balance --jobs 4: $(cat "$data/stderr")"
cmp -s "$data/one.json" "$data/four.json" || fail "1 and 4 jobs differ: $(diff "$data/one.json" "$data/four.json" | head -c 600)"
[ "$(field "$data/one.json" 'd["careersFinished"]')" = 8 ] || fail "not all 8 careers finished"
[ "$(field "$data/one.json" '[g["careers"] for g in d["groups"]]')" = "[2, 2, 2, 2]" ] || fail "groups: $(head -c 300 "$data/one.json")"
[ "$(field "$data/one.json" 'd["groups"][0]["matchSeconds"]["count"]')" = 2 ] || fail "a group does not hold its 2 matches"
# Another seed plays other careers.
"$tennis" --data-dir "$data/home" balance --careers 2 --matches 1 --skills 0.3,0.8 --levels 0,3 --seed 8 --json --jobs 4 \
  >"$data/other.json" 2>/dev/null
cmp -s "$data/one.json" "$data/other.json" && fail "seeds 7 and 8 gave the same figures"

# A career's progress lives in its worker's memory: its folder is thrown away, and a store on disk
# would make every worker wait on the disk.
"$tennis" --data-dir "$data/worker" balance-worker --career 0 --seed 3 --skill 0.8 --level 0 --matches 1 \
  >"$data/worker.json" 2>"$data/stderr" || fail "balance-worker: $(cat "$data/stderr")"
[ -e "$data/worker/prefs.sqlite" ] && fail "the worker kept its career in a store on disk"
[ "$(field "$data/worker.json" 'len(d["matches"])')" = 1 ] || fail "the worker reported: $(head -c 300 "$data/worker.json")"

# A worker that crashes: named with its career and seed; the other careers stand.
TENNIS_BALANCE_CRASH_CAREER=1 "$tennis" --data-dir "$data/home" balance --careers 3 --matches 1 --skills 0.8 \
  --levels 0 --seed 5 --jobs 2 --json >"$data/crash.json" 2>"$data/stderr"
rc=$?
[ "$rc" = 1 ] || fail "a crashed worker gave exit $rc, not 1"
seed1=$(field "$data/crash.json" 'd["careersFailed"][0]["seed"]')
[ "$(wc -l <"$data/stderr")" = 1 ] && grep -q "career 1 (seed $seed1) crashed" "$data/stderr" ||
  fail "the crash was reported as: $(cat "$data/stderr")"
[ "$(field "$data/crash.json" '(d["careersFinished"], d["groups"][0]["careers"])')" = "(2, 2)" ] ||
  fail "the other careers did not stand: $(head -c 300 "$data/crash.json")"

# The page: self-contained, its plots inline.
"$tennis" --data-dir "$data/home" balance --careers 1 --matches 2 --skills 0.3,0.8 --levels 0,1 --jobs 4 \
  --out "$data/report.html" >/dev/null 2>"$data/stderr" || fail "balance --out: $(cat "$data/stderr")"
[ "$(grep -o '<svg' "$data/report.html" | wc -l)" -ge 4 ] || fail "the report holds fewer than 4 inline plots"
grep -Eq '(src|href)="?(https?:)?//' "$data/report.html" && fail "the report loads something from the network"

# Bad options: exit 2 and one line, before any career starts.
while IFS= read -r args; do
  eval "set -- $args"
  "$tennis" --data-dir "$data/home" balance "$@" >/dev/null 2>"$data/stderr"
  rc=$?
  [ "$rc" = 2 ] || fail "balance $args exited $rc, not 2"
  [ "$(wc -l <"$data/stderr")" = 1 ] || fail "balance $args wrote: $(cat "$data/stderr")"
done <<'CASES'
--skills 2
--skills 0.5,nan
--skills ''
--skills 0.5,
--levels 8
--levels 5-3
--levels 1-x
--levels -1
--jobs 0
--careers 0
--matches -1
--seed minus
--out
--bogus
CASES
"$tennis" --data-dir "$data/home" balance --careers 1 --matches 1 --skills 0.3 --levels 0 --out "$data/no/such/dir/r.html" \
  >/dev/null 2>"$data/stderr"
rc=$?
[ "$rc" = 1 ] && [ "$(wc -l <"$data/stderr")" = 1 ] || fail "a report in a missing folder gave exit $rc: $(cat "$data/stderr")"

# The workers' folders: made fresh under the temporary folder, never a name planted there
# before. What a dead run left is removed by the next run; a link of that name, and what it
# points to, are left alone.
tmp="$data/tmp" && mkdir -p "$tmp" "$data/target"
dead=$(sh -c 'echo $$')  # a process id that no longer runs
mkdir -p "$tmp/tennis-balance-$dead-left/career-0" && echo old >"$tmp/tennis-balance-$dead-left/career-0/stderr.txt"
ln -s "$data/target" "$tmp/tennis-balance-$dead-link"
TMPDIR=$tmp "$tennis" --data-dir "$data/home" balance --careers 1 --matches 1 --skills 0.8 --levels 0 --json \
  >/dev/null 2>"$data/stderr" || fail "balance with leftovers in the temporary folder: $(cat "$data/stderr")"
[ -e "$tmp/tennis-balance-$dead-left" ] && fail "a dead run's folder was not removed"
[ -L "$tmp/tennis-balance-$dead-link" ] || fail "a link of a dead run's name was removed"
[ -z "$(ls -A "$data/target")" ] || fail "the workers wrote through a planted link: $(ls -A "$data/target")"
[ -z "$(ls -A "$tmp" | grep -v "tennis-balance-$dead-link")" ] || fail "the run left: $(ls -A "$tmp")"

[ "$failures" = 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "balance: all checks passed"
