#!/usr/bin/env bash
# Makes assets/streaming/Content_Sample.bin: the generated sample song, encrypted with the
# content key setting by the tennis executable.
# Usage: make_sample_content.sh TENNIS [OUT]   (OUT defaults to assets/streaming/Content_Sample.bin)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
tennis="${1:?usage: make_sample_content.sh TENNIS [OUT]}"
out="${2:-$root/assets/streaming/Content_Sample.bin}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$here/make_sample_song.py" "$work/Content_Sample.mid"
TENNIS_ASSETS="$root/assets" "$tennis" content encrypt "$work/Content_Sample.mid" "$out"
