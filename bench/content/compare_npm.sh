#!/usr/bin/env bash
# Reading speed of our MIDI reader beside the npm package midi-file, the quickest JavaScript
# reader we know of, on the same files in the same run; and our whole way from bytes to notes
# (read, combine, notes) against midi-file's read alone.
#   bench/content/compare_npm.sh TENNIS [--repeat N] FILE_OR_FOLDER...
# midi-file is installed once under build/npm-midi (or $TENNIS_NPM_DIR).
set -euo pipefail
tennis=$1; shift
repeat=20
if [ "${1:-}" = "--repeat" ]; then repeat=$2; shift 2; fi
files=()
for a in "$@"; do
  if [ -d "$a" ]; then while IFS= read -r f; do files+=("$f"); done < <(find "$a" -iname '*.mid' | sort)
  else files+=("$a"); fi
done
[ ${#files[@]} -gt 0 ] || { echo "no MIDI files given" >&2; exit 1; }

work=${TENNIS_NPM_DIR:-build/npm-midi}
mkdir -p "$work"
if [ ! -d "$work/node_modules/midi-file" ]; then
  npm install --prefix "$work" --no-audit --no-fund --silent midi-file@1.2.4 >/dev/null
fi

ours=$("$tennis" midi bench --repeat "$repeat" --json "${files[@]}")
theirs=$(NODE_PATH="$work/node_modules" node - "$repeat" "${files[@]}" <<'JS'
const fs = require('fs');
const { parseMidi } = require('midi-file');
const repeat = Number(process.argv[2]);
const buffers = process.argv.slice(3).map(f => fs.readFileSync(f));
const bytes = buffers.reduce((n, b) => n + b.length, 0);
let events = 0;
for (const b of buffers) for (const t of parseMidi(b).tracks) events += t.length;  // warm up
const start = process.hrtime.bigint();
for (let i = 0; i < repeat; ++i) for (const b of buffers) parseMidi(b);
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(JSON.stringify({ files: buffers.length, bytes, events, readMBps: bytes * repeat / seconds / 1e6 }));
JS
)
echo "ours:      $ours"
echo "midi-file: $theirs"
node -e '
const a = JSON.parse(process.argv[1]), b = JSON.parse(process.argv[2]);
console.log(`reading: ${a.readMBps.toFixed(0)} MB/s against ${b.readMBps.toFixed(0)} MB/s, ${(a.readMBps / b.readMBps).toFixed(1)} times as fast`);
console.log(`read, combine, notes: ${a.pipelineMBps.toFixed(0)} MB/s against midi-file reading ${b.readMBps.toFixed(0)} MB/s, ${(a.pipelineMBps / b.readMBps).toFixed(1)} times as fast`);
' "$ours" "$theirs"
