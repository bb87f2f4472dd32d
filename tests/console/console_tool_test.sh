#!/usr/bin/env bash
# `tennis console LINE...` runs each line as the console window's command line does: what the
# window would write to the log, in the same order, and the reply it warns with on standard output.
set -uo pipefail
tennis=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# run WANT_RC ARGS...: sets $out (replies), $log (the run's log lines from the first command on)
# and $err.
run() {
  local want_rc=$1 rc; shift
  out=$("$tennis" --data-dir "$data" console --log "$@" 2>"$data/stderr"); rc=$?
  err=$(cat "$data/stderr")
  [ "$rc" = "$want_rc" ] || fail "tennis console $* exited $rc, not $want_rc ($err)"
  # The replies come first, then the log; the lines the commands wrote start at the first that
  # only the window writes.
  log=$(printf '%s\n' "$out" | sed -n '/^\[Log\] \(Execute:\|Input command are empty\)/,$p' | grep -v 'UserPropertiesTracker')
  out=$(printf '%s\n' "$out" | sed -n '/^\[Log\]\|^\[Warning\]\|^\[Error\]/q;p')
}
check() {  # check WHAT WANT GOT
  [ "$2" = "$3" ] || fail "$1: got '$3', not '$2'"
}

# An empty line: the window says so, then runs it as any line, and the reply is empty.
run 0 ""
check "empty line, reply" "" "$out"
check "empty line, log" $'[Log] Input command are empty\n[Log] Execute:\n[Warning] ' "$log"

# "close" in any case switches the console off without running anything: no reply, and the lines
# after it are not run, which the tool says.
for word in close CLOSE Close; do
  run 0 "$word"
  check "$word, reply" "" "$out"
  check "$word, log" "" "$log"
  run 1 "$word" checkquality
  check "$word then checkquality, reply" "" "$out"
  [[ "$err" == *"switched off"*"1 command line"* ]] || fail "$word then checkquality: stderr '$err'"
done
run 0 checkquality close
check "checkquality then close" "Fantastic (5)" "$out"

# A nested command is replaced by its reply, which names no command; blanks around the line do not
# change it.
unknown='ERROR: Unknown command "Fantastic (5)"'
for line in '[checkquality]' '[checkquality] ' ' [checkquality]' '[ checkquality ]' '{checkquality}'; do
  run 1 "$line"
  check "'$line', reply" "$unknown" "$out"
  check "'$line', log" "[Log] Execute:$line"$'\n'"[Warning] $unknown" "$log"
done
run 0 'help [checkquality]'
check "help [checkquality]" 'Command "Fantastic (5)" not found.' "$out"

exit $((failures > 0))
