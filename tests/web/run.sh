#!/usr/bin/env bash
# The browser test of ./test.sh: builds the web preset and plays it in Debian's Chromium. Runs only where
# the wasm SDL libraries are built (once per machine, ~20 min: bash scripts/web-deps.sh, or SMK_WEB_DEPS=1);
# otherwise it says so and is skipped.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$repo"
export SMK_WEB_CACHE="${SMK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/supermarket-web}"
export SMK_WEB_PREFIX="$SMK_WEB_CACHE/prefix"
prefix="$SMK_WEB_PREFIX"
ready=1
for lib in sdl2 freetype sdl2_image sdl2_ttf sdl2_mixer; do
  [ -f "$prefix/.$lib.done" ] || ready=0
done
if [ "$ready" -eq 0 ] && [ "${SMK_WEB_DEPS:-0}" != 1 ]; then
  echo "web: SKIPPED: the wasm SDL libraries are not built in $prefix (once per machine, ~20 min:" \
       "bash scripts/web-deps.sh, or run ./test.sh with SMK_WEB_DEPS=1)"
  exit 0
fi
bash scripts/web-deps.sh
# shellcheck source=scripts/setup.sh
source "$repo/scripts/setup.sh"
smk_install_missing chromium
command -v npm >/dev/null 2>&1 || smk_install_missing npm
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j"${SMK_JOBS:-$(nproc)}"
if [ ! -f tests/web/node_modules/playwright-core/package.json ]; then
  (cd tests/web && npm install --no-package-lock --no-audit --no-fund)
fi
node tests/web/browser_test.mjs "$repo/build/web" "$repo/build/web-test"
