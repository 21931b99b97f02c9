#!/usr/bin/env bash
# Screenshots of every scene of the build list at the screen shapes the game must hold (16:9, a phone held
# sideways at 20:9, a 4:3 tablet), after 1.5 s of play on a fresh data folder with the privacy panel
# accepted. Usage: tools/shots.sh [OUT_DIR] [EXE]   (defaults: build/shots, build/dev/supermarket)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$repo/build/shots}"
exe="${2:-$repo/build/dev/supermarket}"
content="${SMK_CONTENT:-$repo/content}"
mkdir -p "$out"
scenes="$(python3 -c 'import json,sys; print(" ".join(json.load(open(sys.argv[1]))["scenes"]))' "$content/build.json")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for scene in $scenes; do
  for size in 1280x720 2400x1080 1024x768; do
    data="$work/$scene-$size"
    mkdir -p "$data"
    echo '{"m_firstStart":false}' >"$data/privacypolicy.txt"
    if ! "$exe" --headless --content "$content" --data-dir "$data" --scene "$scene" --size "$size" --frames 90 \
        --screenshot "$out/$scene-$size.png" >"$data/log.txt" 2>&1; then
      echo "shots: $scene at $size failed:"; tail -5 "$data/log.txt"
    fi
  done
done
echo "shots: written to $out"
