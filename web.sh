#!/usr/bin/env bash
# Builds the game for the browser and serves it on http://127.0.0.1:8080 (Ctrl+C stops the server).
set -euo pipefail
cd "$(dirname "$0")"
export SMK_WEB_CACHE="${SMK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/supermarket-web}"
export SMK_WEB_PREFIX="$SMK_WEB_CACHE/prefix"
bash scripts/web-deps.sh
export NODE_PATH=/usr/share/nodejs
cmake --preset web
cmake --build --preset web -j"${SMK_JOBS:-6}"
port="${SMK_WEB_PORT:-8080}"
echo "Serving the browser build: http://127.0.0.1:$port/supermarket.html"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
