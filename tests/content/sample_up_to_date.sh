#!/usr/bin/env bash
# Regenerates the sample content into a temporary file and compares it with the shipped one;
# the encryption is deterministic (fixed key and IV), so they must be byte for byte equal.
set -euo pipefail
tennis="$1"
root="$2"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
bash "$root/tools/content/make_sample_content.sh" "$tennis" "$out"
if ! cmp -s "$out" "$root/assets/streaming/Content_Sample.bin"; then
  echo "assets/streaming/Content_Sample.bin is not what tools/content/make_sample_content.sh makes; run it again"
  exit 1
fi
